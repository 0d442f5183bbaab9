// The start-up clean-up of temporary files that an interrupted save left: only regular files
// of exactly our naming, and none that a living process is still writing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fileio/dos_names.hpp"
#include "fileio/file_ops.hpp"
#include "test_support/raised_code.hpp"
#include "test_support/temp_dir.hpp"

namespace brix::fileio {
namespace {

TEST(TemporaryFiles, OnlyLeftOverRegularFilesOfOurNamingAreRemoved) {
  test::TempDir root;
  root.Write("outside.txt", "kept");
  const std::string dir = "NETS/";
  struct Entry {
    std::string name;
    enum { File, Link, Directory, Fifo, Locked } kind;
    bool removed;
  };
  const std::vector<Entry> entries = {
      {".brix-new-Ab3xY9", Entry::File, true},
      {".brix-new-000000", Entry::File, true},
      {".brix-new-Ab3xY", Entry::File, false},    // one letter short
      {".brix-new-Ab3xY99", Entry::File, false},  // one too many
      {".brix-new-ab-d.f", Entry::File, false},   // not mkstemp's letters
      {".BRIX-NEW-Ab3xY9", Entry::File, false},   // our naming has one case
      {"brix-new-Ab3xY9x", Entry::File, false},   // no leading dot
      {"GENERAL.NET", Entry::File, false},
      {".brix-new-Link12", Entry::Link, false},  // to a file outside: neither goes
      {".brix-new-Dir123", Entry::Directory, false},
      {".brix-new-Fifo12", Entry::Fifo, false},
      {".brix-new-Busy12", Entry::Locked, false},  // a save in progress
  };
  int busyFd = -1;
  for (const Entry& e : entries) {
    const std::string path = root / (dir + e.name);
    switch (e.kind) {
      case Entry::File:
        root.Write(dir + e.name, "NET " + e.name + "\r\n");
        break;
      case Entry::Link:
        std::filesystem::create_symlink(root / "outside.txt", path);
        break;
      case Entry::Directory:
        root.MakeDir(dir + e.name);
        break;
      case Entry::Fifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        break;
      case Entry::Locked:
        root.Write(dir + e.name, "half a list");
        busyFd = ::open(path.c_str(), O_RDWR);
        ASSERT_EQ(::flock(busyFd, LOCK_EX), 0);
        break;
    }
  }

  // Resolved as a board name: another case finds the directory.
  EXPECT_EQ(RemoveTemporaryFiles(root / "nets"), 2);
  std::vector<std::string> left;
  for (const Entry& e : entries) {
    if (!e.removed) left.push_back(e.name);
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(root.Entries("NETS"), left);
  EXPECT_EQ(root.Read("outside.txt"), "kept");
  EXPECT_EQ(root.Read("NETS/GENERAL.NET"), "NET GENERAL.NET\r\n");

  // Once its writer is gone, the busy one is debris too.
  ::close(busyFd);
  EXPECT_EQ(RemoveTemporaryFiles(root / "NETS"), 1);
  EXPECT_FALSE(root.Exists("NETS/.brix-new-Busy12"));
}

TEST(TemporaryFiles, AMissingDirectoryIsAnErrorAndMadeNowhere) {
  test::TempDir root;
  EXPECT_EQ(test::RaisedCode([&] { RemoveTemporaryFiles(root / "NETS"); }),
            static_cast<int>(ErrorCode::PathNotFound));
  EXPECT_TRUE(root.Entries().empty());
}

}  // namespace
}  // namespace brix::fileio
