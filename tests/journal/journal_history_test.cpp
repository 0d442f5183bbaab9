// Both generations of the journal read as one history, oldest first.

#include "journal/journal_history.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/journal_frames.hpp"
#include "test_support/temp_dir.hpp"

namespace brix::journal {
namespace {

// The frames of entries numbered `from` to `to`, each marked done.
std::string Entries(std::uint64_t from, std::uint64_t to) {
  std::string bytes;
  // Both ends are included, so Entries(4, 4) gives one entry and its mark.
  for (std::uint64_t n = from; n <= to; ++n) {
    JournalEntry entry;
    entry.sequence = n;
    entry.mode = "apply";
    // The base's record number repeats the sequence, so a lookup by sequence can be checked
    // against what the entry holds: entry 2 must carry record 2.
    entry.bases.push_back(BaseImage{static_cast<std::int32_t>(n), {}, {}, std::nullopt});
    // The mark names its entry by the same n and follows it; without one the entry would read back
    // as Open.
    bytes += Frame(EncodeEntry(entry)) + Frame(EncodeMark({n, EntryState::Done, ""}));
  }
  return bytes;
}

// Keeps order and repeats, so one comparison with a case's list catches a wrong order as well as
// an entry listed twice.
std::vector<std::uint64_t> Sequences(const std::vector<ReadEntry>& entries) {
  std::vector<std::uint64_t> found;
  for (const ReadEntry& read : entries) found.push_back(read.entry.sequence);
  return found;
}

TEST(JournalHistory, OlderGenerationFirstEachEntryOnce) {
  struct Case {
    const char* what;
    std::string older, newer;
    std::vector<std::uint64_t> sequences;
  };
  const Case cases[] = {
      {"no journal", "", "", {}},
      {"one generation", "", Entries(1, 3), {1, 2, 3}},
      {"rotated", Entries(1, 2), Entries(3, 4), {1, 2, 3, 4}},
      // A rotation interrupted between its two replacements: 1 and 2 are in both files.
      {"rotation cut short", Entries(1, 2), Entries(1, 4), {1, 2, 3, 4}},
      {"only the older one left", Entries(1, 2), "", {1, 2}},
  };
  for (const Case& c : cases) {
    const std::vector<ReadEntry> joined = JoinedEntries(c.older, c.newer);
    EXPECT_EQ(Sequences(joined), c.sequences) << c.what;
    // In the cut-short case entries 1 and 2 have a mark in each file and must still come out once,
    // as Done.
    for (const ReadEntry& read : joined) EXPECT_EQ(read.state, EntryState::Done) << c.what;
  }
  const std::vector<ReadEntry> joined = JoinedEntries(Entries(1, 2), Entries(3, 4));
  // Stops the test on null, because the next line dereferences the result.
  ASSERT_NE(FindEntry(joined, 2), nullptr);
  EXPECT_EQ(FindEntry(joined, 2)->entry.bases.at(0).record, 2);
  EXPECT_EQ(FindEntry(joined, 5), nullptr);
}

// What recovery would undo, read as the read-only view reads it: without making, locking or
// changing anything.
TEST(JournalHistory, AnUnfinishedLastEntryIsSeenWithoutAWrite) {
  JournalEntry open;
  open.sequence = 3;
  open.mode = "window";
  const std::string unfinished = Frame(EncodeEntry(open));
  struct Case {
    const char* what;
    std::string journal;
    bool ends;
  };
  // In the torn case the 9 bytes end inside the 12-byte frame header (magic, length, checksum), so
  // no second entry is read and entry 1, which is done, stays the last.
  const Case cases[] = {
      {"an empty journal", "", false},
      {"every entry done", Entries(1, 2), false},
      {"the last one never marked", Entries(1, 2) + unfinished, true},
      {"only the last counts",
       unfinished + Frame(EncodeMark({3, EntryState::RolledBack, ""})) + Entries(4, 4), false},
      {"a torn tail after a done entry", Entries(1, 1) + unfinished.substr(0, 9), false},
  };
  for (const Case& c : cases) {
    const test::TempDir board;
    board.Write(".brixdbm/journal", c.journal);
    const auto directory = fileio::OwnDirectory::OpenExisting(board.Path().string());
    ASSERT_TRUE(directory.has_value()) << c.what;
    EXPECT_EQ(EndsUnfinished(*directory), c.ends) << c.what;
    // Compares the bytes themselves, so even a torn tail has to stay on disk as it was.
    EXPECT_EQ(board.Read(".brixdbm/journal"), c.journal) << c.what;
  }
  const test::TempDir noJournal;
  noJournal.MakeDir(".brixdbm");
  EXPECT_FALSE(EndsUnfinished(*fileio::OwnDirectory::OpenExisting(noJournal.Path().string())));
  // An empty listing shows that the check created neither a journal nor any other file.
  EXPECT_EQ(noJournal.Entries(".brixdbm"), std::vector<std::string>{});
}

}  // namespace
}  // namespace brix::journal
