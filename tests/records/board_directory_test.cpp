// Which directories hold a board, and claiming one: the refusals name the directory or the
// other editor, and touch nothing.

#include "records/board_directory.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support/temp_board.hpp"

namespace brix::records {
namespace {

TEST(BoardDirectory, HoldsABoardWhenEitherDefinitionFileIsThereInAnyCase) {
  struct Case {
    std::vector<std::string> files;
    std::vector<std::string> links;  // dangling symlinks
    bool board;
  };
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
      std::filesystem::create_symlink(board / "gone", board / name);
    }
    const std::vector<std::string> before = board.Entries();
    EXPECT_EQ(HoldsBoard(), c.board)
        << ::testing::PrintToString(c.files) << " links " << ::testing::PrintToString(c.links);
    EXPECT_EQ(board.Entries(), before);
  }
}

TEST(BoardDirectory, ClaimRefusesNoBoardThenAnotherHolderAndCreatesNothing) {
  testing::TempBoard board;
  const std::string here = std::filesystem::canonical(board.Path()).string();

  auto noBoard = ClaimBoard();
  ASSERT_TRUE(std::holds_alternative<std::string>(noBoard));
  EXPECT_EQ(std::get<std::string>(noBoard),
            here +
                " holds no board (no database.cfg or DBGROUP.CFG); -C DIR names the board's "
                "directory");
  EXPECT_EQ(board.Entries(), std::vector<std::string>{});

  board.Write("DBGROUP.CFG", "");
  auto first = ClaimBoard();
  ASSERT_TRUE(std::holds_alternative<fileio::BoardLock>(first));
  auto second = ClaimBoard();
  ASSERT_TRUE(std::holds_alternative<std::string>(second));
  EXPECT_EQ(std::get<std::string>(second), "the board in " + here +
                                               " is already open in another brixdbm (process " +
                                               std::to_string(::getpid()) + ")");
  EXPECT_EQ(board.Entries(), std::vector<std::string>{"DBGROUP.CFG"});
}

}  // namespace
}  // namespace brix::records
