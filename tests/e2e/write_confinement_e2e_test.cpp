// The real editor, run as root on a board that a second account owns: a Save through another
// account's link is refused in words, root's own link is followed; a definition file of another
// account ends the start-up; a link planted as nettemp.dat is never followed, and the index is
// the board account's; a list directory outside the board is said after Show.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/session_support.hpp"
#include "e2e/vterm_session.hpp"
#include "test_support/fixture_board.hpp"
#include "test_support/foreign_board.hpp"

namespace brix::e2e {
namespace {

namespace fs = std::filesystem;
using testing::ForeignBoard;

#define SKIP_UNLESS_ROOT() \
  if (::geteuid() != 0) GTEST_SKIP() << "needs root and a second account's files"

bool EndsWith(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() &&
         text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

TEST(WriteConfinementE2e, ASaveThroughAnotherAccountsLinkIsRefusedRootsOwnLinkFollowed) {
  SKIP_UNLESS_ROOT();
  ForeignBoard board;
  board.Link("NETS/GENERAL.NET", board.Root() / "sys/secret", ForeignBoard::kOwner);
  const std::string bases = board.Read("database.cfg");

  VtermSession s(BrixdbmIn(board.Board().string()));
  ASSERT_TRUE(s.WaitForText("General Chat")) << s.ScreenText();
  s.SendKeys("{Tab}{Enter}");
  // Reading follows the link: the list shown is what it leads to.
  ASSERT_TRUE(s.WaitForText("root's own bytes")) << s.ScreenText();
  s.SendKeys("{Tab}");  // QWK Number
  s.Type("9");
  ASSERT_TRUE(s.WaitForText("Changed")) << s.ScreenText();
  s.Alt('v');
  ASSERT_TRUE(s.WaitForText(" Not saved ")) << s.ScreenText();
  EXPECT_TRUE(s.WaitForText("leads to a file of another account")) << s.ScreenText();
  EXPECT_TRUE(s.WaitForText("Nothing was saved")) << s.ScreenText();
  s.Press(TermKey::Enter);
  ASSERT_TRUE(s.WaitForText("Not saved: NETS\\GENERAL.NET leads to a file of another account"))
      << s.ScreenText();
  EXPECT_EQ(board.Root().Read("sys/secret"), testing::kRootSecret);
  EXPECT_EQ(board.Read("database.cfg"), bases) << "the record is not written either";

  // The sysop's own link to a file elsewhere is followed, and stays a link.
  board.Root().Write("sys/rootlist.net", testing::kRootSecret);
  board.Link("NETS/GENERAL.NET", board.Root() / "sys/rootlist.net", 0);
  s.Alt('v');
  ASSERT_TRUE(s.WaitForText("Database updated.")) << s.ScreenText();
  s.Press(TermKey::Enter);
  EXPECT_EQ(board.Root().Read("sys/rootlist.net"), testing::kRootSecret);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(board / "NETS/GENERAL.NET")));
  EXPECT_NE(board.Read("database.cfg"), bases);
  s.Alt('q');
  EXPECT_EQ(s.WaitExit(), 0);
  EXPECT_EQ(board.Root().Read("sys/secret"), testing::kRootSecret);
}

TEST(WriteConfinementE2e, ADefinitionFileOfAnotherAccountEndsTheStartUpInOneLine) {
  SKIP_UNLESS_ROOT();
  struct Case {
    const char* file;
    bool hardLink;
    const char* line;
  };
  const Case cases[] = {
      {"database.cfg", false,
       "brixdbm: database.cfg leads to a file of another account (error 75)\r\n"},
      {"DBGROUP.CFG", true,
       "brixdbm: DBGROUP.CFG is a hard link of a file of another account (error 75)\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ForeignBoard board;
    const std::string bytes = board.Read(c.file);
    board.Root().Write("sys/definitions", bytes);
    fs::remove(board / c.file);
    if (c.hardLink) {
      fs::create_hard_link(board.Root() / "sys/definitions", board / c.file);
    } else {
      board.Link(c.file, board.Root() / "sys/definitions", ForeignBoard::kOwner);
    }
    VtermSession s(BrixdbmIn(board.Board().string()));
    EXPECT_EQ(s.WaitExit(), 1);
    EXPECT_TRUE(EndsWith(s.Output(), c.line)) << s.Output();
    ExpectTerminalRestored(s);
    EXPECT_EQ(board.Root().Read("sys/definitions"), bytes);
    EXPECT_FALSE(fs::exists(fs::symlink_status(board / "nettemp.dat"))) << "no start-up step after";
  }
}

// A directory made append-only for its lifetime: nothing in it can be deleted, new entries can
// be made. False from Set where the file system has no such flag.
class AppendOnly {
 public:
  explicit AppendOnly(const std::string& dir)
      : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~AppendOnly() {
    if (set_) Change(false);
    if (fd_ >= 0) ::close(fd_);
  }
  bool Set() { return set_ = Change(true); }

 private:
  bool Change(bool on) {
    int flags = 0;
    if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) return false;
    flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
    return ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
  }
  int fd_;
  bool set_ = false;
};

TEST(WriteConfinementE2e, APlantedIndexLinkIsNeverFollowedAndTheIndexIsTheBoardAccounts) {
  SKIP_UNLESS_ROOT();
  ForeignBoard board;
  board.Link("nettemp.dat", board.Root() / "sys/secret", ForeignBoard::kOwner);
  VtermSession s(BrixdbmIn(board.Board().string()));
  ASSERT_TRUE(s.WaitForText("General Chat")) << s.ScreenText();
  EXPECT_EQ(board.Root().Read("sys/secret"), testing::kRootSecret);
  struct stat index {};
  ASSERT_EQ(::lstat((board / "nettemp.dat").c_str(), &index), 0);
  EXPECT_TRUE(S_ISREG(index.st_mode));
  EXPECT_EQ(index.st_uid, ForeignBoard::kOwner);
  EXPECT_EQ(index.st_gid, ForeignBoard::kOwner);
  s.Alt('q');
  EXPECT_EQ(s.WaitExit(), 0);
  EXPECT_EQ(board.Root().Read("sys/secret"), testing::kRootSecret);

  // A link that the start-up cannot delete is not written through either: making the index
  // fails, and the error rule ends the program.
  board.Link("nettemp.dat", board.Root() / "sys/secret", ForeignBoard::kOwner);
  AppendOnly undeletable(board.Board().string());
  if (!undeletable.Set()) GTEST_SKIP() << "the file system has no append-only directories";
  VtermSession failed(BrixdbmIn(board.Board().string()));
  ASSERT_TRUE(failed.WaitForText("(nettemp.dat)")) << failed.ScreenText();
  failed.Press(TermKey::Enter);
  EXPECT_EQ(failed.WaitExit(), 1);
  EXPECT_EQ(board.Root().Read("sys/secret"), testing::kRootSecret);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(board / "nettemp.dat")));
}

TEST(WriteConfinementE2e, AListDirectoryOutsideTheBoardIsSaidAfterShowAndNotCleanedUp) {
  SKIP_UNLESS_ROOT();
  struct Case {
    const char* listDir;
    bool netsIsALink;  // NETS: the board account's link to root's directory sys
    const char* said;
  };
  const Case cases[] = {
      {"\\ETC", false,
       "network lists are in \\ETC, which is outside the board and another "
       "account's"},
      {"NETS", true, "network lists are in NETS, which leads to a directory of another account"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listDir);
    ForeignBoard board;
    board.SetListDir(c.listDir);
    // Named as a save's temporary file is: the start-up's clean-up must not reach it.
    board.Root().Write("sys/.brix-new-Abc123", "root's");
    if (c.netsIsALink) {
      fs::remove_all(board / "NETS");
      board.Link("NETS", board.Root() / "sys", ForeignBoard::kOwner);
    }
    VtermSession s(BrixdbmIn(board.Board().string()));
    ASSERT_TRUE(s.WaitForText("General Chat")) << s.ScreenText();
    s.SendKeys("{Tab}{Enter}");
    ASSERT_TRUE(s.WaitForText(c.said)) << s.ScreenText();
    // The File Name help says it too (wrapped in the help window).
    s.SendKeys("{Tab}{Tab}{Tab}{Tab}");  // QWK Number, Save, Quit, File Name
    s.Press(TermKey::F1);
    EXPECT_TRUE(
        s.WaitForText(std::string("File Name: network lists are in ") + c.listDir + ", which"))
        << s.ScreenText();
    s.Press(TermKey::Esc);
    s.Alt('q');
    EXPECT_EQ(s.WaitExit(), 0);
    EXPECT_EQ(board.Root().Read("sys/.brix-new-Abc123"), "root's");
  }
}

}  // namespace
}  // namespace brix::e2e
