#include "journal/journal.hpp"

#include "journal/journal_frames.hpp"

namespace brix::journal {

namespace {

bool IsEntry(const FoundFrame& frame) { return frame.payload.substr(0, 1) == "E"; }

}  // namespace

std::vector<ReadEntry> ReadEntries(std::string_view file) {
  std::vector<ReadEntry> entries;
  for (const FoundFrame& frame : ReadFrames(file)) {
    if (std::optional<JournalEntry> entry = DecodeEntry(frame.payload)) {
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

Journal Journal::Open(const fileio::OwnDirectory& directory, JournalLimits limits) {
  Journal journal(directory, directory.OpenFile(kJournalFileName), limits);
  std::vector<ReadEntry> entries = ReadEntries(journal.file_.ReadAll());
  if (!entries.empty()) {
    journal.nextSequence_ = entries.back().entry.sequence + 1;
    journal.last_ = std::move(entries.back());
  }
  return journal;
}

void Journal::Begin(JournalEntry& entry) {
  if (file_.Size() > limits_.rotateAbove) Rotate();
  entry.sequence = nextSequence_;
  file_.Append(Frame(EncodeEntry(entry)));
  ++nextSequence_;
  last_ = ReadEntry{entry, EntryState::Open, ""};
}

void Journal::Mark(std::uint64_t sequence, EntryState state, std::string note) {
  file_.Append(Frame(EncodeMark(JournalMark{sequence, state, note})));
  if (last_ && last_->entry.sequence == sequence) {
    last_->state = state;
    last_->note = std::move(note);
  }
}

// The entries before the last `keepEntries` (or, for fewer, all but the last) move to
// journal.1. Only whole frames are carried over. A crash between the two replacements leaves
// the moved entries in both files, never in neither.
void Journal::Rotate() {
  const std::string bytes = file_.ReadAll();
  const std::vector<FoundFrame> frames = ReadFrames(bytes);
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (IsEntry(frames[i])) starts.push_back(i);
  }
  if (starts.size() < 2) return;
  const std::size_t keep = starts.size() > limits_.keepEntries ? limits_.keepEntries : 1;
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
