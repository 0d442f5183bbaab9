// The real binary, run as root on a board that a second account owns: --apply writes only where
// that account could write itself. Links and hard links in the list directory, a definition
// file that is a link, list directories outside the board, and the owner of the files it makes.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_support.hpp"
#include "test_support/fixture_board.hpp"
#include "test_support/foreign_board.hpp"

namespace brix::batch {
namespace {

namespace fs = std::filesystem;
using testing::ForeignBoard;
using testing::RunShell;
using testing::Slurp;
using testing::StateOf;

constexpr const char* kApply =
    R"({"bases": [{"record": 1, "readSL": 11, "networks": "NEW 1:1/1"}]})";
constexpr const char* kNewList = "NEW 1:1/1\r\n";

#define SKIP_UNLESS_ROOT() \
  if (::geteuid() != 0) GTEST_SKIP() << "needs root and a second account's files"

std::optional<std::string> BytesAt(const std::string& path) {
  if (!fs::exists(fs::symlink_status(path))) return std::nullopt;
  return Slurp(path);
}

bool IsLink(const std::string& path) { return fs::is_symlink(fs::symlink_status(path)); }

// A symbolic link at the host path `link` to `target`, owned by `uid`.
void PlantLink(const std::string& link, const std::string& target, unsigned uid) {
  fs::create_symlink(target, link);
  ASSERT_EQ(::lchown(link.c_str(), uid, uid), 0);
}

TEST(WriteConfinementTest, ListLinksAreFollowedOnlyToTheirOwnersFiles) {
  SKIP_UNLESS_ROOT();
  struct Case {
    const char* what;
    // Makes NETS/GENERAL.NET what the case is about; returns the host path it leads to.
    std::function<std::string(const ForeignBoard&)> plant;
    const char* refusal;  // nullptr: the list is written where the name leads
  };
  const std::vector<Case> cases = {
      {"the board account's link to a file of root's",
       [](const ForeignBoard& b) {
         b.Link("NETS/GENERAL.NET", b.Root() / "sys/secret", ForeignBoard::kOwner);
         return b.Root() / "sys/secret";
       },
       "leads to a file of another account"},
      {"a hard link of root's file in the board account's directory",
       [](const ForeignBoard& b) {
         fs::remove(b / "NETS/GENERAL.NET");
         fs::create_hard_link(b.Root() / "sys/secret", b / "NETS/GENERAL.NET");
         return b.Root() / "sys/secret";
       },
       "is a hard link of a file of another account"},
      {"root's own link to a file elsewhere",
       [](const ForeignBoard& b) {
         b.Root().Write("sys/rootlist.net", "OLD\r\n");
         b.Link("NETS/GENERAL.NET", b.Root() / "sys/rootlist.net", 0);
         return b.Root() / "sys/rootlist.net";
       },
       nullptr},
      {"the board account's link to its own file",
       [](const ForeignBoard& b) {
         b.Root().Write("bbs/lists/general.net", "OLD\r\n");
         b.GiveAway("bbs/lists");
         b.Link("NETS/GENERAL.NET", b.Root() / "bbs/lists/general.net", ForeignBoard::kOwner);
         return b.Root() / "bbs/lists/general.net";
       },
       nullptr},
      // Every link of a chain keeps to the rule: root's own link is no way through the board
      // account's link, or its hard link, to root's file.
      {"root's own link to the board account's link to a file of root's",
       [](const ForeignBoard& b) {
         b.Root().MakeDir("bbs/lists");
         PlantLink(b.Root() / "bbs/lists/general.net", b.Root() / "sys/secret",
                   ForeignBoard::kOwner);
         b.Link("NETS/GENERAL.NET", b.Root() / "bbs/lists/general.net", 0);
         return b.Root() / "sys/secret";
       },
       "leads to a file of another account"},
      {"root's own link to a hard link of root's file in the board account's directory",
       [](const ForeignBoard& b) {
         b.Root().MakeDir("bbs/lists");
         b.GiveAway("bbs/lists");
         fs::create_hard_link(b.Root() / "sys/secret", b.Root() / "bbs/lists/general.net");
         b.Link("NETS/GENERAL.NET", b.Root() / "bbs/lists/general.net", 0);
         return b.Root() / "sys/secret";
       },
       "is a hard link of a file of another account"},
      {"root's own link to the board account's link to its own file",
       [](const ForeignBoard& b) {
         b.Root().Write("bbs/lists/real.net", "OLD\r\n");
         b.GiveAway("bbs/lists");
         PlantLink(b.Root() / "bbs/lists/general.net", "real.net", ForeignBoard::kOwner);
         b.Link("NETS/GENERAL.NET", b.Root() / "bbs/lists/general.net", 0);
         return b.Root() / "bbs/lists/real.net";
       },
       nullptr},
      {"the board's own hard link",
       [](const ForeignBoard& b) {
         fs::create_hard_link(b / "NETS/GENERAL.NET", b / "NETS/COPY.NET");
         return b / "NETS/COPY.NET";
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForeignBoard board;
    const std::string target = c.plant(board);
    const bool link = IsLink(board / "NETS/GENERAL.NET");
    const std::string targetBefore = Slurp(target);
    const testing::BoardState before = StateOf(board.Root().Path());

    const testing::Run run = RunShell(board.Board(), "BRIX --apply -", kApply);
    EXPECT_EQ(IsLink(board / "NETS/GENERAL.NET"), link);
    if (c.refusal != nullptr) {
      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_NE(run.err.find(std::string("brixdbm: cannot write NETS\\GENERAL.NET: it ") +
                             c.refusal + " (error 75)"),
                std::string::npos)
          << run.err;
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(Slurp(target), targetBefore);
      EXPECT_EQ(StateOf(board.Root().Path()), before) << "nothing at all was written";
    } else {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(Slurp(target), kNewList);
      EXPECT_EQ(board.Read("NETS/GENERAL.NET"), kNewList);
      EXPECT_NE(board.Read("database.cfg"), before.at("bbs/board/database.cfg").bytes);
    }
  }
}

// database.cfg and DBGROUP.CFG are opened for writing through the same rule; reading them
// (--dump, --check) follows any link.
TEST(WriteConfinementTest, ADefinitionFileOfAnotherAccountIsReadButNeverWritten) {
  SKIP_UNLESS_ROOT();
  struct Case {
    const char* what;
    bool hardLink;
    const char* refusal;
  };
  const Case cases[] = {
      {"a link", false, "leads to a file of another account"},
      {"a hard link", true, "is a hard link of a file of another account"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForeignBoard board;
    const std::string bases = board.Read("database.cfg");
    board.Root().Write("sys/database.cfg", bases);
    fs::remove(board / "database.cfg");
    if (c.hardLink) {
      fs::create_hard_link(board.Root() / "sys/database.cfg", board / "database.cfg");
    } else {
      board.Link("database.cfg", board.Root() / "sys/database.cfg", ForeignBoard::kOwner);
    }
    const testing::BoardState before = StateOf(board.Root().Path());

    const testing::Run apply = RunShell(board.Board(), "BRIX --apply -", kApply);
    EXPECT_EQ(apply.status, 1) << apply.err;
    EXPECT_NE(apply.err.find(std::string("brixdbm: cannot write database.cfg: it ") + c.refusal +
                             " (error 75)"),
              std::string::npos)
        << apply.err;
    EXPECT_EQ(StateOf(board.Root().Path()), before) << "neither the list nor the record written";

    const testing::Run dump = RunShell(board.Board(), "BRIX --dump");
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_NE(dump.out.find("\"General Chat\""), std::string::npos);
    EXPECT_EQ(board.Root().Read("sys/database.cfg"), bases);
  }
}

// The list directory from NetworkListDir, through the DOS names and --drive, must lie inside
// the board, inside a --drive directory, or be the board account's.
TEST(WriteConfinementTest, AListDirectoryOutsideTheBoardIsOutOfReach) {
  SKIP_UNLESS_ROOT();
  struct Case {
    const char* listDir;
    const char* drive;         // a directory below the root for --drive C=, or nullptr
    const char* wouldBe;       // where GENERAL.NET would land; below the root when relative
    const char* refusal;       // the words of --apply and --check
    bool netsIsALink = false;  // NETS: the board account's link to root's directory sys
  };
  const char* outside = "is outside the board and another account's";
  const Case cases[] = {
      {"\\ETC", nullptr, "/etc/GENERAL.NET", outside},
      // The board is four directories below the host's root.
      {"..\\..\\..\\..\\ETC", nullptr, "/etc/GENERAL.NET", outside},
      {"C:\\..\\..\\..\\ROOT", "c", "/root/GENERAL.NET", outside},
      {"", nullptr, "/GENERAL.NET", outside},
      {"NETS", nullptr, "sys/GENERAL.NET", "leads to a directory of another account", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listDir);
    ForeignBoard board;
    board.SetListDir(c.listDir);
    std::string option;
    if (c.drive != nullptr) {
      board.Root().MakeDir(c.drive);
      option = " --drive C=" + (board.Root() / c.drive);
    }
    if (c.netsIsALink) {
      fs::remove_all(board / "NETS");
      board.Link("NETS", board.Root() / "sys", ForeignBoard::kOwner);
    }
    const std::string wouldBe = *c.wouldBe == '/' ? c.wouldBe : board.Root() / c.wouldBe;
    const std::optional<std::string> outsideBefore = BytesAt(wouldBe);
    // Should the refusal ever fail, the host is left as it was.
    const std::unique_ptr<const std::string, void (*)(const std::string*)> cleanUp(
        outsideBefore ? nullptr : &wouldBe, [](const std::string* path) {
          std::error_code ignored;
          fs::remove(*path, ignored);
        });
    const testing::BoardState before = StateOf(board.Root().Path());

    const testing::Run apply = RunShell(board.Board(), "BRIX" + option + " --apply -", kApply);
    EXPECT_EQ(apply.status, 4) << apply.err;
    EXPECT_NE(apply.err.find(std::string(" cannot be reached: it ") + c.refusal + " (error 76)"),
              std::string::npos)
        << apply.err;
    EXPECT_EQ(BytesAt(wouldBe), outsideBefore);
    EXPECT_EQ(StateOf(board.Root().Path()), before) << "the base's record unchanged";

    const testing::Run check = RunShell(board.Board(), "BRIX" + option + " --check");
    const std::string said = *c.listDir == '\0'
                                 ? "no network list directory is set in syspaths.cfg"
                                 : std::string(" cannot be reached: it ") + c.refusal;
    EXPECT_NE(check.out.find(said), std::string::npos) << check.out << check.err;
  }
}

TEST(WriteConfinementTest, TheBoardsOwnListDirectoriesStillWork) {
  SKIP_UNLESS_ROOT();
  struct Case {
    const char* listDir;
    const char* made;  // the list directory below the root
    bool boardAccounts;
  };
  const Case cases[] = {
      {"NETS", "bbs/board/NETS", true},
      // A mapped drive's directory may be anyone's: the operator named it.
      {"C:\\BBS\\NETS", "c/BBS/NETS", false},
      // Beside the board's directory, the board account's own.
      {"..\\NETS", "bbs/NETS", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listDir);
    ForeignBoard board;
    board.SetListDir(c.listDir);
    board.Root().MakeDir(c.made);
    if (c.boardAccounts) board.GiveAway(c.made);
    const std::string option = " --drive C=" + (board.Root() / "c");

    const testing::Run apply = RunShell(board.Board(), "BRIX" + option + " --apply -", kApply);
    EXPECT_EQ(apply.status, 0) << apply.err;
    EXPECT_EQ(board.Root().Read(std::string(c.made) + "/GENERAL.NET"), kNewList);
    const testing::Run check = RunShell(board.Board(), "BRIX" + option + " --check");
    EXPECT_EQ(check.out.find("cannot be reached"), std::string::npos) << check.out;
  }
}

// The program's own directory keeps to the rule too: a file of root's hard-linked in as the
// board lock is neither locked nor written over.
TEST(WriteConfinementTest, TheProgramsOwnFilesAreNoWayIntoAnotherAccountsFile) {
  SKIP_UNLESS_ROOT();
  ForeignBoard board;
  board.Root().MakeDir("bbs/board/.brixdbm", 0700);
  board.GiveAway("bbs/board/.brixdbm");
  fs::create_hard_link(board.Root() / "sys/secret", board / ".brixdbm/lock");
  const testing::BoardState before = StateOf(board.Root().Path());
  const testing::Run run = RunShell(board.Board(), "BRIX --apply -", kApply);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("cannot lock the board"), std::string::npos) << run.err;
  EXPECT_EQ(board.Root().Read("sys/secret"), testing::kRootSecret);
  EXPECT_EQ(StateOf(board.Root().Path()), before);
}

TEST(WriteConfinementTest, AListMadeAsRootIsTheBoardAccounts) {
  SKIP_UNLESS_ROOT();
  ForeignBoard board;
  const testing::Run run = RunShell(board.Board(), "BRIX --apply -",
                                    R"({"bases": [{"record": 3, "networks": "NEW 1:1/1"}]})");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(board.Read("NETS/SYSOP.NET"), kNewList);
  EXPECT_EQ(testing::OwnerOf(board / "NETS/SYSOP.NET"),
            std::make_pair(ForeignBoard::kOwner, ForeignBoard::kOwner));
}

}  // namespace
}  // namespace brix::batch
