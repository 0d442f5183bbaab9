// A board in a directory whose name would retitle and clear the operator's terminal, through
// the real binary: every refusal names the directory, and none of its control bytes gets out.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "batch/batch_support.hpp"
#include "fileio/board_lock.hpp"
#include "test_support/control_free.hpp"
#include "test_support/temp_board.hpp"
#include "test_support/unprivileged.hpp"

namespace brix::batch {
namespace {

// OSC 2 (set the window title) ended by BEL, then CSI 2 J (clear the screen).
const std::string kHostileName = "board\x1b]2;owned\x07\x1b[2J";

struct HostileBoard {
  test::TempDir top;
  std::filesystem::path dir = top.Path() / kHostileName;
  explicit HostileBoard(bool withBoard) {
    std::filesystem::create_directory(dir);
    if (withBoard) testing::CopyDemoBoard(dir);
  }
};

// The line names the directory, its controls escaped, and holds no control byte at all.
void ExpectEscapedRefusal(const testing::Run& run, const char* refusal, const char* what) {
  EXPECT_EQ(run.status, 3) << what;
  EXPECT_NE(run.err.find(refusal), std::string::npos) << what << ": " << run.err;
  EXPECT_NE(run.err.find(R"(board\x1b]2;owned\x07\x1b[2J)"), std::string::npos)
      << what << ": " << testing::Visible(run.err);
  EXPECT_EQ(testing::FirstControl(run.err), "") << what << ": " << testing::Visible(run.err);
  EXPECT_EQ(run.out, "") << what;
}

TEST(HostileNamesBinaryTest, NoBoardRefusalOfEveryMode) {
  const HostileBoard empty(false);
  for (const char* mode : {"--dump", "--check", "--apply - --dry-run", "--apply -"}) {
    ExpectEscapedRefusal(testing::RunShell(empty.dir, std::string("BRIX ") + mode, "{}"),
                         " holds no board", mode);
  }
}

TEST(HostileNamesBinaryTest, AlreadyOpenRefusal) {
  const HostileBoard board(true);
  auto made = fileio::OwnDirectory::Make(board.dir.string());
  ASSERT_TRUE(std::holds_alternative<fileio::OwnDirectory>(made));
  auto lock = fileio::BoardLock::TryTake(std::get<fileio::OwnDirectory>(made));
  ASSERT_TRUE(std::holds_alternative<fileio::BoardLock>(lock));
  ExpectEscapedRefusal(testing::RunShell(board.dir, "BRIX --apply -", R"({"bases": []})"),
                       " is already open in brixdbm process ", "apply");
}

// A directory that may be searched and read but not written cannot hold the lock.
TEST(HostileNamesBinaryTest, CannotLockRefusal) {
  const HostileBoard board(true);
  std::filesystem::permissions(board.dir, std::filesystem::perms(0555));
  const testing::BinaryForEveryAccount brix;
  const int result = test::RunUnprivileged([&] {
    const testing::Run shown =
        testing::RunShell(board.dir, "BRIX --apply -", R"({"bases": []})", brix.Path());
    if (shown.status != 1 ||
        shown.err.find("for the board lock and the journal: Permission denied") ==
            std::string::npos) {
      return 1;
    }
    if (shown.err.find(R"(\x1b]2;owned\x07\x1b[2J)") == std::string::npos) return 2;
    return testing::FirstControl(shown.err).empty() ? 0 : 3;
  });
  EXPECT_EQ(result, 0) << "1: not refused, 2: the name not shown, 3: a control byte got out";
}

TEST(HostileNamesBinaryTest, AMissingDirectoryOfTheCommandLine) {
  const test::TempDir here;
  const testing::Run run =
      testing::RunShell(here.Path(), "BRIX -C \"$(printf 'x\\033]2;t\\007')\"");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find(R"(cannot work in x\x1b]2;t\x07: No such file)"), std::string::npos)
      << testing::Visible(run.err);
  EXPECT_EQ(testing::FirstControl(run.err), "") << testing::Visible(run.err);
}

// The list directory's file names are the host's: --check names them escaped.
TEST(HostileNamesBinaryTest, CheckNamesAHostileListFile) {
  const HostileBoard board(true);
  const std::string file =
      "\xc2\x9b"
      "2J\x1b]2;t\x07\x7f\x9b.NET";
  { std::ofstream(board.dir / "NETS" / file) << "X\r\n"; }
  const testing::Run run = testing::RunShell(board.dir, "BRIX --check");
  EXPECT_EQ(run.status, 5) << run.err;
  EXPECT_NE(run.out.find(R"(network list file "\u009b2J\u001b]2;t\u0007\u007f\x9b.NET" in )"),
            std::string::npos)
      << testing::Visible(run.out);
  EXPECT_EQ(testing::FirstControl(run.out), "") << testing::Visible(run.out);
  EXPECT_EQ(testing::FirstControl(run.err), "") << testing::Visible(run.err);
}

}  // namespace
}  // namespace brix::batch
