#pragma once
// The board's journal, `.brixdbm/journal`: before a save or an apply run writes anything of the
// board, one entry for all of it is appended and flushed; when everything is written and
// flushed, a mark that it is done. An entry without a mark is what an interrupted run left, and
// the next start undoes it. The file is only ever appended to; when it grows past its limit the
// older entries move to `journal.1`, which replaces the generation before it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/own_directory.hpp"
#include "journal/journal_entry.hpp"

namespace brix::journal {

inline constexpr std::string_view kJournalFileName = "journal";
inline constexpr std::string_view kOlderJournalFileName = "journal.1";

struct JournalLimits {
  std::uint64_t rotateAbove = 8 * 1024 * 1024;  // bytes
  std::size_t keepEntries = 1000;               // kept when more than these are there
  // The longest journal file read (either generation): one entry of an apply of every base a
  // board may hold (1,000,000, about 267 bytes each) with room for several hundred lists at
  // their own bound. A file that claims more is refused unread, so memory and time never follow
  // what a sparse file claims; an entry that would take the journal past it, less room for its
  // marks, is refused before anything is written, so the program never writes a journal it
  // would refuse.
  std::uint64_t mostBytes = 1024 * 1024 * 1024;
};

// Room kept below `mostBytes` for the marks that follow the last entry.
inline constexpr std::uint64_t kMarkRoom = 64 * 1024;

// An entry as read back, with its last mark.
struct ReadEntry {
  JournalEntry entry;
  EntryState state = EntryState::Open;
  std::string note;
};

// Every whole entry of a journal file's bytes, in order. A torn or damaged frame is passed
// over, and so is a mark that follows no entry of its number.
std::vector<ReadEntry> ReadEntries(std::string_view file);
// The last of them, the only one recovery and the next sequence number need: memory holds one
// decoded entry at a time, not every entry of the file.
std::optional<ReadEntry> LastEntry(std::string_view file);

class Journal {
 public:
  // Opens the journal in `directory`, made empty when missing, and reads its last entry. The
  // directory must outlive the journal. Throws FileError, TooLargeError for a file longer than
  // `limits.mostBytes`.
  static Journal Open(const fileio::OwnDirectory& directory, JournalLimits limits = {});

  // The last entry, nothing when there is none.
  const std::optional<ReadEntry>& Last() const noexcept { return last_; }

  // Gives `entry` the next sequence number, appends it and flushes it to disk; first, when the
  // journal has passed its limit, moves the older entries to journal.1 (all but the last when
  // the entry would otherwise not fit under `mostBytes`). Throws FileError; TooLargeError,
  // nothing appended, when it does not fit even so. An entry whose append failed is marked
  // rolled back as far as the journal can still be written: nothing of it is to be written.
  void Begin(JournalEntry& entry);
  // Appends how the entry `sequence` ended and flushes it. Throws FileError.
  void Mark(std::uint64_t sequence, EntryState state, std::string note = "");

 private:
  Journal(const fileio::OwnDirectory& directory, fileio::OwnFile file, JournalLimits limits)
      : directory_(&directory), file_(std::move(file)), limits_(limits) {}
  void Rotate(bool keepOnlyLast);

  const fileio::OwnDirectory* directory_;
  fileio::OwnFile file_;
  JournalLimits limits_;
  std::optional<ReadEntry> last_;
  std::uint64_t nextSequence_ = 1;
};

}  // namespace brix::journal
