/*
 * Joins the journal's two generations into one list of entries, oldest first, and answers
 * questions about it. ReadHistory fetches the bytes of both files and leaves the merging to
 * JoinedEntries, which touches no file; FindEntry then searches such a list. EndsUnfinished goes
 * its own way, through the newer file alone.
 */
#include "journal/journal_history.hpp"

#include <algorithm>
#include <iterator>
#include <string>

namespace brix::journal {

std::vector<ReadEntry> JoinedEntries(std::string_view older, std::string_view newer) {
  std::vector<ReadEntry> entries = ReadEntries(older);
  std::vector<ReadEntry> recent = ReadEntries(newer);
  if (!recent.empty()) {
    const std::uint64_t first = recent.front().entry.sequence;
    // With entries 5, 6 and 7 in the older file and a newer one that starts at 6, `first` is 6:
    // only 5 stays here, and 6 is not listed twice.
    std::erase_if(entries, [first](const ReadEntry& e) { return e.entry.sequence >= first; });
  }
  entries.insert(entries.end(), std::make_move_iterator(recent.begin()),
                 std::make_move_iterator(recent.end()));
  return entries;
}

std::vector<ReadEntry> ReadHistory(const fileio::OwnDirectory& directory) {
  const std::uint64_t most = JournalLimits{}.mostBytes;
  const std::optional<std::string> older = directory.Read(kOlderJournalFileName, most);
  const std::optional<std::string> newer = directory.Read(kJournalFileName, most);
  return JoinedEntries(older.value_or(""), newer.value_or(""));
}

bool EndsUnfinished(const fileio::OwnDirectory& directory) {
  // Recovery looks at the last entry of the newer generation alone, and so does this.
  const std::optional<std::string> bytes =
      directory.Read(kJournalFileName, JournalLimits{}.mostBytes);
  const std::optional<ReadEntry> last = LastEntry(bytes.value_or(""));
  return last && last->state == EntryState::Open;
}

const ReadEntry* FindEntry(const std::vector<ReadEntry>& history, std::uint64_t sequence) {
  const auto found = std::find_if(history.begin(), history.end(), [sequence](const ReadEntry& e) {
    return e.entry.sequence == sequence;
  });
  // The pointer leads into the caller's vector, so it holds only while that vector lives and is
  // not changed.
  return found == history.end() ? nullptr : &*found;
}

}  // namespace brix::journal
