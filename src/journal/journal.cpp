#include "journal/journal.hpp"

#include <algorithm>
#include <string>

#include "fileio/attempt.hpp"
#include "fileio/error_code.hpp"
#include "journal/journal_frames.hpp"

namespace brix::journal {

namespace {

bool IsEntry(const FoundFrame& frame) { return frame.payload.substr(0, 1) == "E"; }

// The entries of `file` with their marks, or only the last one when `onlyLast`.
std::vector<ReadEntry> Entries(std::string_view file, bool onlyLast) {
  std::vector<ReadEntry> entries;
  for (const FoundFrame& frame : ReadFrames(file)) {
    if (std::optional<JournalEntry> entry = DecodeEntry(frame.payload)) {
      if (onlyLast) entries.clear();
      entries.push_back(ReadEntry{std::move(*entry), EntryState::Open, ""});
    } else if (std::optional<JournalMark> mark = DecodeMark(frame.payload)) {
      if (!entries.empty() && entries.back().entry.sequence == mark->sequence) {
        entries.back().state = mark->state;
        entries.back().note = std::move(mark->note);
      }
    }
  }
  return entries;
}

}  // namespace

std::vector<ReadEntry> ReadEntries(std::string_view file) { return Entries(file, false); }

std::optional<ReadEntry> LastEntry(std::string_view file) {
  std::vector<ReadEntry> last = Entries(file, true);
  if (last.empty()) return std::nullopt;
  return std::move(last.back());
}

Journal Journal::Open(const fileio::OwnDirectory& directory, JournalLimits limits) {
  Journal journal(directory, directory.OpenFile(kJournalFileName), limits);
  journal.last_ = LastEntry(journal.file_.ReadAll(limits.mostBytes));
  if (journal.last_) journal.nextSequence_ = journal.last_->entry.sequence + 1;
  return journal;
}

void Journal::Begin(JournalEntry& entry) {
  if (file_.Size() > limits_.rotateAbove) Rotate(false);
  entry.sequence = nextSequence_;
  const std::string frame = Frame(EncodeEntry(entry));
  const std::uint64_t most = limits_.mostBytes - std::min(limits_.mostBytes, kMarkRoom);
  if (frame.size() <= most && file_.Size() + frame.size() > most) Rotate(true);
  if (const std::uint64_t after = file_.Size() + frame.size(); after > most) {
    throw fileio::TooLargeError(file_.Name(), after, std::to_string(most) + " bytes");
  }
  // Given once whether or not the frame stands: a later entry under the same number would take
  // this one's marks, and an undo by number could not tell the two apart.
  ++nextSequence_;
  last_ = ReadEntry{entry, EntryState::Open, ""};
  try {
    file_.Append(frame);
  } catch (const fileio::FileError&) {
    // The frame may stand whole, only its flush failed. The caller writes nothing of the board
    // under it, so it is marked rolled back: left open, the next start would undo (and say so)
    // a save that was never made, or a later entry would hide it there for good.
    (void)fileio::Attempt([&] { Mark(entry.sequence, EntryState::RolledBack); });
    throw;
  }
}

void Journal::Mark(std::uint64_t sequence, EntryState state, std::string note) {
  file_.Append(Frame(EncodeMark(JournalMark{sequence, state, note})));
  if (last_ && last_->entry.sequence == sequence) {
    last_->state = state;
    last_->note = std::move(note);
  }
}

// The entries before the last `keepEntries` (or, for fewer or when `keepOnlyLast`, all but the
// last) move to journal.1. Only whole frames are carried over. A crash between the two
// replacements leaves the moved entries in both files, never in neither.
void Journal::Rotate(bool keepOnlyLast) {
  const std::string bytes = file_.ReadAll(limits_.mostBytes);
  const std::vector<FoundFrame> frames = ReadFrames(bytes);
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (IsEntry(frames[i])) starts.push_back(i);
  }
  if (starts.size() < 2) return;
  const std::size_t keep =
      !keepOnlyLast && starts.size() > limits_.keepEntries ? limits_.keepEntries : 1;
  const std::size_t split = starts[starts.size() - keep];
  std::string older, newer;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    (i < split ? older : newer).append(bytes, frames[i].offset, frames[i].size);
  }
  directory_->Replace(kOlderJournalFileName, older);
  directory_->Replace(kJournalFileName, newer);
  file_ = directory_->OpenFile(kJournalFileName);
}

}  // namespace brix::journal
