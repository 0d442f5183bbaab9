// --history: the journal's entries as lines, and the binary that prints them without touching
// a file of the board or of its own.

#include "batch/history.hpp"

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
using testing::FieldValue;
using testing::FullBase;

// The changes are appended to the earlier values, and the later value of a field wins: ReadSL 20
// followed by ReadSL 10 gives an after image of 10. Fields not named are equal in both images, so
// they yield no difference. The list image is left unset, and a test that needs one adds it.
journal::BaseImage Image(std::int32_t record, const std::vector<FieldValue>& before,
                         const std::vector<FieldValue>& after) {
  std::vector<FieldValue> changed = before;
  changed.insert(changed.end(), after.begin(), after.end());
  return journal::BaseImage{record, FullBase(before), FullBase(changed), std::nullopt};
}

journal::JournalEntry Entry(std::uint64_t sequence, std::string mode,
                            std::vector<journal::BaseImage> bases) {
  return journal::JournalEntry{sequence, "2026-12-24T09:14:03Z", "sysop",         "",
                               "node2",  std::move(mode),        std::move(bases)};
}

TEST(HistoryTest, ALinePerBaseSaysWhenWhoHowAndWhatChanged) {
  // Both record images are equal here, so the list is the only change, and the line says just that
  // the networks were rewritten.
  journal::BaseImage withList = Image(4, {{BaseField::LongName, "Fido Net"}}, {});
  withList.list = journal::ListImage{"NETS\\FIDO.NET", "", "1:2/3\r\n", "1:2/3\r\n1:2/4\r\n"};
  // The changed byte belongs to no named field, so it is reported in hex with the bytes around it:
  // in bytes 83 to 86, f3f4f5f6, the second one is byte 84 and turns from f4 to 00.
  journal::BaseImage reserved = Image(5, {}, {});
  reserved.after.Raw()[84] = 0;  // a byte of the board software's own
  journal::JournalEntry sudo = Entry(3, "window", {Image(2, {}, {{BaseField::WriteSL, 30}})});
  sudo.user = "root";
  sudo.sudoUser = "alice";
  journal::JournalEntry hostile = Entry(4, "apply\x1b[2J", {Image(1, {}, {})});
  hostile.host = "node\x07";
  struct Case {
    const char* what;
    journal::ReadEntry read;
    std::vector<std::string> lines;
  };
  // The name in parentheses comes from the before image, so a base renamed to "Chat" still appears
  // as General Chat. Changes follow a fixed field order and not the order given: longName comes
  // before readSL although ReadSL is set first. Done and DoneNotConfirmed add no mark to the line,
  // while Open and RolledBack do.
  const Case cases[] = {
      {"two bases of one apply, the list first",
       {Entry(17, "apply",
              {Image(1, {}, {{BaseField::ReadSL, 20}, {BaseField::LongName, "Chat"}}), withList}),
        journal::EntryState::Done, ""},
       {"17 2026-12-24T09:14:03Z sysop@node2 apply record 1 (General Chat): "
        "longName \"General Chat\" -> \"Chat\"; readSL 10 -> 20",
        "17 2026-12-24T09:14:03Z sysop@node2 apply record 4 (Fido Net): networks rewritten"}},
      {"an undo, rolled back",
       {Entry(18, "undo 17", {Image(1, {{BaseField::ReadSL, 20}}, {{BaseField::ReadSL, 10}})}),
        journal::EntryState::RolledBack, ""},
       {"18 2026-12-24T09:14:03Z sysop@node2 undo 17 [rolled back] record 1 (General Chat): "
        "readSL 20 -> 10"}},
      {"never done, through sudo",
       {sudo, journal::EntryState::Open, ""},
       {"3 2026-12-24T09:14:03Z root@node2 (sudo alice) window [never done] "
        "record 2 (General Chat): writeSL 20 -> 30"}},
      {"written but not confirmed is written",
       {Entry(5, "window", {reserved}), journal::EntryState::DoneNotConfirmed, "x"},
       {"5 2026-12-24T09:14:03Z sysop@node2 window record 5 (General Chat): "
        "bytes 83 to 86 f3f4f5f6 -> f300f5f6"}},
      {"texts of the journal's own escaped, nothing written",
       {hostile, journal::EntryState::Done, ""},
       {"4 2026-12-24T09:14:03Z sysop@node\\x07 apply\\x1b[2J record 1 (General Chat): "
        "no change"}},
  };
  for (const Case& c : cases) EXPECT_EQ(HistoryLines(c.read), c.lines) << c.what;
}

// The journal of a board: entries 1 and 2 moved to journal.1 by rotation, 3 in journal.
void WriteJournal() {
  auto made = fileio::OwnDirectory::Make();
  // A reference into the variant, which therefore has to outlive the journal's use of it. If Make
  // returned an error instead, std::get throws and the test fails.
  const auto& directory = std::get<fileio::OwnDirectory>(made);
  journal::Journal journal = journal::Journal::Open(directory, {1, 1});
  // Each entry starts where the one before ended: 10 to 20, 20 to 30, 30 to 40.
  for (int readSL : {20, 30, 40}) {
    journal::JournalEntry entry = Entry(
        0, "apply", {Image(1, {{BaseField::ReadSL, readSL - 10}}, {{BaseField::ReadSL, readSL}})});
    // Begin puts the entry's number in place of the 0 given above, and Mark needs that number.
    journal.Begin(entry);
    // The second entry is left without a mark, which is what makes it print as never done.
    if (readSL != 30) journal.Mark(entry.sequence, journal::EntryState::Done);
  }
}

TEST(HistoryTest, TheBinaryPrintsBothGenerationsOldestFirstAndTouchesNothing) {
  testing::TempBoard board;
  testing::CopyDemoBoard(board.Dir());
  WriteJournal();
  // Without a rotated file the test would not show that two generations are read in order.
  ASSERT_TRUE(std::filesystem::exists(board.Dir() / ".brixdbm/journal.1"));
  // An editor holds the board meanwhile: reading the journal does not ask for the lock.
  auto editor = records::ClaimBoard();
  ASSERT_TRUE(std::holds_alternative<records::ClaimedBoard>(editor));
  // Records the bytes and the modification time of each file in .brixdbm, so that even a rewrite
  // with the same contents is noticed.
  const auto own = [&] {
    testing::BoardState state;
    for (const auto& entry : std::filesystem::directory_iterator(board.Dir() / ".brixdbm")) {
      struct stat info {};
      ::lstat(entry.path().c_str(), &info);
      state[entry.path().filename()] = {testing::Slurp(entry.path()), info.st_mtim};
    }
    return state;
  };
  // Both states are taken after the claim, so anything that claiming the board writes is already
  // in them.
  const testing::BoardState before = testing::StateOf(board.Dir());
  const testing::BoardState ownBefore = own();
  const testing::Run run = testing::RunShell(board.Dir(), "BRIX --history");
  EXPECT_EQ(run.out,
            "1 2026-12-24T09:14:03Z sysop@node2 apply record 1 (General Chat): readSL 10 -> 20\n"
            "2 2026-12-24T09:14:03Z sysop@node2 apply [never done] record 1 (General Chat): "
            "readSL 20 -> 30\n"
            "3 2026-12-24T09:14:03Z sysop@node2 apply record 1 (General Chat): readSL 30 -> 40\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(testing::StateOf(board.Dir()), before);
  EXPECT_EQ(own(), ownBefore);
}

TEST(HistoryTest, ABoardWithoutAJournalHasNoLinesAndNoDirectoryIsNoBoard) {
  testing::TempBoard board;
  // Run while the directory is still empty. The demo board is copied in afterwards, so the two
  // runs differ only by the board: status 3 without one, status 0 and no output with one that has
  // no journal.
  const testing::Run noBoard = testing::RunShell(board.Dir(), "BRIX --history");
  EXPECT_EQ(noBoard.status, 3);
  EXPECT_EQ(noBoard.out, "");
  testing::CopyDemoBoard(board.Dir());
  const testing::BoardState before = testing::StateOf(board.Dir());
  const testing::Run run = testing::RunShell(board.Dir(), "BRIX --history");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(testing::StateOf(board.Dir()), before);
  // Reading the history must not create the journal's directory on a board that never had one.
  EXPECT_FALSE(std::filesystem::exists(board.Dir() / ".brixdbm"));
}

}  // namespace
}  // namespace brix::batch
