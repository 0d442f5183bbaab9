/*
 * Tests an apply from its JSON input to the bytes on disk. RunApply calls ApplyToBoard in this
 * process, while shell lines run the program itself where option order, exit status, pipes or
 * permissions matter. The usual path is to fill a temporary board, take its StateOf (bytes and
 * times), apply an input, then compare output, status and state. Neither way shares anything
 * between tests but the board directory of the moment, so the board must be in place before a run
 * and its state taken after the last preparation. The statuses are 0 for success, 1 for a failed
 * file, 2 for wrong usage, 3 for a refusal and 4 for invalid input.
 */
#include "batch/apply.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_support.hpp"
#include "fileio/board_lock.hpp"
#include "fileio/process_identity.hpp"
#include "mainwindow/base_fixture.hpp"
#include "records/board_directory.hpp"
#include "test_support/board_records.hpp"
#include "test_support/fixture_board.hpp"
#include "test_support/temp_board.hpp"

namespace brix::batch {
namespace {

using namespace mainwindow;  // Form1's control handles

using testing::TempBoard;
namespace fixture = testing::fixture;

// Runs an apply in this process. The file name "-" makes ApplyToBoard read `input` from the stream
// it is given, and Captured collects both output streams and the status.
testing::Run RunApply(const std::string& input, bool dryRun = false) {
  std::istringstream in(input);
  return testing::Captured([&](std::ostream& out, std::ostream& err) {
    return ApplyToBoard("-", dryRun, in, out, err);
  });
}

// Record `n` of the bases file, counted from 1 as the input's "record" is. A record takes 131
// bytes, so record 3 is bytes 262 to 392. `n` must be at least 1 and within the file.
std::string RecordOf(const std::string& file, int n) {
  return file.substr(static_cast<std::size_t>(n - 1) * 131, 131);
}

// The dump names every record and list of the board, so applying it compares them all with what is
// stored. Finding no difference, the apply must leave even the files' times alone, on the demo
// board as on the fixture's.
TEST(ApplyTest, ADumpAppliedBackChangesNothing) {
  for (const bool demo : {true, false}) {
    TempBoard board;
    if (demo) {
      testing::CopyDemoBoard(board.Dir());
    } else {
      fixture::Write(board);
    }
    const testing::BoardState before = testing::StateOf(board.Dir());
    const testing::Run run = testing::RunShell(board.Dir(), "BRIX --dump | BRIX --apply -");
    EXPECT_EQ(run.out, "no change\n") << demo;
    EXPECT_EQ(run.err, "") << demo;
    EXPECT_EQ(run.status, 0) << demo;
    EXPECT_EQ(testing::StateOf(board.Dir()), before) << demo;  // bytes and times
  }
}

// Each input must give its whole set of faults in one run, in a fixed order, and leave the board
// as it was. Exact text is compared, so a change of wording or order in a message has to be made
// here too.
TEST(ApplyTest, InvalidInputIsReportedWholeAndWritesNothing) {
  struct Case {
    const char* what;
    std::string input;
    std::vector<std::string> faults;  // the lines before the closing one
    // Takes NETS away before the run, for the fault of a list whose directory cannot be reached.
    bool noListDirectory = false;
  };
  // One character more than the 32 that longName holds.
  const std::string longText(33, 'x');
  // Ten megabytes of one character: a fault quotes the first 40 of them.
  const std::string huge(10'000'000, '9');
  // The cut counts the characters quoted, the opening quote included: a bare number shows 40 nines
  // before the ellipsis, a quoted text shows the quote and 39 nines.
  const std::string clipped = std::string(40, '9') + "\u2026";
  // Faults of one base come in the order of the member names, not of the input, with networks
  // last: maxNo, age, co, group is reported as age, co, group, maxNo. A base is called by its
  // position until its record is known, so a huge number read before "record" belongs to bases[0]
  // and one read after it to record 2. In the text left open, 38 characters stand before the ten
  // million nines, so the error is at column 10000039.
  const Case cases[] = {
      {"not JSON",
       "{\"bases\": [\n  {\"record\": 1,}\n]}",
       {"input: not JSON: parse error at line 2, column 16: syntax error while parsing object "
        "key - unexpected '}'; expected string literal"}},
      {"a number no double holds",
       R"({"bases": [{"record": 1, "readSL": 1e400}]})",
       {"record 1 (General Chat): readSL: 1e400 is a number too large to read"}},
      {"not an object", "[]", {"input: not a JSON object with \"bases\", as --dump prints"}},
      {"no bases", "{}", {"input: no \"bases\" member"}},
      {"bases not a list", R"({"bases": {}})", {"input: \"bases\" is not an array"}},
      {"unknown member", R"({"bases": [], "colour": 1})", {"input: unknown member \"colour\""}},
      {"groups changed",
       R"({"bases": [], "groups": []})",
       {"input: \"groups\" differs from the board's groups, which are read only"}},
      {"a base not an object", R"({"bases": [3]})", {"bases[0]: not an object"}},
      {"no record", R"({"bases": [{"readSL": 3}]})", {"bases[0]: no \"record\""}},
      {"record not a number",
       R"({"bases": [{"record": "1"}]})",
       {"bases[0]: record: \"1\" is not a record number"}},
      {"record 0",
       R"({"bases": [{"record": 0}]})",
       {"bases[0]: record: 0 is outside the file, which holds 6 records"}},
      {"record past the end",
       R"({"bases": [{"record": 7}]})",
       {"bases[0]: record: 7 is outside the file, which holds 6 records"}},
      {"record named twice",
       R"({"bases": [{"record": 2}, {"record": 1}, {"record": 2}]})",
       {"record 2 (Uploads): named twice, in bases[0] and bases[2]"}},
      {"unknown field",
       R"({"bases": [{"record": 1, "readSl": 3, "reserved1": 0}]})",
       {"record 1 (General Chat): unknown field \"readSl\"",
        "record 1 (General Chat): unknown field \"reserved1\""}},
      {"wrong types",
       R"({"bases": [{"record": 1, "readSL": "20", "longName": 5, "group": true,
                      "networks": ["x"], "path": null}]})",
       {"record 1 (General Chat): group: true is not a number or a character",
        "record 1 (General Chat): longName: 5 is not a text",
        "record 1 (General Chat): path: null is not a text",
        "record 1 (General Chat): readSL: \"20\" is not a number",
        "record 1 (General Chat): networks: [\"x\"] is not a text or null"}},
      {"not a whole number",
       R"({"bases": [{"record": 1, "tag": 2.5}]})",
       {"record 1 (General Chat): tag: 2.5 is not a whole number"}},
      {"numbers out of range",
       R"({"bases": [{"record": 1, "maxNo": 32768, "age": -32769, "co": 1e10,
                      "group": 256}, {"record": 2, "group": -1}]})",
       {"record 1 (General Chat): age: -32769 is outside -32768 to 32767",
        "record 1 (General Chat): co: 10000000000.0 is outside -32768 to 32767",
        "record 1 (General Chat): group: 256 is outside 0 to 255",
        "record 1 (General Chat): maxNo: 32768 is outside -32768 to 32767",
        "record 2 (Uploads): group: -1 is outside 0 to 255"}},
      {"texts too long",
       R"({"bases": [{"record": 1, "fileName": "ABCDEFGHI", "longName": ")" + longText + "\"}]}",
       {"record 1 (General Chat): fileName: 9 characters, longer than the field's 8",
        "record 1 (General Chat): longName: 33 characters, longer than the field's 32"}},
      {"characters without a byte",
       R"({"bases": [{"record": 1, "longName": "Snow \u2603", "path": "a\tb"}]})",
       {"record 1 (General Chat): longName: character 6 (\"\u2603\", U+2603) has no code page "
        "437 byte",
        "record 1 (General Chat): path: character 2 (\"\\t\", U+0009) has no code page 437 "
        "byte"}},
      {"list characters that do not come back",
       R"({"bases": [{"record": 1, "networks": "A\nB\u2603"},
                     {"record": 2, "networks": "A\u0000"},
                     {"record": 3, "networks": "A\u2192B"},
                     {"record": 4, "networks": "A\rB"},
                     {"record": 5, "networks": "A\u266AB"}]})",
       {"record 1 (General Chat): networks: character 4 (\"\u2603\", U+2603) has no code page "
        "437 byte",
        "record 2 (Uploads): networks: character 2 (\"\\u0000\", U+0000) is a zero byte, which "
        "reading a list drops",
        "record 3 (Sysop Corner): networks: character 2 (\"\u2192\", U+2192) is byte 26, which "
        "ends a list file",
        "record 4 (Fidonet Echoes): networks: character 2 (\"\\r\", U+000D) has no code page "
        "437 byte",
        "record 5 (Local Echo): networks: character 2 (\"\u266A\", U+266A) is byte 13, which "
        "ends a line of a list"}},
      {"a list file that cannot be named",
       R"({"bases": [{"record": 1, "fileName": "..\\X", "networks": "A"}]})",
       {"record 1 (General Chat): networks: no list file can be named after file name "
        "\"..\\\\X\": bad file name (error 64)"}},
      {"a file name no list file can have",
       R"({"bases": [{"record": 1, "fileName": "A\u0000B", "networks": "A"}]})",
       {"record 1 (General Chat): networks: no list file can be named after file name "
        "\"A\\u0000B\": bad file name (error 64)"}},
      {"two texts for one list file",
       R"({"bases": [{"record": 1, "fileName": "sysop", "networks": "X"},
                     {"record": 3, "networks": "Y"}, {"record": 2, "networks": "Y"}]})",
       {"record 3 (Sysop Corner): networks: the list file \"SYSOP.NET\" is also given by "
        "record 1 (General Chat), with another text"}},
      {"a list directory out of reach",
       R"({"bases": [{"record": 1, "networks": "A"}]})",
       {"record 1 (General Chat): networks: the network list directory \"NETS\" cannot be "
        "reached: path not found (error 76)"},
       true},
      {"a member twice",
       R"({"bases": [{"record": 1}, {"record": 2, "readSL": 1, "readSL": 2}], "bases": []})",
       {"bases[1]: member \"readSL\" given twice", "input: member \"bases\" given twice"}},
      {"a huge key",
       R"({"bases": [{"record": 1, ")" + huge + R"(": 1, ")" + huge + R"(": 2}]})",
       {"bases[0]: member \"" + clipped + "\" given twice",
        "record 1 (General Chat): unknown field \"" + clipped + "\""}},
      {"a huge text where a number belongs",
       R"({"bases": [{"record": 1, "readSL": ")" + huge + R"("}]})",
       {"record 1 (General Chat): readSL: \"" + std::string(39, '9') + "\u2026 is not a number"}},
      {"a huge number, after the record and before it",
       R"({"bases": [{"record": 2, "maxNo": )" + huge + "}]}",
       {"record 2 (Uploads): maxNo: " + clipped + " is a number too large to read"}},
      {"a huge number before the record",
       R"({"bases": [{"tag": )" + huge + R"(, "record": 2}]})",
       {"bases[0]: tag: " + clipped + " is a number too large to read"}},
      {"a huge text left open",
       R"({"bases": [{"record": 1, "longName": ")" + huge,
       {"input: not JSON: parse error at line 1, column 10000039: syntax error while parsing "
        "value - invalid string: missing closing quote; last read: '\"" +
        std::string(39, '9') + "\u2026'"}},
      {"faults of several bases at once",
       R"({"bases": [{"record": 1, "readSL": 20}, {"record": 9}, {"record": 3, "x": 1}]})",
       {"bases[1]: record: 9 is outside the file, which holds 6 records",
        "record 3 (Sysop Corner): unknown field \"x\""}},
  };
  for (const Case& c : cases) {
    TempBoard board;
    fixture::Write(board);
    // Done before the state is taken, so that the missing directory is not counted as a change
    // made by the apply.
    if (c.noListDirectory) std::filesystem::remove_all(board.Dir() / "NETS");
    const testing::BoardState before = testing::StateOf(board.Dir());
    const testing::Run result = RunApply(c.input);
    std::string expected;
    // Each fault is a line of its own under the program's name, and the closing line follows once,
    // however many faults there are.
    for (const std::string& fault : c.faults) expected += "brixdbm: " + fault + "\n";
    expected += "brixdbm: the input is invalid; nothing was written\n";
    EXPECT_EQ(result.err, expected) << c.what;
    EXPECT_EQ(result.status, 4) << c.what;
    // Standard output is kept for changes, so invalid input leaves it empty.
    EXPECT_EQ(result.out, "") << c.what;
    EXPECT_EQ(testing::StateOf(board.Dir()), before) << c.what;
  }
}

// Runs the program itself, since the usage errors come from reading the command line, which
// RunApply passes by.
TEST(ApplyTest, TheBinaryEndsWithTheStatusOfEachOutcome) {
  struct Case {
    const char* command;
    int status;
  };
  // The fixture's board has 6 records, so record 99 is well-formed JSON that is still invalid
  // input. The last three are usage errors: a dry run of nothing, two modes at once, and an apply
  // without its file.
  const Case cases[] = {
      {"echo '{\"bases\": []}' | BRIX --apply -", 0},
      {"echo '{\"bases\": [{\"record\": 99}]}' | BRIX --apply -", 4},
      // A file that cannot be opened or read is a file that failed, not a wrong input.
      {"BRIX --apply no-such-file.json", 1},
      {"BRIX --apply NETS", 1},          // a directory: its read fails
      {"BRIX --apply - </dev/null", 4},  // read whole, and no JSON
      {"BRIX --dry-run", 2},
      {"BRIX --apply - --check", 2},
      {"BRIX --apply", 2},
  };
  for (const Case& c : cases) {
    TempBoard board;
    fixture::Write(board);
    const testing::BoardState before = testing::StateOf(board.Dir());
    const testing::Run run = testing::RunShell(board.Dir(), c.command);
    EXPECT_EQ(run.status, c.status) << c.command << "\n" << run.err;
    // An empty list of bases succeeds and changes nothing, so the same check holds for the
    // successful case as for the failing ones.
    EXPECT_EQ(testing::StateOf(board.Dir()), before) << c.command;
  }
}

// The options in any order: the file is the first word after --apply that is no option, and
// a file named like an option is reached as ./name or after "--".
TEST(ApplyTest, TheFileIsFoundWhereverTheOptionsStand) {
  // In the third command -C takes "." as its own value, which leaves changes.json as the first
  // free word. In the last two the file is itself called --dry-run, and the option of that name
  // must still be seen as an option.
  const char* const commands[] = {
      "BRIX --apply --dry-run - < changes.json",  "BRIX --dry-run --apply changes.json",
      "BRIX --apply -C . changes.json --dry-run", "BRIX --apply --dry-run ./--dry-run",
      "BRIX --dry-run --apply -- --dry-run",
  };
  for (const char* command : commands) {
    TempBoard board;
    fixture::Write(board);
    const std::string input = R"({"bases": [{"record": 4, "maxNo": 301}]})";
    board.Write("changes.json", input);
    // The same input under the name of an option, for the commands that reach it as ./--dry-run or
    // after "--".
    board.Write("--dry-run", input);
    const testing::BoardState before = testing::StateOf(board.Dir());
    const testing::Run run = testing::RunShell(board.Dir(), command);
    EXPECT_EQ(run.status, 0) << command << "\n" << run.err;
    // The closing line begins with "dry run:", which shows that --dry-run was taken as an option
    // wherever it stood; without it the board would have been written.
    EXPECT_EQ(run.out,
              "record 4 (Fidonet Echoes): maxNo 300 -> 301\n"
              "dry run: 1 base would change, 0 network lists would be written; nothing was "
              "written\n")
        << command;
    EXPECT_EQ(testing::StateOf(board.Dir()), before) << command;
  }
}

// Several fields of two bases and one list, once by an apply and once by Save through the window
// on a File base, where Save writes every field: the files must come out the same.
TEST(ApplyTest, ChangesAreTheBytesASaveWrites) {
  // Kept outside the block, so that the bytes the window saved outlast its board and can be
  // compared with those of the apply.
  std::string savedBases;
  std::string savedList;
  {
    // The window's half. The block ends before the second board is made, so the two runs do not
    // share files.
    testing::ShowSaveFixture f;
    fixture::Write(f.Board());
    ASSERT_EQ(f.Start(), std::nullopt);
    f.ShowItem(fixture::kFileItem, 0);  // Uploads, record 2
    // A new file name moves the list as well: Save writes it to NETS/NEWUP.NET and leaves
    // UPLOADS.NET as it was, which is checked at the end of the block.
    f.Ctl(kFileName).SetText("NEWUP");
    f.Ctl(kPath).SetText("D:\\NEW");
    f.Ctl(kLongName).SetText("New Uploads");
    f.Ctl(kDbRes).SetText("-4");
    f.Ctl(kMaxNo).SetText("32767");
    f.Ctl(kReadSL).SetText("25");
    f.Ctl(kWriteSL).SetText("35");
    f.Ctl(kAge).SetText("18");
    f.Ctl(kTag).SetText("0");
    // The window takes these as text where the apply takes numbers. Below, A for hra is given as
    // 2, NO as 0 and HD as 8224, and the two files must still come out equal.
    f.Ctl(kHra).SetText("A");
    f.Ctl(kCo).SetText("-32768");
    f.Ctl(kValidate).SetText("NO");
    f.Ctl(kFreq).SetText("NO");
    f.Ctl(kHdCd).SetText("HD");
    // The window separates lines with CR LF and the JSON input with LF; both must give the same
    // list file.
    f.Ctl(kNetworks).SetText("A 1:2/3\r\nB 4:5/6");
    ASSERT_NE(f.Save().find("Database updated."), std::string::npos);
    // A second base with a different set of changes, saved separately, while the apply makes the
    // changes of both bases in one run.
    f.ShowItem(fixture::kAlphaItem, 0);  // General Chat, record 1
    f.Ctl(kReadSL).SetText("11");
    f.Ctl(kLongName).SetText("General Talk");
    ASSERT_NE(f.Save().find("Database updated."), std::string::npos);
    savedBases = f.Board().Read("database.cfg");
    savedList = f.Board().Read("NETS/NEWUP.NET");
    EXPECT_EQ(f.Board().Read("NETS/UPLOADS.NET"), fixture::kUploadsList);
  }

  TempBoard board;
  fixture::Write(board);
  const testing::Run result = RunApply(R"({"bases": [
      {"record": 2, "fileName": "NEWUP", "path": "D:\\NEW", "longName": "New Uploads",
       "dbRes": -4, "maxNo": 32767, "readSL": 25, "writeSL": 35, "age": 18, "tag": 0, "hra": 2,
       "co": -32768, "validate": 0, "freq": 0, "hdCd": 8224, "networks": "A 1:2/3\nB 4:5/6"},
      {"record": 1, "readSL": 11, "longName": "General Talk", "writeSL": 20}]})");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  // The lines come in record order though the input names record 2 first, and within a record the
  // list comes before the fields. The writeSL of 20 given for record 1 is the value it already
  // has, so it gets no line.
  EXPECT_EQ(result.out,
            "record 1 (General Chat): longName \"General Chat\" -> \"General Talk\"\n"
            "record 1 (General Chat): readSL 10 -> 11\n"
            "record 2 (Uploads): networks rewritten\n"
            "record 2 (Uploads): fileName \"UPLOADS\" -> \"NEWUP\"\n"
            "record 2 (Uploads): path \"C:\\\\UP\" -> \"D:\\\\NEW\"\n"
            "record 2 (Uploads): longName \"Uploads\" -> \"New Uploads\"\n"
            "record 2 (Uploads): dbRes 1 -> -4\n"
            "record 2 (Uploads): maxNo 1000 -> 32767\n"
            "record 2 (Uploads): readSL 20 -> 25\n"
            "record 2 (Uploads): writeSL 30 -> 35\n"
            "record 2 (Uploads): age 0 -> 18\n"
            "record 2 (Uploads): tag 5 -> 0\n"
            "record 2 (Uploads): hra 1 -> 2\n"
            "record 2 (Uploads): co 2 -> -32768\n"
            "record 2 (Uploads): validate 1 -> 0\n"
            "record 2 (Uploads): freq 1 -> 0\n"
            "record 2 (Uploads): hdCd 1 -> 8224\n"
            "2 bases changed, 1 network list written\n");
  // Whole files are compared, so bytes outside the changed fields and records must agree too.
  EXPECT_EQ(board.Read("database.cfg"), savedBases);
  EXPECT_EQ(board.Read("NETS/NEWUP.NET"), savedList);
  // The list under the old file name stays, as it does after a Save, and the list of record 1 is
  // not touched because the input gives no networks for it.
  EXPECT_EQ(board.Read("NETS/UPLOADS.NET"), fixture::kUploadsList);
  EXPECT_EQ(board.Read("NETS/GENERAL.NET"), fixture::kGeneralList);
}

// Which files an apply touches: only the record or the list that differs, compared as Show
// reads the list (CR LF and LF both end a line, an empty file is "").
TEST(ApplyTest, OnlyWhatDiffersIsWritten) {
  struct Case {
    const char* what;
    std::string base;                  // the members after "record"
    std::vector<std::string> changed;  // files whose bytes or times change
    std::string out;
    bool emptySysopList = false;  // NETS/SYSOP.NET there and empty
  };
  // The expected names stand in the order of the state's entries, with NETS before database.cfg.
  // NETS itself is listed when a list is written, because replacing a file changes its directory's
  // time. Spaces at the end of a longName are no difference, but one more line break at the end of
  // a list is. With the new name GEN2 the text equals the list of GENERAL, yet it is written,
  // since GEN2.NET does not exist.
  const Case cases[] = {
      {"an empty file is an empty list", R"("record": 3, "networks": "")", {}, "no change\n", true},
      {"the same list with LF",
       R"("record": 1, "networks": "FIDONET 1:234/5\nWWIVNET @1234")",
       {},
       "no change\n"},
      {"the same list with CR LF",
       R"("record": 1, "networks": "FIDONET 1:234/5\r\nWWIVNET @1234")",
       {},
       "no change\n"},
      {"a list without its last break is the same",
       R"("record": 2, "networks": "OLD1\nOLD2")",
       {},
       "no change\n"},
      {"null leaves the list alone", R"("record": 1, "networks": null)", {}, "no change\n"},
      {"equal values",
       R"("record": 1, "readSL": 10, "longName": "General Chat   ")",
       {},
       "no change\n"},
      {"a break more is a list more",
       R"("record": 1, "networks": "FIDONET 1:234/5\nWWIVNET @1234\n")",
       {"NETS", "NETS/GENERAL.NET"},  // the list is replaced through its directory
       "record 1 (General Chat): networks rewritten\n1 base changed, 1 network list written\n"},
      {"an empty list is created where there was none",
       R"("record": 3, "networks": "")",
       {"NETS", "NETS/SYSOP.NET"},
       "record 3 (Sysop Corner): networks rewritten\n1 base changed, 1 network list written\n"},
      {"a field alone",
       R"("record": 3, "qwkNumber": -8)",
       {"database.cfg"},
       "record 3 (Sysop Corner): qwkNumber 8 -> -8\n1 base changed, 0 network lists written\n"},
      {"a new file name compares with the list of the new name",
       R"("record": 1, "fileName": "GEN2", "networks": "FIDONET 1:234/5\nWWIVNET @1234")",
       {"NETS", "NETS/GEN2.NET", "database.cfg"},
       "record 1 (General Chat): networks rewritten\n"
       "record 1 (General Chat): fileName \"GENERAL\" -> \"GEN2\"\n"
       "1 base changed, 1 network list written\n"},
  };
  for (const Case& c : cases) {
    TempBoard board;
    fixture::Write(board);
    // Written before the state is taken, so that the empty file is part of the starting point.
    if (c.emptySysopList) board.Write("NETS/SYSOP.NET", "");
    const testing::BoardState before = testing::StateOf(board.Dir());
    const testing::Run result = RunApply("{\"bases\": [{" + c.base + "}]}");
    EXPECT_EQ(result.out, c.out) << c.what;
    EXPECT_EQ(result.status, 0) << c.what << "\n" << result.err;
    const testing::BoardState after = testing::StateOf(board.Dir());
    std::vector<std::string> changed;
    for (const auto& [name, state] : after) {
      // A file counts as changed when it is new or when its bytes or time differ from before.
      if (!before.count(name) || !(before.at(name) == state)) changed.push_back(name);
    }
    EXPECT_EQ(changed, c.changed) << c.what;
  }
  // A last run looks at the bytes themselves, where the cases above look at which files changed.
  TempBoard board;
  fixture::Write(board);
  RunApply(R"({"bases": [{"record": 3, "qwkNumber": -8, "networks": ""}]})");
  // A list is written with a line break after its text, so the empty text becomes a lone CR LF.
  EXPECT_EQ(board.Read("NETS/SYSOP.NET"), "\r\n");
  // The expected record is the fixture's own with one field set, so the comparison also shows that
  // the other bytes of the 131 are kept.
  EXPECT_EQ(RecordOf(board.Read("database.cfg"), 3),
            testing::Changed(RecordOf(testing::RecordBytes(fixture::Bases()), 3),
                             [](records::MessageBaseRecord& r) {
                               r.SetNumber(records::BaseField::QwkNumber, -8);
                             }));
}

TEST(ApplyTest, ADryRunPrintsTheSameLinesAndWritesNothing) {
  TempBoard board;
  fixture::Write(board);
  // Record 4 is named before record 1 here, while the lines expected below are in record order.
  board.Write("changes.json", R"({"bases": [{"record": 4, "maxNo": 301},
                                            {"record": 1, "networks": "X"}]})");
  const testing::BoardState before = testing::StateOf(board.Dir());
  const testing::Run dry = testing::RunShell(board.Dir(), "BRIX --apply changes.json --dry-run");
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(testing::StateOf(board.Dir()), before);
  // Neither the dry run nor the reports make the program's own directory; the apply does.
  EXPECT_EQ(testing::RunShell(board.Dir(), "BRIX --dump").status, 0);
  // A check may end with another status for what it finds on the board, so just the status of a
  // failed file is ruled out.
  EXPECT_NE(testing::RunShell(board.Dir(), "BRIX --check").status, 1);
  // Has to be checked before the real run, which creates the directory.
  EXPECT_FALSE(board.Exists(".brixdbm"));
  const testing::Run real = testing::RunShell(board.Dir(), "BRIX --apply changes.json");
  EXPECT_EQ(real.status, 0) << real.err;
  // The change lines are those of the real run, so that the two can be compared; the last
  // line says which run it was.
  const std::string changes =
      "record 1 (General Chat): networks rewritten\n"
      "record 4 (Fidonet Echoes): maxNo 300 -> 301\n";
  EXPECT_EQ(dry.out, changes +
                         "dry run: 2 bases would change, 1 network list would be written; "
                         "nothing was written\n");
  EXPECT_EQ(real.out, changes + "2 bases changed, 1 network list written\n");
  // And when nothing would change.
  const testing::Run again = testing::RunShell(board.Dir(), "BRIX --apply changes.json --dry-run");
  // The real run has already made the changes, so the same input now finds nothing to do.
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "dry run: no change\n");
  EXPECT_EQ(board.Read("NETS/GENERAL.NET"), "X\r\n");
  // The lock file stays behind when the run has ended; its presence alone does not mean that the
  // board is in use.
  EXPECT_TRUE(board.Exists(".brixdbm/lock"));
}

TEST(ApplyTest, RefusedWhereThereIsNoBoardOrWhileAnEditorHasIt) {
  const std::string input = R"({"bases": [{"record": 1, "readSL": 11}]})";
  {
    TempBoard empty;
    // A syspaths.cfg alone does not make a board: the refusal names the two files that would.
    empty.Write("syspaths.cfg", std::string(360, ' '));
    const testing::BoardState before = testing::StateOf(empty.Dir());
    // The message gives the resolved path, which differs from the temporary directory's name if
    // that leads through a symbolic link.
    const std::string dir = std::filesystem::canonical(empty.Dir()).string();
    // A dry run is refused here as well, because it needs a board to compare the input with.
    for (const bool dryRun : {false, true}) {
      const testing::Run result = RunApply(input, dryRun);
      EXPECT_EQ(result.status, 3) << dryRun;
      EXPECT_EQ(result.err, "brixdbm: " + dir +
                                " holds no board (no database.cfg or DBGROUP.CFG); -C DIR names "
                                "the board's directory\n")
          << dryRun;
      EXPECT_EQ(result.out, "") << dryRun;
    }
    // Taken after both runs: a refused apply must not leave a directory or a lock of its own where
    // there is no board.
    EXPECT_EQ(testing::StateOf(empty.Dir()), before);
  }

  TempBoard board;
  fixture::Write(board);
  const testing::BoardState before = testing::StateOf(board.Dir());
  {
    // The lock an editor holds; this process is its holder.
    auto editor = records::ClaimBoard();
    // The claim is a variant that may hold a refusal, so the test goes on only if the board was
    // really taken. `editor` has to live to the end of the block, as the lock goes with it.
    ASSERT_TRUE(std::holds_alternative<records::ClaimedBoard>(editor));
    // Taken while the lock is held, so that whatever claiming the board changed is not put down to
    // the refused apply.
    const testing::BoardState held = testing::StateOf(board.Dir());
    // The refusal tells who holds the board by process, user and host, which here are those of the
    // test itself.
    const fileio::ProcessIdentity me = fileio::ThisProcess();
    const testing::Run refused = RunApply(input);
    EXPECT_EQ(refused.status, 3);
    EXPECT_EQ(refused.err, "brixdbm: the board in " +
                               std::filesystem::canonical(board.Dir()).string() +
                               " is already open in brixdbm process " + std::to_string(::getpid()) +
                               " of " + me.user + " on " + me.host + "\n");
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(testing::StateOf(board.Dir()), held);
    // A dry run writes nothing and may look.
    const testing::Run dry = RunApply(input, true);
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out,
              "record 1 (General Chat): readSL 10 -> 11\ndry run: 1 base would change, 0 network "
              "lists would be written; nothing was written\n");
    EXPECT_EQ(testing::StateOf(board.Dir()), held);
  }
  // The claim ended with the block, so the input that was refused now goes through, which shows
  // that the lock was the sole obstacle.
  const testing::Run applied = RunApply(input);
  EXPECT_EQ(applied.status, 0) << applied.err;
}

// Nobody reading the lines any more does not stop the writes half way; the lost lines fail
// the run.
TEST(ApplyTest, AReaderThatGoesAwayLeavesTheApplyWhole) {
  TempBoard board;
  fixture::Write(board);
  board.Write("changes.json", R"({"bases": [{"record": 1, "readSL": 11, "networks": "A"},
                                            {"record": 2, "readSL": 21, "networks": "B"}]})");
  // The status is 1 because the lines could not be delivered, although the writes succeeded; the
  // checks below show that both records and both lists were finished.
  EXPECT_EQ(testing::RunIntoAClosedPipe(board.Dir(), {"--apply", "changes.json"}).status, 1);
  const std::string bases = board.Read("database.cfg");
  // The readSL field is two bytes at offset 77 of the record, low byte first: 11 is 0B 00 and 21,
  // in the next line, is 15 00. The length 2 is passed because the zero byte would otherwise end
  // the literal.
  EXPECT_EQ(RecordOf(bases, 1).substr(77, 2), std::string("\x0B\x00", 2));
  EXPECT_EQ(RecordOf(bases, 2).substr(77, 2), std::string("\x15\x00", 2));
  EXPECT_EQ(board.Read("NETS/GENERAL.NET"), "A\r\n");
  EXPECT_EQ(board.Read("NETS/UPLOADS.NET"), "B\r\n");
}

// The account the binary runs as where permissions must apply.
std::string AsUnprivileged(const std::string& command) {
  // File modes do not stop root, so a test run by root hands the program to user and group 65534
  // with no further groups. Any other account is already bound by the modes and runs the command
  // as it is. The prefix covers one program, so `command` must not be a pipeline whose later parts
  // need it too.
  return ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " + command
                          : command;
}

// The input file is named from where the program was started, with the reason it failed.
TEST(ApplyTest, AnInputFileThatCannotBeReadIsNamedWithTheReason) {
  struct Case {
    const char* file;
    const char* reason;
  };
  const Case cases[] = {
      {"no-such-file.json", "No such file or directory"},
      {"NETS", "Is a directory"},
      {"unreadable.json", "Permission denied"},  // mode 0, for the account the binary runs as
  };
  for (const Case& c : cases) {
    TempBoard board;
    fixture::Write(board);
    board.Write("unreadable.json", R"({"bases": []})");
    // Made in every case, though one case reads it, so that the boards are alike.
    board.Chmod("unreadable.json", 0);
    // A dry run does not make the program's own directory, so this account can run it in a board
    // directory where it may not write.
    const testing::Run run = testing::RunShell(
        board.Dir(), AsUnprivileged(std::string("BRIX --apply ") + c.file + " --dry-run"));
    EXPECT_EQ(run.status, 1) << c.file;
    EXPECT_EQ(run.out, "") << c.file;
    // The program turns the relative name into an absolute one before it reads. Here the directory
    // alone is resolved, because one of the files does not exist and could not be.
    EXPECT_EQ(run.err, "brixdbm: cannot read " +
                           (std::filesystem::canonical(board.Dir()) / c.file).string() + ": " +
                           c.reason + "; nothing was written\n")
        << c.file;
  }
}

// The program's own directory as that account's earlier run left it, so that the lock is its
// to take in a board directory it may not write.
void OwnDirectoryForUnprivileged(const TempBoard& board) {
  std::filesystem::create_directory(board.Dir() / ".brixdbm");
  // Only root can give a directory away, and only then does the program run as another account;
  // otherwise the directory already belongs to the account that runs it.
  if (::geteuid() == 0) {
    // An ASSERT needs a function that returns void, and a failure here ends this helper but not
    // the test that called it.
    ASSERT_EQ(::chown((board.Dir() / ".brixdbm").c_str(), 65534, 65534), 0);
  }
}

TEST(ApplyTest, AFileThatCannotBeUsedStopsTheApplyBeforeAnyWrite) {
  struct Case {
    const char* what;
    const char* file;
    // Mode 0 takes away reading as well, and 0444 leaves the file readable, so that the failure
    // comes from the write and not from the reading before it.
    mode_t mode;
    std::string err;
  };
  const Case cases[] = {
      {"a list that cannot be read", "NETS/GENERAL.NET", 0,
       "brixdbm: cannot read NETS\\GENERAL.NET: path/file access error (error 75); nothing was "
       "written\n"},
      {"bases that cannot be written", "database.cfg", 0444,
       "brixdbm: cannot write database.cfg: path/file access error (error 75); nothing was "
       "written\n"},
  };
  for (const Case& c : cases) {
    TempBoard board;
    fixture::Write(board);
    // Changes both a list and a record, so one input reaches the list that cannot be read in the
    // first case and the bases that cannot be written in the second.
    board.Write("changes.json", R"({"bases": [{"record": 1, "networks": "X"},
                                              {"record": 2, "readSL": 1}]})");
    board.Chmod(c.file, c.mode);
    OwnDirectoryForUnprivileged(board);
    // Taken after the mode and the program's directory are set, so that these preparations do not
    // count as changes.
    const testing::BoardState before = testing::StateOf(board.Dir());
    const testing::Run run =
        testing::RunShell(board.Dir(), AsUnprivileged("BRIX --apply changes.json"));
    EXPECT_EQ(run.err, c.err) << c.what;
    EXPECT_EQ(run.out, "") << c.what;
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(testing::StateOf(board.Dir()), before) << c.what;
  }
}

// A file name in a message is the board's bytes shown as glyphs: an escape byte in a stored
// file name must not reach the terminal raw.
TEST(ApplyTest, AFailingFileIsNamedInGlyphs) {
  TempBoard board;
  fixture::Write(board);
  std::vector<records::MessageBaseRecord> bases = fixture::Bases();
  // Sent raw, an escape byte followed by [2J clears a terminal's screen, so the effect on the
  // operator would be plain. bases[0] is record 1, the one the input names.
  bases[0].SetText(records::BaseField::FileName, "\x1B[2J");
  board.Write("database.cfg", testing::RecordBytes(bases));
  // A directory in the list file's place fails to be read under any account, root included, so
  // this test needs no change of account and can run in process.
  std::filesystem::create_directory(board.Dir() / "NETS" / "\x1B[2J.NET");  // cannot be read
  const testing::BoardState before = testing::StateOf(board.Dir());
  const testing::Run result = RunApply(R"({"bases": [{"record": 1, "networks": "X"}]})");
  // The escape byte 1B appears as the arrow U+2190, its code page 437 glyph, and the rest of the
  // name as it is.
  EXPECT_EQ(result.err,
            "brixdbm: cannot read NETS\\\u2190[2J.NET: path/file access error (error 75); nothing "
            "was written\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(testing::StateOf(board.Dir()), before);
}

// Every write of the run is checked before the first byte is written: a list the account may
// not write, the third of three changes, stops the apply with nothing written at all.
TEST(ApplyTest, AWriteThatCannotBeMadeStopsTheApplyBeforeAnyByte) {
  TempBoard board;
  fixture::Write(board);
  // Open to any account, so that the records could be written and the list alone stands in the
  // way.
  board.Chmod("database.cfg", 0666);
  // A list is replaced through its directory, so taking the write permission from NETS is what
  // blocks it.
  board.Chmod("NETS", 0555);
  OwnDirectoryForUnprivileged(board);
  // Two record changes that could be made stand around a list that cannot be written. If writing
  // began before the checks were complete, readSL of record 1 could already be 11 when the list
  // failed.
  board.Write("changes.json", R"({"bases": [{"record": 1, "readSL": 11},
                                            {"record": 2, "networks": "NEW"},
                                            {"record": 3, "readSL": 101}]})");
  const testing::BoardState before = testing::StateOf(board.Dir());
  const testing::Run run =
      testing::RunShell(board.Dir(), AsUnprivileged("BRIX --apply changes.json"));
  EXPECT_EQ(run.out, "");
  // The message names the list that blocks the run, and says that nothing was written, which the
  // comparison of states below confirms.
  EXPECT_EQ(run.err,
            "brixdbm: cannot write NETS\\UPLOADS.NET: path/file access error (error 75); "
            "nothing was written\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(testing::StateOf(board.Dir()), before);
}

}  // namespace
}  // namespace brix::batch
