// Which directories hold a board, and claiming one: the refusals name the directory or the
// other editor, and touch nothing.

#include "records/board_directory.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fileio/process_identity.hpp"
#include "test_support/temp_board.hpp"
#include "test_support/unprivileged.hpp"

namespace brix::records {
namespace {

// HoldsBoard takes no path: it judges the current directory, which each TempBoard provides afresh,
// so no case sees another's files.
TEST(BoardDirectory, HoldsABoardWhenEitherDefinitionFileIsThereInAnyCase) {
  struct Case {
    std::vector<std::string> files;
    std::vector<std::string> links;  // dangling symlinks
    bool board;
  };
  // The near misses show that the whole name must match, not its beginning or end. In the last
  // case a dangling database.cfg does not hide the real dbgroup.cfg beside it.
  const Case cases[] = {
      {{}, {}, false},
      {{"database.cfg"}, {}, true},
      {{"DATABASE.CFG"}, {}, true},
      {{"DataBase.Cfg"}, {}, true},
      {{"DBGROUP.CFG"}, {}, true},
      {{"dbgroup.cfg"}, {}, true},
      {{"syspaths.cfg", "nettemp.dat", "BASE.NET"}, {}, false},
      {{"database.cfg.bak", "xdbgroup.cfg"}, {}, false},
      {{}, {"database.cfg", "DBGROUP.CFG"}, false},
      {{"dbgroup.cfg"}, {"database.cfg"}, true},
  };
  for (const Case& c : cases) {
    testing::TempBoard board;
    for (const std::string& name : c.files) board.Write(name, "");
    for (const std::string& name : c.links) {
      // Nothing creates the target "gone", so the name is listed in the directory while opening it
      // would find no file.
      std::filesystem::create_symlink(board / "gone", board / name);
    }
    // The listing is compared again after the call, because merely asking must not leave anything
    // behind.
    const std::vector<std::string> before = board.Entries();
    EXPECT_EQ(HoldsBoard(), c.board)
        << ::testing::PrintToString(c.files) << " links " << ::testing::PrintToString(c.links);
    EXPECT_EQ(board.Entries(), before);
  }
}

TEST(BoardDirectory, ClaimRefusesNoBoardThenAnotherHolderAndCreatesOnlyItsOwnDirectory) {
  testing::TempBoard board;
  // The refusals give the resolved path, which differs from the board's own path when the
  // temporary directory is reached through a symlink.
  const std::string here = std::filesystem::canonical(board.Path()).string();

  auto noBoard = ClaimBoard();
  ASSERT_TRUE(std::holds_alternative<BoardRefusal>(noBoard));
  EXPECT_EQ(std::get<BoardRefusal>(noBoard).line,
            here +
                " holds no board (no database.cfg or DBGROUP.CFG); -C DIR names the board's "
                "directory");
  EXPECT_FALSE(std::get<BoardRefusal>(noBoard).ownFileFailed);
  EXPECT_EQ(board.Entries(), std::vector<std::string>{});

  // An empty definition file is enough, since a claim asks only whether the file is there.
  board.Write("DBGROUP.CFG", "");
  auto first = ClaimBoard();
  ASSERT_TRUE(std::holds_alternative<ClaimedBoard>(first));
  // The first claim is still held in this scope, so the second is refused although both come from
  // the same process; that is why the message must name this very process.
  auto second = ClaimBoard();
  ASSERT_TRUE(std::holds_alternative<BoardRefusal>(second));
  const fileio::ProcessIdentity me = fileio::ThisProcess();
  EXPECT_EQ(std::get<BoardRefusal>(second).line,
            "the board in " + here + " is already open in brixdbm process " +
                std::to_string(::getpid()) + " of " + me.user + " on " + me.host);
  EXPECT_FALSE(std::get<BoardRefusal>(second).ownFileFailed);
  // The claim that succeeded added .brixdbm, and the refused one added nothing more.
  EXPECT_EQ(board.Entries(), (std::vector<std::string>{".brixdbm", "DBGROUP.CFG"}));
}

// A board directory this account may enter but not write: no lock, so no write, and the reason
// said as a failure of the program's own file.
TEST(BoardDirectory, ClaimRefusesABoardDirectoryWithoutWritePermission) {
  testing::TempBoard board;
  board.Write("DBGROUP.CFG", "");
  ::chmod(board.Path().c_str(), 0555);
  const std::string here = std::filesystem::canonical(board.Path()).string();
  // Permission bits do not stop root, so the claim is made without privileges. The result tells
  // the failures apart: 1 means the board was claimed, 2 that the refusal had the wrong text or
  // flag.
  const int result = test::RunUnprivileged([&] {
    auto claim = ClaimBoard();
    const auto* refusal = std::get_if<BoardRefusal>(&claim);
    if (refusal == nullptr) return 1;
    const std::string expected = "cannot make " + here +
                                 "/.brixdbm for the board lock and the journal: Permission "
                                 "denied; nothing was written";
    return refusal->ownFileFailed && refusal->line == expected ? 0 : 2;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(board.Entries(), std::vector<std::string>{"DBGROUP.CFG"});
}

}  // namespace
}  // namespace brix::records
