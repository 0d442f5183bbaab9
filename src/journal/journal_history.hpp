#pragma once
// The journal as a history: every entry both generations hold, oldest first, for reading what
// was written and undoing one entry of it. Reading creates and locks nothing.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "fileio/own_directory.hpp"
#include "journal/journal.hpp"

namespace brix::journal {

// The entries of journal.1's bytes, then those of journal's. A rotation interrupted between its
// two replacements leaves the moved entries in both files: each is taken once, from the newer.
std::vector<ReadEntry> JoinedEntries(std::string_view older, std::string_view newer);

// The entries of the journal in `directory`, both generations; none when neither file is there.
// Throws FileError when one is there and cannot be read, TooLargeError when one is longer than
// the journal's bound.
std::vector<ReadEntry> ReadHistory(const fileio::OwnDirectory& directory);

// Whether the journal in `directory` ends with an entry never marked done: a save or an apply
// run interrupted, which the next editor or apply undoes. Throws FileError when the journal is
// there and cannot be read (TooLargeError past JournalLimits::mostBytes).
bool EndsUnfinished(const fileio::OwnDirectory& directory);

// The entry numbered `sequence`, or nothing.
const ReadEntry* FindEntry(const std::vector<ReadEntry>& history, std::uint64_t sequence);

}  // namespace brix::journal
