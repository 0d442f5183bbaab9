// Undoing an unfinished entry on real files: what still holds the entry's bytes gets its old
// bytes back, what another program changed and a list the entry made are left and named, and
// the temporary file the entry named goes.

#include "journal/recovery.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "test_support/fixture_board.hpp"
#include "test_support/temp_board.hpp"

namespace brix::journal {
namespace {

namespace fixture = testing::fixture;

std::string Plain(std::string_view text) { return std::string(text); }

struct Scene {
  const char* what;
  std::string listName;                      // the list the entry wrote
  std::optional<std::string> listBefore;     // its bytes before the entry
  std::optional<std::string> listNow;        // on disk when recovery runs; nothing: missing
  std::optional<std::string> listAfterward;  // expected after recovery
  const char* line;                          // the second line, or nothing
};

TEST(Recovery, ListsAreRestoredLeftOrNamedAndTheTemporaryFileGoes) {
  const Scene scenes[] = {
      {"written, existed before", "NETS\\GENERAL.NET", fixture::kGeneralList, "NEW\r\n",
       fixture::kGeneralList, nullptr},
      {"made by the entry", "NETS\\NEW.NET", std::nullopt, "NEW\r\n", "NEW\r\n",
       "NETS\\NEW.NET was made by the interrupted save; it was left in place"},
      {"changed since", "NETS\\GENERAL.NET", fixture::kGeneralList, "OTHER\r\n", "OTHER\r\n",
       "NETS\\GENERAL.NET was changed by another program since; it was left as it is"},
      {"never written", "NETS\\GENERAL.NET", fixture::kGeneralList, fixture::kGeneralList,
       fixture::kGeneralList, nullptr},
  };
  for (const Scene& s : scenes) {
    testing::TempBoard board;
    fixture::Write(board);
    const std::string file = "NETS/" + s.listName.substr(5);
    if (s.listNow) board.Write(file, *s.listNow);
    board.Write("NETS/.brix-new-AbC123", "half a list");
    board.Write("NETS/.brix-new-other", "not of our naming");
    auto made = fileio::OwnDirectory::Make(".");
    const fileio::OwnDirectory& directory = std::get<fileio::OwnDirectory>(made);
    JournalEntry entry{0, "2026-12-24T09:14:03Z", "root", "", "node2", "window", {}};
    const records::MessageBaseRecord general = fixture::Bases()[0];
    entry.bases.push_back(BaseImage{
        1, general, general, ListImage{s.listName, ".brix-new-AbC123", s.listBefore, "NEW\r\n"}});
    {
      Journal journal = Journal::Open(directory);
      journal.Begin(entry);
    }
    Journal journal = Journal::Open(directory);
    const std::optional<Recovery> recovery = RecoverUnfinished(journal);
    ASSERT_TRUE(recovery.has_value()) << s.what;
    const std::vector<std::string> lines = RecoveryLines(*recovery, Plain);
    EXPECT_EQ(lines[0],
              "An interrupted save of General Chat (record 1) from 2026-12-24 09:14 was undone")
        << s.what;
    EXPECT_EQ(lines.size(), s.line ? 2u : 1u) << s.what;
    if (s.line && lines.size() > 1) {
      EXPECT_EQ(lines[1], s.line) << s.what;
    }
    EXPECT_EQ(board.Read(file), *s.listAfterward) << s.what;
    EXPECT_FALSE(board.Exists("NETS/.brix-new-AbC123")) << s.what;
    EXPECT_TRUE(board.Exists("NETS/.brix-new-other")) << s.what;
    EXPECT_EQ(journal.Last()->state, EntryState::RolledBack) << s.what;
    EXPECT_FALSE(RecoverUnfinished(journal).has_value()) << s.what;
  }
}

// Read SL and the long name of record 1 half written: each byte is the old or the new one.
TEST(Recovery, ATornRecordGetsItsOldBytesAndAChangedOneIsNamed) {
  testing::TempBoard board;
  fixture::Write(board);
  const std::string bases = board.Read("database.cfg");
  records::MessageBaseRecord before = fixture::Bases()[0];
  records::MessageBaseRecord after = before;
  after.SetText(records::BaseField::LongName, "Talk");
  after.SetNumber(records::BaseField::ReadSL, 99);
  std::string torn = bases;
  torn.replace(40, 2, "Ta");  // the long name's first bytes only
  for (const bool changedSince : {false, true}) {
    std::string now = torn;
    if (changedSince) now[120] = '!';
    board.Write("database.cfg", now);
    auto made = fileio::OwnDirectory::Make(".");
    const fileio::OwnDirectory& directory = std::get<fileio::OwnDirectory>(made);
    JournalEntry entry{0, "2026-12-24T09:14:03Z", "root", "", "node2", "apply", {}};
    entry.bases.push_back(BaseImage{1, before, after, std::nullopt});
    Journal journal = Journal::Open(directory);
    journal.Begin(entry);
    const std::vector<std::string> lines = RecoveryLines(*RecoverUnfinished(journal), Plain);
    EXPECT_EQ(lines[0].rfind("An interrupted apply of General Chat (record 1)", 0), 0u);
    if (changedSince) {
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_EQ(lines[1],
                "Record 1 (General Chat) was changed by another program since; it was left as it "
                "is");
      EXPECT_EQ(board.Read("database.cfg"), now);
    } else {
      EXPECT_EQ(lines.size(), 1u);
      EXPECT_EQ(board.Read("database.cfg"), bases);
    }
  }
}

// A list whose directory cannot be reached now (a drive not mapped this time): the entry stays
// for the next start, which tries again.
TEST(Recovery, AFileThatCannotBeReachedKeepsTheEntryForTheNextStart) {
  testing::TempBoard board;
  fixture::Write(board);
  auto made = fileio::OwnDirectory::Make(".");
  const fileio::OwnDirectory& directory = std::get<fileio::OwnDirectory>(made);
  const records::MessageBaseRecord general = fixture::Bases()[0];
  JournalEntry entry{0, "2026-12-24T09:14:03Z", "root", "", "node2", "window", {}};
  entry.bases.push_back(BaseImage{
      1, general, general, ListImage{"GONE\\GENERAL.NET", "", std::string("OLD\r\n"), "NEW\r\n"}});
  Journal journal = Journal::Open(directory);
  journal.Begin(entry);
  const std::vector<std::string> lines = RecoveryLines(*RecoverUnfinished(journal), Plain);
  EXPECT_EQ(lines.front(),
            "An interrupted save of General Chat (record 1) from 2026-12-24 09:14 could not be "
            "undone whole");
  EXPECT_EQ(lines.back(), "The journal keeps the save; the next start tries again");
  EXPECT_EQ(journal.Last()->state, EntryState::Open);
  EXPECT_TRUE(RecoverUnfinished(journal).has_value());
}

// The sentence says what the interrupted run was: a save in the window, an apply, an undo.
TEST(Recovery, TheFirstLineNamesTheRunThatWasInterrupted) {
  const std::pair<const char*, const char*> cases[] = {
      {"window", "save"}, {"apply", "apply"}, {"undo 17", "undo"}};
  for (const auto& [mode, run] : cases) {
    const Recovery recovery{"2026-12-24T09:14:03Z", mode, {UndoneBase{1, "General Chat"}}};
    EXPECT_EQ(RecoveryLines(recovery, Plain).front(),
              std::string("An interrupted ") + run +
                  " of General Chat (record 1) from 2026-12-24 09:14 was undone")
        << mode;
  }
}

}  // namespace
}  // namespace brix::journal
