// The start-up clean-up of temporary files that an interrupted save left: only regular files
// of exactly our naming, and none that a living process is still writing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fileio/dos_names.hpp"
#include "fileio/file_ops.hpp"
#include "test_support/raised_code.hpp"
#include "test_support/temp_dir.hpp"

namespace brix::fileio {
namespace {

// The entries of `dir` that were opened since the watch began, as inotify saw them.
class OpenWatch {
 public:
  explicit OpenWatch(const std::string& dir) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) ::inotify_add_watch(fd_, dir.c_str(), IN_OPEN);
  }
  ~OpenWatch() { ::close(fd_); }
  std::set<std::string> Opened() const {
    std::set<std::string> names;
    alignas(inotify_event) char buffer[8192];
    ssize_t got = 0;
    while ((got = ::read(fd_, buffer, sizeof buffer)) > 0) {
      for (char* p = buffer; p < buffer + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        if (event->len > 0) names.insert(event->name);
        p += sizeof(inotify_event) + event->len;
      }
    }
    return names;
  }
  bool Watching() const { return fd_ >= 0; }

 private:
  int fd_;
};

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
  const OpenWatch watch(root / "NETS");
  ASSERT_TRUE(watch.Watching());
  EXPECT_EQ(RemoveTemporaryFiles(root / "nets"), 2);
  // Nothing but a regular file is even opened: opening a FIFO releases a writer waiting on
  // it, and opening a device may act on the device.
  const std::set<std::string> opened = watch.Opened();
  EXPECT_EQ(opened.count(".brix-new-Fifo12"), 0u);
  EXPECT_EQ(opened.count(".brix-new-Dir123"), 0u);
  EXPECT_EQ(opened.count(".brix-new-Ab3xY9"), 1u) << "the watch saw no open at all";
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

// The read-only view's working index: new, empty, its user's alone, whatever the umask, and a
// name of its own each time, never a file of the start-up's clean-up naming.
TEST(TemporaryFiles, APrivateFileIsNewEmptyAndItsUsersAlone) {
  const test::TempDir dir;
  const mode_t umask = ::umask(0);
  const std::string first = MakePrivateFile(dir.Path().string(), "brixdbm-view-");
  const std::string second = MakePrivateFile(dir.Path().string() + "/", "brixdbm-view-");
  ::umask(umask);
  EXPECT_NE(first, second);
  for (const std::string& path : {first, second}) {
    EXPECT_EQ(std::filesystem::path(path).parent_path(), dir.Path()) << path;
    EXPECT_TRUE(std::filesystem::path(path).filename().string().starts_with("brixdbm-view-"));
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0) << path;
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0600u) << path;
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_EQ(info.st_size, 0);
  }
  EXPECT_EQ(RemoveTemporaryFiles(dir.Path().string()), 0);
  EXPECT_EQ(dir.Entries().size(), 2u);
  EXPECT_EQ(test::RaisedCode([&] { MakePrivateFile(dir / "missing", "brixdbm-view-"); }),
            static_cast<int>(ErrorCode::PathNotFound));
}

}  // namespace
}  // namespace brix::fileio
