// A mode whose only product is its report fails when the report cannot be written: a caller
// must not read "done" or "findings on standard output" from a report that went nowhere.

#include <gtest/gtest.h>

#include <string>

#include "batch/batch_support.hpp"
#include "test_support/fixture_board.hpp"
#include "test_support/temp_board.hpp"

namespace brix::batch {
namespace {

namespace fixture = testing::fixture;

TEST(LostReportTest, AReportThatCannotBeWrittenIsAFailureAndTouchesNothing) {
  // Standard output is a device whose every write fails, as on a full disk.
  const char* const commands[] = {
      "BRIX --dump >/dev/full",
      "BRIX --check >/dev/full",
      "BRIX --apply changes.json --dry-run >/dev/full",
  };
  for (const char* command : commands) {
    testing::TempBoard board;
    fixture::Write(board);
    board.Write("changes.json", R"({"bases": [{"record": 4, "maxNo": 301}]})");
    const testing::BoardState before = testing::StateOf(board.Dir());
    const testing::Run run = testing::RunShell(board.Dir(), command);
    EXPECT_EQ(run.status, 1) << command;
    EXPECT_EQ(run.err, "brixdbm: cannot write the report\n") << command;
    EXPECT_EQ(testing::StateOf(board.Dir()), before) << command;
  }
}

}  // namespace
}  // namespace brix::batch
