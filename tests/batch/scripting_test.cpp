// The batch modes as a script uses them, through the real binary: group codes given as the
// window shows them.

#include <gtest/gtest.h>

#include <string>

#include "batch/batch_support.hpp"
#include "test_support/fixture_board.hpp"
#include "test_support/temp_board.hpp"

namespace brix::batch {
namespace {

using testing::TempBoard;
namespace fixture = testing::fixture;

// The group byte of record `n` of database.cfg.
int GroupByte(const TempBoard& board, int n) {
  return static_cast<unsigned char>(board.Read("database.cfg")[std::size_t(n - 1) * 131 + 74]);
}

TEST(ScriptingTest, AGroupCodeMayBeGivenAsItsCharacter) {
  struct Case {
    const char* what;
    std::string group;  // the JSON value given for record 1 (General Chat, group A)
    int status;
    int stored;       // the group byte afterwards
    std::string out;  // the change line, or the fault on standard error
    std::string err;
  };
  const Case cases[] = {
      {"a letter", R"("L")", 0, 'L', "record 1 (General Chat): group 65 -> 76\n", ""},
      {"the number still", "76", 0, 'L', "record 1 (General Chat): group 65 -> 76\n", ""},
      {"code 255 as its glyph", R"("\u00a0")", 0, 255, "record 1 (General Chat): group 65 -> 255\n",
       ""},
      {"a code no group has is written, with a warning", R"("Z")", 0, 'Z',
       "record 1 (General Chat): group 65 -> 90\n",
       "brixdbm: record 1 (General Chat): group Z matches no group: it will be listed in no "
       "group\n"},
      {"two characters", R"("AL")", 4, 'A', "",
       "brixdbm: record 1 (General Chat): group: \"AL\" is not one character\n"},
      {"no character", R"("")", 4, 'A', "",
       "brixdbm: record 1 (General Chat): group: \"\" is not one character\n"},
      {"a character without a byte", R"("\u2603")", 4, 'A', "",
       "brixdbm: record 1 (General Chat): group: \"\u2603\" has no code page 437 byte\n"},
  };
  for (const Case& c : cases) {
    TempBoard board;
    fixture::Write(board);
    const std::string input = R"({"bases": [{"record": 1, "group": )" + c.group + "}]}";
    const testing::Run run = testing::RunShell(board.Dir(), "BRIX --apply -", input);
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_EQ(GroupByte(board, 1), c.stored) << c.what;
    if (c.status == 0) {
      EXPECT_EQ(run.out, c.out + "1 base changed, 0 network lists written\n") << c.what;
      EXPECT_EQ(run.err, c.err) << c.what;
    } else {
      EXPECT_EQ(run.err, c.err + "brixdbm: the input is invalid; nothing was written\n") << c.what;
    }
  }
}

TEST(ScriptingTest, ADryRunWarnsOfAGroupNoneHasAndACheckReportsItAfter) {
  TempBoard board;
  fixture::Write(board);
  const std::string input = R"({"bases": [{"record": 5, "group": "Z"}, {"record": 1}]})";
  const std::string warning =
      "brixdbm: record 5 (Local Echo): group Z matches no group: it will be listed in no group\n";
  const testing::Run dry = testing::RunShell(board.Dir(), "BRIX --apply - --dry-run", input);
  EXPECT_EQ(dry.status, 0);
  EXPECT_EQ(dry.err, warning);
  EXPECT_EQ(GroupByte(board, 5), 'L');
  const testing::Run real = testing::RunShell(board.Dir(), "BRIX --apply -", input);
  EXPECT_EQ(real.status, 0);
  EXPECT_EQ(real.err, warning);
  EXPECT_EQ(GroupByte(board, 5), 'Z');
  const testing::Run check = testing::RunShell(board.Dir(), "BRIX --check");
  EXPECT_NE(check.out.find("record 5 (Local Echo): group Z matches no group\n"), std::string::npos)
      << check.out;
  // Applied again, nothing changes and nothing is said.
  const testing::Run again = testing::RunShell(board.Dir(), "BRIX --apply -", input);
  EXPECT_EQ(again.out, "no change\n");
  EXPECT_EQ(again.err, "");
}

}  // namespace
}  // namespace brix::batch
