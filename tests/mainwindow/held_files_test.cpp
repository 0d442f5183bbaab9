// The window keeps database.cfg and the network list directory open from Show to Save. What
// another program does to them meanwhile must still be met as if Save opened them afresh: a
// file or a directory replaced, moved or made a link is not the one written, and a change in
// place is asked about.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "fileio/write_rule.hpp"
#include "mainwindow/base_fixture.hpp"
#include "test_support/temp_dir.hpp"
#include "test_support/unprivileged.hpp"

namespace brix::testing {
namespace {

namespace fs = std::filesystem;
using namespace mainwindow;  // the windows' control handles

constexpr std::size_t kReadSLAt = 77;  // its two bytes in the record

// Read SL in the first record of a database.cfg's bytes.
int ReadSLIn(const std::string& file) {
  return static_cast<unsigned char>(file.at(kReadSLAt)) |
         static_cast<unsigned char>(file.at(kReadSLAt + 1)) << 8;
}

std::string WithReadSL(std::string file, int value) {
  file[kReadSLAt] = static_cast<char>(value);
  file[kReadSLAt + 1] = 0;
  return file;
}

// A board of one base with a network list, its base shown (Read SL 10).
class ShownBoard {
 public:
  ShownBoard() {
    f.WriteGroups({MakeGroup('M', 'M', "Messages")});
    f.WriteBases({FullBase({{BaseField::ReadSL, 10}})});
    f.Board().Write("NETS/GENERAL.NET", "A\r\n");
    started = f.Start() == std::nullopt;
    bases = f.Board().Read("database.cfg");
    f.ShowItem(0, 0);
    started = started && f.Ctl(kReadSL).Text() == "10";
  }

  fs::path At(const std::string& relative) { return f.Board().Dir() / relative; }
  // database.cfg replaced by renaming another file over it, the old one kept as database.old.
  void Replace(const std::string& bytes) {
    f.Board().Write("database.new", bytes);
    fs::rename(At("database.cfg"), At("database.old"));
    fs::rename(At("database.new"), At("database.cfg"));
  }

  ShowSaveFixture f;
  std::string bases;
  bool started = false;
};

class HeldFilesTest : public ::testing::Test, protected ShownBoard {
 protected:
  void SetUp() override { ASSERT_TRUE(started); }
};

TEST(HeldDatabaseTest, ChangedOrReplacedSinceShowItIsTheOneSaveComparesAndWrites) {
  struct Case {
    const char* what;
    std::function<void(ShownBoard&)> meanwhile;
    bool asked;       // the changed-on-disk question comes up (and Merge writes nothing)
    int readSLAfter;  // in database.cfg as it then stands
  };
  const Case cases[] = {
      {"replaced by a copy", [](ShownBoard& b) { b.Replace(b.bases); }, false, 55},
      {"replaced by a file where the base changed",
       [](ShownBoard& b) { b.Replace(WithReadSL(b.bases, 30)); }, true, 30},
      {"changed in place",
       [](ShownBoard& b) {
         const int fd = ::open(b.At("database.cfg").c_str(), O_WRONLY);
         const char thirty[2] = {30, 0};
         EXPECT_EQ(::pwrite(fd, thirty, 2, kReadSLAt), 2);
         ::close(fd);
       },
       true, 30},
      {"replaced by a link to a copy",
       [](ShownBoard& b) {
         b.f.Board().Write("copy.cfg", b.bases);
         fs::rename(b.At("database.cfg"), b.At("database.old"));
         fs::create_symlink("copy.cfg", b.At("database.cfg"));
       },
       false, 55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShownBoard b;
    ASSERT_TRUE(b.started);
    c.meanwhile(b);
    b.f.Ctl(kReadSL).SetText("55");
    const std::string box = b.f.Save();
    EXPECT_EQ(box.find("Changed on disk") != std::string::npos, c.asked) << box;
    EXPECT_EQ(box.find("Database updated.") != std::string::npos, !c.asked) << box;
    EXPECT_EQ(ReadSLIn(b.f.Board().Read("database.cfg")), c.readSLAfter);
    // The file Show read, replaced since, is never written.
    if (b.f.Board().Exists("database.old")) {
      EXPECT_EQ(b.f.Board().Read("database.old"), b.bases);
    }
  }
}

TEST_F(HeldFilesTest, ADatabaseCutShortSinceShowIsNotExtended) {
  fs::resize_file(At("database.cfg"), 100);
  f.Ctl(kReadSL).SetText("55");
  const std::string box = f.Save();
  EXPECT_NE(box.find("Nothing was saved"), std::string::npos) << box;
  EXPECT_EQ(fs::file_size(At("database.cfg")), 100u);
}

// Given to another account and linked to from elsewhere since Show: the write rule refuses it
// as it would have refused it at Show.
TEST_F(HeldFilesTest, ADatabaseMadeAnotherAccountsHardLinkSinceShowIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another account needs root";
  test::TempDir elsewhere;
  ASSERT_EQ(::chown(At("database.cfg").c_str(), test::kUnprivilegedId, test::kUnprivilegedId), 0);
  fs::create_hard_link(At("database.cfg"), elsewhere.Path() / "system.cfg");
  f.Ctl(kReadSL).SetText("55");
  const std::string box = f.Save();
  EXPECT_NE(box.find(fileio::kHardLinkOfAnotherAccount), std::string::npos) << box;
  EXPECT_EQ(f.Board().Read("database.cfg"), bases);
}

// Made read-only since Show, database.cfg or the list directory refuses the Save of an account
// that permissions bind, as an opening afresh would: what Show opened and holds does not outlive
// the permission it was opened under.
TEST(HeldDatabaseTest, MadeReadOnlySinceShowTheyRefuseTheSave) {
  constexpr fs::perms kReadOnlyFile =
      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  constexpr fs::perms kReadOnlyDirectory =
      kReadOnlyFile | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  struct Case {
    const char* what;
    const char* madeReadOnly;
    fs::perms perms;
  };
  const Case cases[] = {
      {"database.cfg", "database.cfg", kReadOnlyFile},
      {"the list directory", "NETS", kReadOnlyDirectory},
  };
  for (const Case& c : cases) {
    const int result = test::RunUnprivileged([&] {
      ShownBoard b;
      if (!b.started) return 10;
      fs::permissions(b.At(c.madeReadOnly), c.perms);
      b.f.Ctl(kReadSL).SetText("55");
      b.f.Ctl(kNetworks).SetText("B");
      const std::string box = b.f.Save();
      if (box.find("Database updated.") != std::string::npos) return 1;
      if (box.find("Nothing was saved") == std::string::npos) return 2;
      if (b.f.Board().Read("database.cfg") != b.bases) return 3;
      return b.f.Board().Read("NETS/GENERAL.NET") == "A\r\n" ? 0 : 4;
    });
    EXPECT_EQ(result, 0) << c.what;
  }
}

// Held open, database.cfg locks nothing the board software would lock, and no program the
// editor starts inherits it.
TEST_F(HeldFilesTest, TheHeldDatabaseLocksNothingAndIsClosedOnExec) {
  bool held = false;
  for (const fs::directory_entry& link : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (fs::read_symlink(link.path(), error) != fs::canonical(At("database.cfg"))) continue;
    held = true;
    const int fd = std::stoi(link.path().filename().string());
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  }
  EXPECT_TRUE(held) << "Show keeps database.cfg open for the Save after it";
  const int other = ::open(At("database.cfg").c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  EXPECT_EQ(::fcntl(other, F_OFD_SETLK, &whole), 0);
  ::close(other);
}

TEST_F(HeldFilesTest, AListDirectoryReplacedSinceShowIsTheOneSaveWritesIn) {
  fs::rename(At("NETS"), At("NETS.OLD"));
  fs::create_directory(At("NETS"));
  f.Board().Write("NETS/GENERAL.NET", "A\r\n");
  f.Ctl(kNetworks).SetText("B");
  EXPECT_NE(f.Save().find("Database updated."), std::string::npos);
  EXPECT_EQ(f.Board().Read("NETS/GENERAL.NET"), "B\r\n");
  EXPECT_EQ(f.Board().Read("NETS.OLD/GENERAL.NET"), "A\r\n");
}

// The directory Show held moved out of the board to another account's place, and the board's
// NETS made a link to it: Save refuses it as it would have refused it at Show.
TEST_F(HeldFilesTest, AListDirectoryMovedOutAndLinkedToIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a directory to another account needs root";
  test::TempDir outside;
  const fs::path moved = outside.Path() / "NETS";
  fs::rename(At("NETS"), moved);
  ASSERT_EQ(::chown(moved.c_str(), test::kUnprivilegedId, test::kUnprivilegedId), 0);
  fs::create_symlink(moved, At("NETS"));
  f.Ctl(kNetworks).SetText("B");
  f.Ctl(kReadSL).SetText("55");
  const std::string box = f.Save();
  EXPECT_NE(box.find(fileio::kOutsideTheBoard), std::string::npos) << box;
  EXPECT_EQ(outside.Read("NETS/GENERAL.NET"), "A\r\n");
  EXPECT_EQ(f.Board().Read("database.cfg"), bases);
}

}  // namespace
}  // namespace brix::testing
