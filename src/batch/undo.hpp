#pragma once
// --undo N: the fields and network lists that journal entry N changed get back what they held
// before it, as long as they still hold what N wrote; every other byte stays as it is now, so
// later changes to other fields and the board software's own bytes are kept. The undo is an
// entry of the journal itself, so that it can be undone in turn.

#include <cstdint>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "batch/apply.hpp"
#include "journal/journal.hpp"

namespace brix::batch {

// Why entry `sequence` of `history` cannot be undone: the journal does not hold it (the range
// it holds named), or its write was rolled back or never done. Nothing when it can be.
std::optional<std::string> WhyNotUndoable(const std::vector<journal::ReadEntry>& history,
                                          std::uint64_t sequence);

struct UndoPlan {
  std::vector<BaseChange> changes;  // written and listed as --apply's are
  // "record 1 (General Chat): readSL is 30, not the 20 that entry 17 wrote": a field or a list
  // changed since, any one of which refuses the whole undo.
  std::vector<std::string> changedSince;
  std::vector<std::string> leftInPlace;              // lists the entry made, which stay
  std::map<std::int32_t, journal::ListImage> lists;  // the lists put back, by record
};

// Holds entry `entry` against the board's bases as they are now (record n at n - 1) and its
// lists as they are now. Throws FileError when a list cannot be read.
UndoPlan PlanUndo(const journal::JournalEntry& entry,
                  const std::vector<records::MessageBaseRecord>& bases);

// --undo: claims the board as --apply does (with `dryRun`, only reads), undoes an interrupted
// entry first, then writes the plan as one journal entry "undo N" and lists it on `out`.
// Returns the exit status: kUsageError for an entry that cannot be undone, kUndoRefused when
// something changed since, after saying why on `err`.
int UndoEntry(std::uint64_t sequence, bool dryRun, std::ostream& out,
              std::ostream& err = std::cerr);

}  // namespace brix::batch
