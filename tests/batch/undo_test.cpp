// --undo through the real binary on a copy of the demo board: what it puts back, what it keeps,
// what refuses it, and every byte of the board checked.

#include "batch/undo.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "batch/batch_support.hpp"
#include "journal/journal.hpp"
#include "records/board_directory.hpp"
#include "test_support/board_records.hpp"
#include "test_support/temp_board.hpp"

namespace brix::batch {
namespace {

using records::BaseField;

// Records are 131 bytes each and numbered from 1, so record 7 starts at byte 6 * 131 = 786. An n
// of 0 wraps to a huge offset, and substr then throws instead of returning wrong bytes.
std::string RecordOf(const std::filesystem::path& board, int n) {
  return testing::Slurp(board / "database.cfg").substr(static_cast<std::size_t>(n - 1) * 131, 131);
}

// Builds an expected record by changing one field of a real one, so a test can compare all 131
// bytes and also notice a change to a field it does not name.
std::string WithNumber(const std::string& record, BaseField field, long value) {
  return testing::Changed(record,
                          [&](records::MessageBaseRecord& r) { r.SetNumber(field, value); });
}

// Each apply that succeeds adds one journal entry. The tests rely on this for their numbers: on a
// fresh copy the first Apply is entry 1 and the second is entry 2.
testing::Run Apply(const std::filesystem::path& board, const std::string& json) {
  return testing::RunShell(board, "BRIX --apply -", json);
}

// A scratch copy of the demo board, with the bytes of record 1 as they came.
struct DemoBoard {
  // The copy has to come first, as record1 is read from the copied database.cfg.
  DemoBoard() {
    testing::CopyDemoBoard(board.Dir());
    record1 = RecordOf(board.Dir(), 1);
  }
  testing::Run Run(const std::string& args) const {
    return testing::RunShell(board.Dir(), "BRIX " + args);
  }
  testing::TempBoard board;
  std::string record1;
};

// Entries 1 and 2 are the two applies, and the first undo becomes entry 3, which is the number
// undone further down.
TEST(UndoTest, PutsBackOnlyTheFieldsItChangedAndCanItselfBeUndone) {
  const DemoBoard demo;
  const std::filesystem::path& dir = demo.board.Dir();
  ASSERT_EQ(Apply(dir, R"({"bases": [{"record": 1, "readSL": 20}]})").status, 0);
  // Changes a second field of the same record. An undo that wrote back the whole earlier record
  // would lose this 99; one that works field by field keeps it.
  ASSERT_EQ(Apply(dir, R"({"bases": [{"record": 1, "writeSL": 99}]})").status, 0);
  const testing::BoardState applied = testing::StateOf(dir);

  const testing::Run undo = demo.Run("--undo 1");
  EXPECT_EQ(undo.out,
            "record 1 (General Chat): readSL 20 -> 10\n"
            "1 base changed, 0 network lists written\n");
  EXPECT_EQ(undo.err, "");
  EXPECT_EQ(undo.status, 0);
  // The later change to another field of the record stays; every other byte is as it was.
  EXPECT_EQ(RecordOf(dir, 1), WithNumber(demo.record1, BaseField::WriteSL, 99));
  // database.cfg is taken out of both maps because record 1 has to differ. The rest of that file,
  // from byte 131 on, is compared separately, and `applied` itself stays whole for the later
  // checks.
  testing::BoardState expected = applied;
  expected.erase("database.cfg");
  testing::BoardState now = testing::StateOf(dir);
  EXPECT_EQ(testing::Slurp(dir / "database.cfg").substr(131),
            applied.at("database.cfg").bytes.substr(131));
  now.erase("database.cfg");
  EXPECT_EQ(now, expected);

  // The undo is an entry of its own, and undoing it brings entry 1's value back.
  const testing::Run again = demo.Run("--undo 3");
  EXPECT_EQ(again.out,
            "record 1 (General Chat): readSL 10 -> 20\n"
            "1 base changed, 0 network lists written\n");
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(testing::Slurp(dir / "database.cfg"), applied.at("database.cfg").bytes);
  const testing::Run history = demo.Run("--history");
  EXPECT_EQ(history.status, 0);
  const std::string lines = history.out;
  EXPECT_NE(lines.find(" undo 1 record 1 (General Chat): readSL 20 -> 10\n"), std::string::npos)
      << lines;
  EXPECT_NE(lines.find(" undo 3 record 1 (General Chat): readSL 10 -> 20\n"), std::string::npos)
      << lines;
}

// A field can be restored only while it still holds what the entry wrote. One conflict stops the
// whole undo, including the parts that could have been put back.
TEST(UndoTest, RefusedWholeWhenAFieldItWouldRestoreChangedSince) {
  const DemoBoard demo;
  const std::filesystem::path& dir = demo.board.Dir();
  // Entry 1 writes two bases and a list. Entry 2 then changes both numbers but not the list, which
  // leaves one part of entry 1 that could still be restored.
  ASSERT_EQ(Apply(dir, R"({"bases": [{"record": 1, "readSL": 20, "networks": "X 1"},
                                     {"record": 3, "writeSL": 7}]})")
                .status,
            0);
  ASSERT_EQ(
      Apply(dir, R"({"bases": [{"record": 1, "readSL": 30}, {"record": 3, "writeSL": 8}]})").status,
      0);
  const testing::BoardState before = testing::StateOf(dir);
  // The journal is compared on its own: an undo that succeeds adds an entry to it and still leaves
  // StateOf equal, so StateOf would not show a stray entry.
  const std::string journal = testing::Slurp(dir / ".brixdbm/journal");
  const testing::Run undo = demo.Run("--undo 1");
  EXPECT_EQ(undo.out, "");
  // Every conflict is reported, not just the first, and the line that refuses the undo comes last.
  EXPECT_EQ(undo.err,
            "brixdbm: record 1 (General Chat): readSL is 30, not the 20 that entry 1 wrote\n"
            "brixdbm: record 3 (Uploads): writeSL is 8, not the 7 that entry 1 wrote\n"
            "brixdbm: undo refused: a base it would restore changed since; nothing was written\n");
  EXPECT_EQ(undo.status, 6);
  EXPECT_EQ(testing::StateOf(dir), before);  // the list of record 1 included, which still holds
  EXPECT_EQ(testing::Slurp(dir / ".brixdbm/journal"), journal);

  // A list changed by another program refuses it as well.
  std::ofstream(dir / "NETS/GENERAL.NET", std::ios::binary) << "Y 2\r\n";
  // Entry 2 never wrote the list, so the foreign change does not stop its undo. Being a dry run,
  // it also leaves readSL at 30 and the conflicts of entry 1 in place for the next check.
  const testing::Run list = demo.Run("--undo 2 --dry-run");
  EXPECT_EQ(list.out,
            "record 1 (General Chat): readSL 30 -> 20\n"
            "record 3 (Uploads): writeSL 8 -> 7\n"
            "dry run: 2 bases would change, 0 network lists would be written; nothing was "
            "written\n");
  // The conflicts over readSL and writeSL still stand, so the line about the list is searched for
  // instead of comparing the whole output.
  const testing::Run first = demo.Run("--undo 1");
  EXPECT_NE(first.err.find("brixdbm: record 1 (General Chat): networks (NETS\\GENERAL.NET) changed "
                           "since entry 1 wrote them\n"),
            std::string::npos)
      << first.err;
  EXPECT_EQ(first.status, 6);
}

TEST(UndoTest, AListGetsItsOldBytesBackAndAListTheEntryMadeIsLeftInPlace) {
  const DemoBoard demo;
  const std::filesystem::path& dir = demo.board.Dir();
  // Bytes no list the program writes would have: line ends of LF alone, no break at the end.
  const std::string oldList = "FIDONET 1:234/5\nWWIVNET @1234";
  std::ofstream(dir / "NETS/GENERAL.NET", std::ios::binary) << oldList;
  // Record 1 already has a list, which is replaced; record 7 has none, so the entry makes one.
  // Undo treats the two differently.
  ASSERT_EQ(Apply(dir, R"({"bases": [{"record": 1, "networks": "NEW 1"},
                                     {"record": 7, "networks": "MADE 2", "readSL": 5}]})")
                .status,
            0);
  // Lists the program writes end their lines in CR LF, so the old bytes of GENERAL.NET can only
  // come back from a stored copy, not from writing its networks out again.
  ASSERT_EQ(testing::Slurp(dir / "NETS/LOCAL.NET"), "MADE 2\r\n");

  // Here the flag stands between --undo and its number; the other tests put it after the number.
  const testing::Run dry = demo.Run("--undo --dry-run 1");
  // Record 7 counts as a changed base because of readSL, but its list does not count as written,
  // hence 2 bases and 1 list.
  EXPECT_EQ(dry.out,
            "record 7 (Local Echo): NETS\\LOCAL.NET was made by entry 1; it is left in place, as "
            "list files are never deleted\n"
            "record 1 (General Chat): networks rewritten\n"
            "record 7 (Local Echo): readSL 5 -> 10\n"
            "dry run: 2 bases would change, 1 network list would be written; nothing was "
            "written\n");
  EXPECT_EQ(dry.status, 0);
  const testing::Run undo = demo.Run("--undo 1");
  EXPECT_EQ(undo.out,
            "record 7 (Local Echo): NETS\\LOCAL.NET was made by entry 1; it is left in place, as "
            "list files are never deleted\n"
            "record 1 (General Chat): networks rewritten\n"
            "record 7 (Local Echo): readSL 5 -> 10\n"
            "2 bases changed, 1 network list written\n");
  EXPECT_EQ(undo.status, 0);
  EXPECT_EQ(testing::Slurp(dir / "NETS/GENERAL.NET"), oldList);
  EXPECT_EQ(testing::Slurp(dir / "NETS/LOCAL.NET"), "MADE 2\r\n");
  // The record returns to the bytes of the demo board even though the list file made for it
  // remains.
  EXPECT_EQ(RecordOf(dir, 7),
            testing::Slurp(std::filesystem::path(BRIX_SOURCE_DIR) / "examples/board/database.cfg")
                .substr(6 * 131, 131));
}

TEST(UndoTest, ADryRunWritesNothingAndAnEditorStopsOnlyTheRealRun) {
  const DemoBoard demo;
  const std::filesystem::path& dir = demo.board.Dir();
  ASSERT_EQ(Apply(dir, R"({"bases": [{"record": 1, "readSL": 20}]})").status, 0);
  const testing::BoardState before = testing::StateOf(dir);
  const std::string journal = testing::Slurp(dir / ".brixdbm/journal");
  // The test process plays the editor. The claim is kept in a variable so that it is still held
  // during both runs below.
  auto editor = records::ClaimBoard();
  ASSERT_TRUE(std::holds_alternative<records::ClaimedBoard>(editor));

  const testing::Run dry = demo.Run("--undo 1 --dry-run");
  EXPECT_EQ(
      dry.out,
      "record 1 (General Chat): readSL 20 -> 10\n"
      "dry run: 1 base would change, 0 network lists would be written; nothing was written\n");
  EXPECT_EQ(dry.status, 0);
  const testing::Run held = demo.Run("--undo 1");
  EXPECT_EQ(held.out, "");
  // Only the fixed part of the message is matched, as the process differs from run to run.
  EXPECT_NE(held.err.find("already open in brixdbm process"), std::string::npos) << held.err;
  EXPECT_EQ(held.status, 3);
  // One comparison after both runs covers the dry run and the refused one alike.
  EXPECT_EQ(testing::StateOf(dir), before);
  EXPECT_EQ(testing::Slurp(dir / ".brixdbm/journal"), journal);
}

// An entry that cannot be undone is a usage error, whatever the board holds.
TEST(UndoTest, AnEntryTheJournalDoesNotHoldOrThatDidNotStandIsAUsageError) {
  const DemoBoard demo;
  const std::filesystem::path& dir = demo.board.Dir();
  // Has to run before the first Apply, since an empty journal gets a message of its own.
  EXPECT_EQ(demo.Run("--undo 1").err,
            "brixdbm: --undo 1: the journal holds no entry; there is nothing to undo\n");
  ASSERT_EQ(Apply(dir, R"({"bases": [{"record": 1, "readSL": 20}]})").status, 0);
  {  // an entry rolled back, then one left unfinished, as a killed run leaves it
    // The inner block ends the life of the journal and its directory before the program is run on
    // the same files. If the directory cannot be made, std::get throws and the test fails here.
    auto made = fileio::OwnDirectory::Make();
    journal::Journal journal = journal::Journal::Open(std::get<fileio::OwnDirectory>(made));
    // The order fixes the numbers: the entry marked as rolled back is 2, the one left unfinished
    // is 3.
    for (const bool finished : {true, false}) {
      records::MessageBaseRecord record;
      const std::string bytes = RecordOf(dir, 2);
      std::copy(bytes.begin(), bytes.end(), record.Raw().begin());
      // The images before and after are the same record, so rolling this entry back leaves the
      // board's bytes as they were, and the StateOf check below holds for the real runs too. Begin
      // replaces the sequence of 0, which Mark then uses.
      journal::JournalEntry entry{0,
                                  "2026-12-24T09:14:03Z",
                                  "sysop",
                                  "",
                                  "node2",
                                  "apply",
                                  {journal::BaseImage{2, record, record, std::nullopt}}};
      journal.Begin(entry);
      if (finished) journal.Mark(entry.sequence, journal::EntryState::RolledBack);
    }
  }
  struct Case {
    const char* args;
    std::string err;
  };
  const std::string unknown =
      "brixdbm: --undo 4: the journal holds no entry 4; it holds entries 1 to 3\n";
  // The order matters: the first real run rolls entry 3 back, after which it no longer counts as
  // never done. The dry runs therefore come first.
  const Case cases[] = {
      // A dry run only reads: the unfinished entry stands as it was left.
      {"--undo 3 --dry-run",
       "brixdbm: --undo 3: entry 3 was never done; nothing of it stands to undo\n"},
      {"--undo 4 --dry-run", unknown},
      // The real run undoes it first, as every writing run does.
      {"--undo 3",
       "brixdbm: An interrupted apply of Sysop Corner (record 2) from 2026-12-24 09:14 was "
       "undone\n"
       "brixdbm: --undo 3: entry 3 was rolled back; nothing of it stands to undo\n"},
      {"--undo 2", "brixdbm: --undo 2: entry 2 was rolled back; nothing of it stands to undo\n"},
      {"--undo 4", unknown},
  };
  for (const Case& c : cases) {
    const testing::BoardState before = testing::StateOf(dir);
    // The message shows the entry's time in local time, so TZ=UTC is needed for 09:14:03Z to read
    // 09:14. DemoBoard::Run cannot put a variable before the command.
    const testing::Run run = testing::RunShell(dir, std::string("TZ=UTC BRIX ") + c.args);
    EXPECT_EQ(run.err, c.err) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_EQ(testing::StateOf(dir), before) << c.args;
  }
}

}  // namespace
}  // namespace brix::batch
