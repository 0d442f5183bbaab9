// Every batch mode refuses a directory that holds no board in the same words, before it reads
// or creates a file.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "batch/apply.hpp"
#include "batch/batch_support.hpp"
#include "batch/check.hpp"
#include "batch/report.hpp"
#include "test_support/temp_board.hpp"

namespace brix::batch {
namespace {

TEST(BoardRefusalTest, EveryModeRefusesADirectoryWithoutABoard) {
  struct Case {
    const char* mode;
    std::function<int(std::ostream&, std::ostream&)> run;
  };
  const std::string input = R"({"bases": [{"record": 1, "readSL": 11}]})";
  const Case cases[] = {
      {"dump", [](std::ostream& out, std::ostream& err) { return DumpBoard(out, err); }},
      {"check", [](std::ostream& out, std::ostream& err) { return CheckBoard(out, err); }},
      {"apply",
       [&](std::ostream& out, std::ostream& err) {
         // The stream is built inside the call, so a run of the mode reads the input from its
         // start.
         std::istringstream in(input);
         return ApplyToBoard("-", false, in, out, err);
       }},
      {"dry run",
       [&](std::ostream& out, std::ostream& err) {
         std::istringstream in(input);
         return ApplyToBoard("-", true, in, out, err);
       }},
  };
  for (const Case& c : cases) {
    testing::TempBoard empty;
    // A path file and a list directory do not make a board. With neither database.cfg nor
    // DBGROUP.CFG present, each mode must still refuse.
    empty.Write("syspaths.cfg", std::string(360, ' '));
    std::filesystem::create_directory(empty.Dir() / "NETS");
    const testing::BoardState before = testing::StateOf(empty.Dir());
    const testing::Run run = testing::Captured(c.run);
    EXPECT_EQ(run.status, 3) << c.mode;
    // The message is expected to give the path with its links resolved, which can differ from
    // Dir() when the temporary directory is reached through a link.
    EXPECT_EQ(run.err, "brixdbm: " + std::filesystem::canonical(empty.Dir()).string() +
                           " holds no board (no database.cfg or DBGROUP.CFG); -C DIR names "
                           "the board's directory\n")
        << c.mode;
    EXPECT_EQ(run.out, "") << c.mode;
    // StateOf leaves out .brixdbm, so this comparison says nothing about that directory. It does
    // hold the time of NETS, so a file made there and removed again would still show.
    EXPECT_EQ(testing::StateOf(empty.Dir()), before) << c.mode;
  }
}

}  // namespace
}  // namespace brix::batch
