// The board's journal as its reader takes it. The input is read twice: as the file's bytes
// themselves (torn and damaged frames), and as payloads split at kFrameBreak that are framed
// with their right checksums first, so that the entry and mark decoders see every mutation
// rather than only the few that keep a checksum whole. Then the framed bytes stand as the
// board's journal: opened, a new entry is appended after whatever they hold (rotating at every
// entry), and reading the journal again must give that entry back as the last, marked done.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "fileio/error_code.hpp"
#include "fileio/own_directory.hpp"
#include "journal/journal.hpp"
#include "journal/journal_entry.hpp"
#include "journal/journal_frames.hpp"
#include "scratch_board.hpp"

namespace {

using brix::fuzz::Fail;
using brix::fuzz::ScratchBoard;
namespace journal = brix::journal;

constexpr std::string_view kFrameBreak = "\n--next-frame--\n";

// A payload that decodes encodes to bytes that decode to the same.
void CheckRoundTrip(std::string_view payload) {
  if (const auto entry = journal::DecodeEntry(payload)) {
    const std::string again = journal::EncodeEntry(*entry);
    const auto decoded = journal::DecodeEntry(again);
    if (!decoded || journal::EncodeEntry(*decoded) != again) Fail("an entry does not round-trip");
  }
  if (const auto mark = journal::DecodeMark(payload)) {
    const std::string again = journal::EncodeMark(*mark);
    const auto decoded = journal::DecodeMark(again);
    if (!decoded || journal::EncodeMark(*decoded) != again) Fail("a mark does not round-trip");
  }
}

void AppendAfter(const std::string& file) {
  const ScratchBoard& board = ScratchBoard::Demo();
  board.Write(".brixdbm/journal", file);
  board.Remove(".brixdbm/journal.1");
  auto made = brix::fileio::OwnDirectory::Make();
  if (!std::holds_alternative<brix::fileio::OwnDirectory>(made)) Fail("no .brixdbm");
  const auto& directory = std::get<brix::fileio::OwnDirectory>(made);
  const journal::JournalLimits rotateAlways{.rotateAbove = 0, .keepEntries = 1};
  journal::JournalEntry entry{.time = "2026-12-24T09:14:03Z", .user = "sysop", .mode = "apply"};
  std::uint64_t sequence = 0;
  {
    journal::Journal opened = journal::Journal::Open(directory, rotateAlways);
    opened.Begin(entry);
    sequence = entry.sequence;
    opened.Mark(sequence, journal::EntryState::Done);
  }
  const journal::Journal reopened = journal::Journal::Open(directory);
  const auto& last = reopened.Last();
  if (!last || last->entry.sequence != sequence || last->state != journal::EntryState::Done) {
    Fail("the entry appended after the journal's bytes is not read back as the last");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ScratchBoard::Demo();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const brix::fuzz::InBoard here;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  (void)journal::ReadEntries(input);
  std::string framed;
  for (std::string_view payload : brix::fuzz::SplitParts(input, kFrameBreak, size + 1)) {
    CheckRoundTrip(payload);
    framed += journal::Frame(payload);
  }
  for (const journal::ReadEntry& read : journal::ReadEntries(framed)) {
    CheckRoundTrip(journal::EncodeEntry(read.entry));
  }
  AppendAfter(framed);
  return 0;
}
