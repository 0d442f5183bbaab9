#pragma once
// Undoing an unfinished journal entry at start-up: a save or an apply run that was interrupted
// (the program killed, the machine's power lost) after its entry was flushed and before it was
// marked done. Nothing of it was confirmed to anyone, so it is undone as a whole, as far as the
// files still hold what it wrote.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal.hpp"

namespace brix::journal {

enum class Undone {
  Nothing,       // it holds its before-image: untouched, or no such file
  Restored,      // it held the after-image, or a mix of the two: the before-image is back
  ChangedSince,  // it holds neither: another program changed it since, and it is left alone
  LeftMade,      // a list the entry made: left in place, since list files are never deleted
  Unreadable,    // it could not be read, so it is left alone
};

struct UndoneBase {
  std::int32_t record = 0;
  std::string longName;  // of the before-image, the board's bytes, trailing blanks removed
  Undone recordUndone = Undone::Nothing;
  std::string listName;  // empty when the entry wrote no list
  Undone listUndone = Undone::Nothing;
};

struct Recovery {
  std::string time;  // the entry's, as the journal has it
  std::string mode;  // "window", "apply" or "undo 17"
  std::vector<UndoneBase> bases;
  // A file could not be read or written back: the entry stays unmarked, for the next start.
  bool retried = false;
};

// When the journal's last entry is unfinished, undoes it in the board of the current directory,
// removes the temporary list files it named, marks it rolled back (unless a file could not be
// read or written back) and returns what it did; nothing when there was nothing to undo. Throws
// FileError when the journal cannot be marked.
std::optional<Recovery> RecoverUnfinished(Journal& journal);

// What recovery did, in sentences: the first says that the interrupted write was undone, each
// further one names a file left alone. `shown` turns the board's bytes (a long name, a file
// name) into text for the place the sentences go to.
std::vector<std::string> RecoveryLines(const Recovery& recovery,
                                       const std::function<std::string(std::string_view)>& shown);

}  // namespace brix::journal
