// --check, --apply and --history with --json, through the real binary: one JSON object a line
// for jq, the same findings and changes as the sentences, the summary last, the errors on
// standard error as text and the exit statuses unchanged.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "batch/batch_support.hpp"
#include "journal/journal.hpp"
#include "records/board_directory.hpp"
#include "test_support/board_records.hpp"
#include "test_support/fixture_board.hpp"
#include "test_support/temp_board.hpp"

namespace brix::batch {
namespace {

using json = nlohmann::json;
using records::BaseField;
using testing::TempBoard;
namespace fixture = testing::fixture;

// Splits on the line feed alone, so a carriage return would stay in the line. The line feed that
// ends the text adds no empty last line: "a\nb\n" gives two lines and an empty text gives none,
// which is what lets callers compare line counts with object counts.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every line of `out` as the object it holds; a line that is not one object fails the test.
std::vector<json> Objects(const std::string& out) {
  std::vector<json> objects;
  for (const std::string& line : Lines(out)) {
    // With exceptions turned off, text that is not JSON comes back as a discarded value, which is
    // not an object, so the check below reports the line instead of the parser throwing. The value
    // is still pushed, which keeps each index equal to its line number less one.
    json object = json::parse(line, nullptr, false);
    EXPECT_TRUE(object.is_object()) << line;
    objects.push_back(std::move(object));
  }
  return objects;
}

// The fixture with a base of no group, a list file no base names and a stray with a C1
// control in its name.
void WriteCheckBoard(const TempBoard& board) {
  // The plain fixture has to be written first: the writes below replace its database.cfg and add
  // to its NETS directory.
  fixture::Write(board);
  auto bases = fixture::Bases();
  // Records are numbered from 1, so index 2 is record 3, the one the orphan-base finding names.
  bases[2].SetNumber(BaseField::Group, 'Z');
  board.Write("database.cfg", testing::RecordBytes(bases));
  board.Write("NETS/OLD.NET", "X\r\n");
  // C2 9B is the UTF-8 form of U+009B. A hex escape in a literal runs on for as long as hex digits
  // follow; here the dot ends it, so a new name must not put a digit or a letter from A to F
  // straight after it.
  board.Write("NETS/E\xC2\x9B.NET", "");
}

TEST(JsonLinesTest, CheckGivesEachFindingAsAnObjectWithItsSentence) {
  TempBoard board;
  WriteCheckBoard(board);
  // Taken before both runs, so the comparison further down shows that neither the text form nor
  // the JSON form of the check changes the board.
  const testing::BoardState before = testing::StateOf(board.Dir());
  const testing::Run text = testing::RunShell(board.Dir(), "BRIX --check");
  const testing::Run run = testing::RunShell(board.Dir(), "BRIX --check --json");
  EXPECT_EQ(run.status, 5);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(testing::StateOf(board.Dir()), before);
  // Nothing raw that a terminal would take for a control.
  EXPECT_EQ(run.out.find("\xC2\x9B"), std::string::npos);
  const std::vector<json> objects = Objects(run.out);
  const std::vector<std::string> sentences = Lines(text.out);
  // A fatal check, because the loop below indexes both vectors with the same i.
  ASSERT_EQ(objects.size(), sentences.size());
  // The last object is the summary and has no "message"; reading a missing key from a const json
  // value is undefined, so the loop must stop before it. Writing the bound as i + 1 also avoids
  // the unsigned wrap that size() - 1 would give on an empty vector.
  for (std::size_t i = 0; i + 1 < objects.size(); ++i) {
    EXPECT_EQ(objects[i]["message"], sentences[i]) << i;
  }
  const json expected[] = {
      {{"kind", "orphan-base"},
       {"records", {3}},
       {"names", {"Sysop Corner"}},
       {"message", "record 3 (Sysop Corner): group Z matches no group"}},
      {{"kind", "twin-long-name"},
       {"records", {1, 6}},
       {"names", {"General Chat", "General Chat"}},
       {"message", "records 1 (General Chat) and 6 (General Chat): one long name in group A"}},
      {{"kind", "stray-list"},
       {"records", json::array()},
       {"names", json::array()},
       {"message", "network list file \"E\\u009b.NET\" in \"NETS\": no base names it"},
       {"file", "E\xC2\x9B.NET"}},
      {{"kind", "stray-list"},
       {"records", json::array()},
       {"names", json::array()},
       {"message", "network list file \"OLD.NET\" in \"NETS\": no base names it"},
       {"file", "OLD.NET"}},
  };
  ASSERT_EQ(objects.size(), std::size(expected) + 1) << run.out;
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(objects[i], expected[i]) << i;
  // The count is given twice, inside the sentence and as a number. Comparing parsed objects
  // ignores the order of the keys.
  EXPECT_EQ(objects.back(), json({{"summary", "4 findings"}, {"findings", 4}}));
  // The pipeline of the README.
  const testing::Run jq = testing::RunShell(
      board.Dir(), "BRIX --check --json | jq -r 'select(.kind == \"stray-list\") | .file'");
  // With -r, jq prints the decoded string, so the escaped control comes out as its raw bytes again
  // and the name matches the one on disk.
  EXPECT_EQ(jq.out, "E\xC2\x9B.NET\nOLD.NET\n");
}

TEST(JsonLinesTest, CheckOfACleanBoardAndOfNoBoard) {
  TempBoard board;
  // The directory is still empty here. Status 3 with no standard output sets this case apart from
  // a board with no findings, which gives status 0 and a summary line.
  const testing::Run noBoard = testing::RunShell(board.Dir(), "BRIX --check --json");
  EXPECT_EQ(noBoard.status, 3);
  EXPECT_EQ(noBoard.out, "");
  EXPECT_NE(noBoard.err, "");
  fixture::Write(board);
  auto bases = fixture::Bases();
  // Record 6 shares its long name with record 1 in the fixture; renaming it removes the twin
  // finding, the one thing that would keep the count from being 0.
  bases[5].SetText(BaseField::LongName, "Twin");
  board.Write("database.cfg", testing::RecordBytes(bases));
  const testing::Run clean = testing::RunShell(board.Dir(), "BRIX --check --json");
  EXPECT_EQ(clean.status, 0) << clean.out;
  // Compared as raw text, which also pins the order of the keys and the absence of spaces, neither
  // of which a parsed comparison would notice.
  EXPECT_EQ(clean.out, "{\"summary\":\"0 findings\",\"findings\":0}\n");
}

TEST(JsonLinesTest, ApplyGivesEachChangeWithNumbersAsNumbersAndTextsAsStrings) {
  // In a raw literal the \n between A and B stays a JSON escape, so the program receives a single
  // line feed there. Record 2 is put before record 1, and readSL before longName, to differ from
  // the order expected in the output.
  const std::string input = R"({"bases": [
      {"record": 2, "readSL": 25, "longName": "New Uploads", "networks": "A\nB"},
      {"record": 1, "fileName": "CHAT"}]})";
  // Changes come in record order, the list of a base before its fields. Renaming GENERAL to CHAT
  // gives a networks change too: "before" is null and "copiedFrom" names the list the text came
  // from. The line feed of the input appears as a carriage return and line feed in "after".
  const json changes[] = {
      {{"record", 1},
       {"name", "General Chat"},
       {"field", "networks"},
       {"before", nullptr},
       {"after", "FIDONET 1:234/5\r\nWWIVNET @1234"},
       {"copiedFrom", "GENERAL.NET"}},
      {{"record", 1},
       {"name", "General Chat"},
       {"field", "fileName"},
       {"before", "GENERAL"},
       {"after", "CHAT"}},
      {{"record", 2},
       {"name", "Uploads"},
       {"field", "networks"},
       {"before", "OLD1\r\nOLD2"},
       {"after", "A\r\nB"}},
      {{"record", 2},
       {"name", "Uploads"},
       {"field", "longName"},
       {"before", "Uploads"},
       {"after", "New Uploads"}},
      {{"record", 2}, {"name", "Uploads"}, {"field", "readSL"}, {"before", 20}, {"after", 25}},
  };
  TempBoard board;
  fixture::Write(board);
  const testing::BoardState before = testing::StateOf(board.Dir());
  // The dry run must go first: both runs share one board, and after the real one the same input
  // would find nothing left to change. Both have to list the same changes and differ only in the
  // summary object.
  for (const bool dryRun : {true, false}) {
    const testing::Run run = testing::RunShell(
        board.Dir(), std::string("BRIX --json --apply -") + (dryRun ? " --dry-run" : ""), input);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<json> objects = Objects(run.out);
    ASSERT_EQ(objects.size(), std::size(changes) + 1) << run.out;
    for (std::size_t i = 0; i < std::size(changes); ++i) {
      EXPECT_EQ(objects[i], changes[i]) << dryRun << " " << i;
    }
    const std::string summary =
        dryRun ? "dry run: 2 bases would change, 2 network lists would be written; nothing was "
                 "written"
               : "2 bases changed, 2 network lists written";
    EXPECT_EQ(objects.back(),
              json({{"summary", summary}, {"bases", 2}, {"lists", 2}, {"dryRun", dryRun}}));
    if (dryRun) {
      EXPECT_EQ(testing::StateOf(board.Dir()), before);
    }
  }
  EXPECT_EQ(board.Read("NETS/CHAT.NET"), fixture::kGeneralList);
  // The same input once more finds each value already in place, so only the summary is printed.
  // The options stand in the other order than in the loop above, and the raw comparison pins the
  // key order.
  const testing::Run again = testing::RunShell(board.Dir(), "BRIX --apply - --json", input);
  EXPECT_EQ(again.out, "{\"summary\":\"no change\",\"bases\":0,\"lists\":0,\"dryRun\":false}\n");
}

TEST(JsonLinesTest, ApplyErrorsAndWarningsStayTextOnStandardErrorWithTheirStatuses) {
  struct Case {
    const char* what;
    std::string input;
    int status;
    std::string err;
    std::size_t objects;  // lines on standard output
  };
  // The two invalid inputs print no object at all, not even a summary. The unknown group is only a
  // warning: status 0 and two objects, the change and the summary. The parser's own words are part
  // of the second message, so a change in the JSON library's wording would show up here.
  const Case cases[] = {
      {"an invalid input", R"({"bases": [{"record": 1, "readSL": "x"}]})", 4,
       "brixdbm: record 1 (General Chat): readSL: \"x\" is not a number\n"
       "brixdbm: the input is invalid; nothing was written\n",
       0},
      {"not JSON", "{", 4,
       "brixdbm: input: not JSON: parse error at line 1, column 2: syntax error while parsing "
       "object key - unexpected end of input; expected string literal\n"
       "brixdbm: the input is invalid; nothing was written\n",
       0},
      {"a group no group has", R"({"bases": [{"record": 1, "group": "Z"}]})", 0,
       "brixdbm: record 1 (General Chat): group Z matches no group: it will be listed in no "
       "group\n",
       2},
  };
  // A new board for each case, since the last one really writes its change.
  for (const Case& c : cases) {
    TempBoard board;
    fixture::Write(board);
    const testing::Run run = testing::RunShell(board.Dir(), "BRIX --apply - --json", c.input);
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    EXPECT_EQ(Objects(run.out).size(), c.objects) << c.what << "\n" << run.out;
  }
  TempBoard board;
  fixture::Write(board);
  const testing::Run usage = testing::RunShell(board.Dir(), "BRIX --dump --json");
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.out, "");
  EXPECT_EQ(Lines(usage.err).front(), "brixdbm: --json goes with --check, --apply or --history");
}

// Fields named in neither list take the values FullBase gives them, which is why the history below
// shows "General Chat" and a readSL of 10 that no call here sets. With an empty `after` the two
// images are equal. The image carries no list until the caller sets one.
journal::BaseImage Image(std::int32_t record, const std::vector<testing::FieldValue>& before,
                         const std::vector<testing::FieldValue>& after) {
  std::vector<testing::FieldValue> changed = before;
  changed.insert(changed.end(), after.begin(), after.end());
  return journal::BaseImage{record, testing::FullBase(before), testing::FullBase(changed),
                            std::nullopt};
}

TEST(JsonLinesTest, HistoryGivesEachChangeWithItsEntry) {
  TempBoard board;
  testing::CopyDemoBoard(board.Dir());
  {
    // The enclosing block destroys the journal and its directory object before the program is run
    // on the same board. If the directory could not be made, std::get throws and the test fails at
    // once.
    auto made = fileio::OwnDirectory::Make();
    journal::Journal journal = journal::Journal::Open(std::get<fileio::OwnDirectory>(made));
    journal::BaseImage listed = Image(4, {{BaseField::LongName, "Fido"}}, {});
    // The record images of this base are equal, so its only change is the list: no old bytes,
    // which the output shows as null, and new bytes whose final line end is dropped there.
    listed.list = journal::ListImage{"NETS\\FIDO.NET", "", std::nullopt, "1:2/3\r\n"};
    journal::BaseImage reserved = Image(5, {}, {});
    // Changes one byte that belongs to no named field. The output shows the whole run around it in
    // hex, bytes 83 to 86: f3f4f5f6 becomes f300f5f6, with offset 84 as the second pair.
    reserved.after.Raw()[84] = 0;
    journal::JournalEntry apply{0,
                                "2026-12-24T09:14:03Z",
                                "sysop",
                                "",
                                "node\xC2\x9B",
                                "apply",
                                {Image(1, {}, {{BaseField::ReadSL, 20}}), listed}};
    // Both entries are built with sequence 0, yet the output numbers them 1 and 2 in the order
    // they are begun. Mark reads the entry's sequence, so it has to come after Begin.
    journal.Begin(apply);
    journal.Mark(apply.sequence, journal::EntryState::Done);
    journal::JournalEntry window{0,        "2026-12-24T09:15:00Z",      "root", "alice", "node2",
                                 "window", {reserved, Image(6, {}, {})}};
    journal.Begin(window);  // never marked done
  }
  const testing::Run run = testing::RunShell(board.Dir(), "BRIX --history --json");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.find("\xC2\x9B"), std::string::npos);
  const json first = {{"seq", 1},        {"time", "2026-12-24T09:14:03Z"},
                      {"user", "sysop"}, {"host", "node\xC2\x9B"},
                      {"mode", "apply"}, {"state", "done"}};
  // The "sudo" key is there only because this entry names alice; the first entry has an empty
  // string in that place, and its objects must not have the key.
  json second = {
      {"seq", 2},         {"time", "2026-12-24T09:15:00Z"}, {"user", "root"}, {"host", "node2"},
      {"mode", "window"}, {"state", "never done"},          {"sudo", "alice"}};
  // Takes the head by value, so `first` and `second` stay as they are and each can serve for
  // several changes.
  const auto with = [](json head, const json& change) {
    head.update(change);
    return head;
  };
  // An entry gives one object for each change, with the entry's own keys repeated in it. Record 6
  // has equal images and still gets an object, with null for field, before and after, so a base in
  // the journal is not dropped silently.
  const json expected[] = {
      with(first, {{"record", 1},
                   {"name", "General Chat"},
                   {"field", "readSL"},
                   {"before", 10},
                   {"after", 20}}),
      with(first, {{"record", 4},
                   {"name", "Fido"},
                   {"field", "networks"},
                   {"before", nullptr},
                   {"after", "1:2/3"}}),
      with(second, {{"record", 5},
                    {"name", "General Chat"},
                    {"field", "bytes 83 to 86"},
                    {"before", "f3f4f5f6"},
                    {"after", "f300f5f6"}}),
      with(second, {{"record", 6},
                    {"name", "General Chat"},
                    {"field", nullptr},
                    {"before", nullptr},
                    {"after", nullptr}}),
      {{"summary", "2 journal entries"}, {"entries", 2}},
  };
  const std::vector<json> objects = Objects(run.out);
  // The expected array includes the summary here, so the sizes are compared without the extra one
  // used in the tests above.
  ASSERT_EQ(objects.size(), std::size(expected)) << run.out;
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(objects[i], expected[i]) << i;
  // Without a journal: the summary alone.
  TempBoard empty;
  testing::CopyDemoBoard(empty.Dir());
  EXPECT_EQ(testing::RunShell(empty.Dir(), "BRIX --history --json").out,
            "{\"summary\":\"0 journal entries\",\"entries\":0}\n");
}

}  // namespace
}  // namespace brix::batch
