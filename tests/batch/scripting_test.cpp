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
  // Records are 1-based and 131 bytes long, with the group at offset 74, so record 5 is read at 4
  // * 131 + 74 = 598. The cast to unsigned char makes code 255 compare as 255 where char is
  // signed, not as -1.
  return static_cast<unsigned char>(board.Read("database.cfg")[std::size_t(n - 1) * 131 + 74]);
}

TEST(ScriptingTest, AGroupCodeMayBeGivenAsItsCharacter) {
  struct Case {
    const char* what;
    std::string group;  // the JSON value given for record 1 (General Chat, group A)
    // 0 when the change is written, 4 when the input is refused.
    int status;
    int stored;       // the group byte afterwards
    // Standard output without its summary line; compared only when the status is 0, so the refused
    // cases leave it empty.
    std::string out;  // the change line, or the fault on standard error
    // On success the whole of standard error, which is a warning or nothing. For a refused case,
    // the fault without the closing "nothing was written" line, which the loop appends.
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
  // A new board for each case, so the group starts at 'A' (65) each time and no case sees what
  // another wrote.
  for (const Case& c : cases) {
    TempBoard board;
    fixture::Write(board);
    // The group text is spliced in with its own quotes, if it has them: 76 arrives as a JSON
    // number and "L" as a JSON string.
    const std::string input = R"({"bases": [{"record": 1, "group": )" + c.group + "}]}";
    const testing::Run run = testing::RunShell(board.Dir(), "BRIX --apply -", input);
    EXPECT_EQ(run.status, c.status) << c.what;
    // Checked for refused input too, where the byte must still be 'A'.
    EXPECT_EQ(GroupByte(board, 1), c.stored) << c.what;
    if (c.status == 0) {
      EXPECT_EQ(run.out, c.out + "1 base changed, 0 network lists written\n") << c.what;
      EXPECT_EQ(run.err, c.err) << c.what;
    } else {
      EXPECT_EQ(run.err, c.err + "brixdbm: the input is invalid; nothing was written\n") << c.what;
    }
  }
}

// The same input goes through a dry run, a real run and a repeat on one board, so the order
// matters: each step relies on the byte the one before left. Record 1 is named without a field to
// change, and the warning is expected for record 5 alone.
TEST(ScriptingTest, ADryRunWarnsOfAGroupNoneHasAndACheckReportsItAfter) {
  TempBoard board;
  fixture::Write(board);
  const std::string input = R"({"bases": [{"record": 5, "group": "Z"}, {"record": 1}]})";
  const std::string warning =
      "brixdbm: record 5 (Local Echo): group Z matches no group: it will be listed in no group\n";
  const testing::Run dry = testing::RunShell(board.Dir(), "BRIX --apply - --dry-run", input);
  EXPECT_EQ(dry.status, 0);
  EXPECT_EQ(dry.err, warning);
  // The dry run gives the full warning, yet the byte on disk is still the fixture's 'L'.
  EXPECT_EQ(GroupByte(board, 5), 'L');
  const testing::Run real = testing::RunShell(board.Dir(), "BRIX --apply -", input);
  EXPECT_EQ(real.status, 0);
  EXPECT_EQ(real.err, warning);
  EXPECT_EQ(GroupByte(board, 5), 'Z');
  // The check takes no input, so it can report Z only because the real run stored it.
  const testing::Run check = testing::RunShell(board.Dir(), "BRIX --check");
  EXPECT_NE(check.out.find("record 5 (Local Echo): group Z matches no group\n"), std::string::npos)
      << check.out;
  // Applied again, nothing changes and nothing is said.
  const testing::Run again = testing::RunShell(board.Dir(), "BRIX --apply -", input);
  EXPECT_EQ(again.out, "no change\n");
  EXPECT_EQ(again.err, "");
}

// A rename without a list given takes the base's list along, as Save writes the Networks box
// under the new name; the old file stays.
TEST(ScriptingTest, ARenamedBaseTakesItsListAlong) {
  struct Case {
    const char* what;
    std::string input;
    // Empty means that no file is made, so a case cannot ask for an existing but empty CHAT.NET.
    std::string existing;  // NETS/CHAT.NET before, when not empty
    std::string out;       // the change lines, without the summary
    std::string chat;      // NETS/CHAT.NET afterwards ("" when missing)
  };
  const std::string renamed = R"({"bases": [{"record": 1, "fileName": "CHAT"}]})";
  // When a list is written as well, its line comes before this one.
  const std::string fileName = "record 1 (General Chat): fileName \"GENERAL\" -> \"CHAT\"\n";
  const Case cases[] = {
      {"copied", renamed, "",
       "record 1 (General Chat): networks copied from GENERAL.NET\n" + fileName,
       fixture::kGeneralList},
      {"null gives no list either",
       R"({"bases": [{"record": 1, "fileName": "CHAT", "networks": null}]})", "",
       "record 1 (General Chat): networks copied from GENERAL.NET\n" + fileName,
       fixture::kGeneralList},
      {"replacing a file of the new name", renamed, "OLD\r\n",
       "record 1 (General Chat): networks copied from GENERAL.NET, replacing CHAT.NET\n" + fileName,
       fixture::kGeneralList},
      {"a file of the new name with the same text stays", renamed,
       "FIDONET 1:234/5\r\nWWIVNET @1234", fileName, "FIDONET 1:234/5\r\nWWIVNET @1234"},
      {"a list given is written instead",
       R"({"bases": [{"record": 1, "fileName": "CHAT", "networks": "X"}]})", "",
       "record 1 (General Chat): networks rewritten\n" + fileName, "X\r\n"},
      {"a base without a list gets none", R"({"bases": [{"record": 3, "fileName": "CHAT"}]})", "",
       "record 3 (Sysop Corner): fileName \"SYSOP\" -> \"CHAT\"\n", ""},
      {"a name that folds alike names the same file",
       R"({"bases": [{"record": 1, "fileName": "General"}]})", "",
       "record 1 (General Chat): fileName \"GENERAL\" -> \"General\"\n", ""},
  };
  for (const Case& c : cases) {
    TempBoard board;
    fixture::Write(board);
    if (!c.existing.empty()) board.Write("NETS/CHAT.NET", c.existing);
    // The dry run has to come first: after the real run the name is already changed and there
    // would be nothing left to announce.
    const testing::Run dry = testing::RunShell(board.Dir(), "BRIX --apply - --dry-run", c.input);
    const testing::Run run = testing::RunShell(board.Dir(), "BRIX --apply -", c.input);
    EXPECT_EQ(run.status, 0) << c.what << "\n" << run.err;
    EXPECT_EQ(run.err, "") << c.what;
    // The expected summary is derived from the expected change lines: "networks copied" or
    // "networks rewritten" means one list written, a fileName line alone means none.
    const bool listWritten = c.out.find("networks") != std::string::npos;
    EXPECT_EQ(run.out, c.out + "1 base changed, " +
                           (listWritten ? "1 network list written\n" : "0 network lists written\n"))
        << c.what;
    // Only the change lines are compared, since the dry run's closing text is not pinned here.
    EXPECT_EQ(dry.out.substr(0, c.out.size()), c.out) << c.what;
    // The bytes are compared exactly, so the file that already had the same text must keep its
    // last line without a line end.
    EXPECT_EQ(board.Exists("NETS/CHAT.NET") ? board.Read("NETS/CHAT.NET") : "", c.chat) << c.what;
    // Holds in each case, including the rename to "General", which still names this file.
    EXPECT_EQ(board.Read("NETS/GENERAL.NET"), fixture::kGeneralList) << c.what;
  }
}

TEST(ScriptingTest, TheOldListStaysNamedByNoBaseAndTheDumpShowsTheList) {
  TempBoard board;
  fixture::Write(board);
  ASSERT_EQ(testing::RunShell(board.Dir(), "BRIX --apply -",
                              R"({"bases": [{"record": 1, "fileName": "CHAT"}]})")
                .status,
            0);
  const testing::Run check = testing::RunShell(board.Dir(), "BRIX --check");
  EXPECT_NE(check.out.find("network list file \"GENERAL.NET\" in \"NETS\": no base names it\n"),
            std::string::npos)
      << check.out;
  // jq -r prints the decoded string and adds the final newline itself, so the dumped list ends
  // without a line end.
  const testing::Run dump =
      testing::RunShell(board.Dir(), "BRIX --dump | jq -r '.bases[0].networks'");
  EXPECT_EQ(dump.out, "FIDONET 1:234/5\r\nWWIVNET @1234\n");
  // The journal holds the copy as a list written, so --history says so.
  const testing::Run history = testing::RunShell(board.Dir(), "BRIX --history");
  // The apply said "copied"; the history says "rewritten", and puts the list before the file name
  // within the entry.
  EXPECT_NE(history.out.find("record 1 (General Chat): networks rewritten; fileName"),
            std::string::npos)
      << history.out;
}

TEST(ScriptingTest, AListCopyThatCannotBeMadeStopsTheApplyBeforeAnyWrite) {
  struct Case {
    const char* what;
    std::string input;
    // 4 when the input itself is at fault, 1 when a file on the board cannot be read.
    int status;
    std::string err;
  };
  // In the first case record 1's copy and record 2's given "X" would both go to UPLOADS.NET, and
  // the fault is reported against record 2.
  const Case cases[] = {
      {"a copy onto a list given another text",
       R"({"bases": [{"record": 1, "fileName": "UPLOADS"}, {"record": 2, "networks": "X"}]})", 4,
       "brixdbm: record 2 (Uploads): networks: the list file \"UPLOADS.NET\" is also written by "
       "record 1 (General Chat), with another text\n"
       "brixdbm: the input is invalid; nothing was written\n"},
      {"a new file name no list file can be named after",
       R"({"bases": [{"record": 1, "fileName": "..\\X"}]})", 4,
       "brixdbm: record 1 (General Chat): fileName: the network list cannot follow: no list file "
       "can be named after file name \"..\\\\X\": bad file name (error 64)\n"
       "brixdbm: the input is invalid; nothing was written\n"},
      {"an old list too large to read", R"({"bases": [{"record": 2, "fileName": "UP2"}]})", 1,
       "brixdbm: cannot read NETS\\UPLOADS.NET: it is 1048577 bytes, more than the 1048576 bytes "
       "brixdbm reads (error 7); nothing was written\n"},
  };
  for (const Case& c : cases) {
    TempBoard board;
    fixture::Write(board);
    // 1048577 bytes, one more than the bound. The cases with status 4 get the normal list back on
    // the next line, so that their fault comes from the input and not from this file.
    board.Write("NETS/UPLOADS.NET", std::string(1024 * 1024 + 1, 'x'));
    if (c.status == 4) board.Write("NETS/UPLOADS.NET", fixture::kUploadsList);
    // Taken after the list is in place, so that any difference later comes from the run.
    const testing::BoardState before = testing::StateOf(board.Dir());
    const testing::Run run = testing::RunShell(board.Dir(), "BRIX --apply -", c.input);
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    EXPECT_EQ(run.out, "") << c.what;
    EXPECT_EQ(testing::StateOf(board.Dir()), before) << c.what;
  }
}

}  // namespace
}  // namespace brix::batch
