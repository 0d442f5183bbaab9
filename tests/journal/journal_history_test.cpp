// Both generations of the journal read as one history, oldest first.

#include "journal/journal_history.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/journal_frames.hpp"

namespace brix::journal {
namespace {

// The frames of entries numbered `from` to `to`, each marked done.
std::string Entries(std::uint64_t from, std::uint64_t to) {
  std::string bytes;
  for (std::uint64_t n = from; n <= to; ++n) {
    JournalEntry entry;
    entry.sequence = n;
    entry.mode = "apply";
    entry.bases.push_back(BaseImage{static_cast<std::int32_t>(n), {}, {}, std::nullopt});
    bytes += Frame(EncodeEntry(entry)) + Frame(EncodeMark({n, EntryState::Done, ""}));
  }
  return bytes;
}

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
    for (const ReadEntry& read : joined) EXPECT_EQ(read.state, EntryState::Done) << c.what;
  }
  const std::vector<ReadEntry> joined = JoinedEntries(Entries(1, 2), Entries(3, 4));
  ASSERT_NE(FindEntry(joined, 2), nullptr);
  EXPECT_EQ(FindEntry(joined, 2)->entry.bases.at(0).record, 2);
  EXPECT_EQ(FindEntry(joined, 5), nullptr);
}

}  // namespace
}  // namespace brix::journal
