// A mode whose product is its report fails when the report cannot be written, and says why: a
// caller must not read "done" or "findings on standard output" from a report that went nowhere.
// What an apply wrote before its lines were lost stays written, and its entry is done.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/batch_support.hpp"
#include "journal/journal.hpp"
#include "test_support/fixture_board.hpp"
#include "test_support/temp_board.hpp"

namespace brix::batch {
namespace {

namespace fixture = testing::fixture;

TEST(LostReportTest, AReportThatCannotBeWrittenIsAFailureWithItsReason) {
  const std::vector<std::vector<std::string>> modes = {
      {"--help"},
      {"--version"},
      {"--dump"},
      {"--check"},
      {"--history"},
      {"--apply", "changes.json", "--dry-run"},
      {"--undo", "1", "--dry-run"},
      {"--apply", "changes.json"},
      {"--undo", "1"},
  };
  for (const std::vector<std::string>& args : modes) {
    std::string command = "BRIX";
    for (const std::string& arg : args) command += " " + arg;
    for (const bool full : {true, false}) {
      testing::TempBoard board;
      fixture::Write(board);
      // A journal entry, for --history to print.
      board.Write("changes.json", R"({"bases": [{"record": 4, "maxNo": 301}]})");
      ASSERT_EQ(testing::RunShell(board.Dir(), "BRIX --apply changes.json").status, 0);
      board.Write("changes.json", R"({"bases": [{"record": 1, "readSL": 11, "networks": "A"}]})");
      const testing::BoardState before = testing::StateOf(board.Dir());
      // A device whose every write fails as on a full disk, or a pipe its reader has closed.
      const testing::Run run = full ? testing::RunShell(board.Dir(), command + " >/dev/full")
                                    : testing::RunIntoAClosedPipe(board.Dir(), args);
      const std::string why = full ? "No space left on device" : "Broken pipe";
      EXPECT_EQ(run.status, 1) << command << full;
      EXPECT_EQ(run.err, "brixdbm: cannot write the report: " + why + "\n") << command << full;
      if (args == std::vector<std::string>{"--apply", "changes.json"}) {
        const std::string bases = board.Read("database.cfg");
        EXPECT_EQ(bases.substr(77, 2), std::string("\x0B\x00", 2)) << full;
        EXPECT_EQ(board.Read("NETS/GENERAL.NET"), "A\r\n") << full;
        const auto entries = journal::ReadEntries(board.Read(".brixdbm/journal"));
        ASSERT_EQ(entries.size(), 2u) << full;
        EXPECT_EQ(entries.back().state, journal::EntryState::Done) << full;
      } else if (args == std::vector<std::string>{"--undo", "1"}) {
        // Record 4's Max No back, and the undo journaled as done.
        EXPECT_EQ(board.Read("database.cfg"), testing::RecordBytes(fixture::Bases())) << full;
        const auto entries = journal::ReadEntries(board.Read(".brixdbm/journal"));
        ASSERT_EQ(entries.size(), 2u) << full;
        EXPECT_EQ(entries.back().state, journal::EntryState::Done) << full;
      } else {
        EXPECT_EQ(testing::StateOf(board.Dir()), before) << command << full;
      }
    }
  }
}

}  // namespace
}  // namespace brix::batch
