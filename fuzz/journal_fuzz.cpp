// The board's journal as its reader takes it, and the start-up's recovery of an unfinished
// entry. The input is read twice: as the file's bytes themselves (torn and damaged frames),
// and as payloads split at kFrameBreak that are framed with their right checksums first, so
// that the entry and mark decoders see every mutation rather than only the few that keep a
// checksum whole. Then the framed bytes stand as the board's journal:
// - opened, a new entry is appended after whatever they hold (rotating at every entry), and
//   reading the journal again must give that entry back as the last, marked done;
// - when the last entry is unfinished, the demo board is left as that write would have left it
//   when interrupted after its writes (each record and list that holds its before-image gets
//   its after-image), then recovered: the board must be the demo board again where the entry's
//   images are of it, and the entry marked rolled back, so that a second recovery finds
//   nothing, unless a file could not be undone; then it stays for the next start.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "fileio/dos_names.hpp"
#include "fileio/error_code.hpp"
#include "fileio/own_directory.hpp"
#include "journal/journal.hpp"
#include "journal/journal_entry.hpp"
#include "journal/journal_frames.hpp"
#include "journal/recovery.hpp"
#include "records/message_base_record.hpp"
#include "scratch_board.hpp"

namespace {

using brix::fuzz::Fail;
using brix::fuzz::ScratchBoard;
namespace journal = brix::journal;

constexpr std::string_view kFrameBreak = "\n--next-frame--\n";
constexpr std::string_view kListDir = "NETS\\";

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

// Recovery writes where the entry says, as far as the write rule allows, and the fuzzer runs
// as root: only entries of the demo board's list directory, with distinct records and lists,
// are recovered here.
bool OfTheDemoBoard(const journal::JournalEntry& entry) {
  std::set<std::int32_t> records;
  std::set<std::string> lists;
  for (const journal::BaseImage& image : entry.bases) {
    if (!records.insert(image.record).second) return false;
    if (!image.list) continue;
    const std::string& name = image.list->name;
    if (name.rfind(kListDir, 0) != 0 ||
        name.find_first_of("\\/:", kListDir.size()) != std::string::npos ||
        name.find("..") != std::string::npos ||
        !lists.insert(brix::fileio::FoldedAscii(name)).second) {
      return false;
    }
  }
  return true;
}

// The host path of a list of the demo board: "NETS\\GENERAL.NET" is NETS/GENERAL.NET.
std::string HostPathOf(const std::string& listName) {
  return "NETS/" + listName.substr(kListDir.size());
}

// Where record `record` stands in `bases` (database.cfg's bytes), when it is there whole.
std::optional<std::size_t> RecordAt(std::string_view bases, std::int32_t record) {
  constexpr std::size_t kSize = brix::records::MessageBaseRecord::kSize;
  const auto at = static_cast<std::size_t>(record - 1) * kSize;
  if (record < 1 || at + kSize > bases.size()) return std::nullopt;
  return at;
}

std::string_view BytesOf(const brix::records::MessageBaseRecord& record) {
  return {reinterpret_cast<const char*>(record.Raw().data()), record.Raw().size()};
}

// Whether every before-image of the entry is the demo board's own record or list, so that an
// interrupted write of it undone is the demo board again.
bool ImagesOfTheDemoBoard(const journal::JournalEntry& entry) {
  const ScratchBoard& board = ScratchBoard::Demo();
  const std::string& bases = board.Original("database.cfg");
  for (const journal::BaseImage& image : entry.bases) {
    const auto at = RecordAt(bases, image.record);
    if (!at || bases.compare(*at, BytesOf(image.before).size(), BytesOf(image.before)) != 0) {
      return false;
    }
    if (image.list && (!image.list->before || !board.HasOriginal(HostPathOf(image.list->name)) ||
                       board.Original(HostPathOf(image.list->name)) != *image.list->before)) {
      return false;
    }
  }
  return true;
}

// What an interrupted write leaves: every record and list the entry names that still holds its
// before-image holds the after-image.
void Interrupt(const journal::JournalEntry& entry) {
  const ScratchBoard& board = ScratchBoard::Demo();
  std::string bases = board.Read("database.cfg");
  for (const journal::BaseImage& image : entry.bases) {
    const auto at = RecordAt(bases, image.record);
    const std::string_view before = BytesOf(image.before);
    if (at && bases.compare(*at, before.size(), before) == 0) {
      bases.replace(*at, before.size(), BytesOf(image.after));
    }
    if (image.list && image.list->before) {
      const std::string path = HostPathOf(image.list->name);
      if (std::filesystem::exists(path) && board.Read(path) == *image.list->before) {
        board.Write(path, image.list->after);
      }
    }
  }
  board.Write("database.cfg", bases);
}

void RecoverInterrupted(const std::string& file) {
  const ScratchBoard& board = ScratchBoard::Demo();
  board.Restore();
  board.Write(".brixdbm/journal", file);
  auto made = brix::fileio::OwnDirectory::Make();
  const auto& directory = std::get<brix::fileio::OwnDirectory>(made);
  journal::Journal opened = journal::Journal::Open(directory);
  const auto& last = opened.Last();
  if (!last || last->state != journal::EntryState::Open || !OfTheDemoBoard(last->entry)) return;
  Interrupt(last->entry);
  const auto recovery = journal::RecoverUnfinished(opened);
  if (!recovery) Fail("an unfinished entry was not recovered");
  (void)journal::RecoveryLines(*recovery, [](std::string_view text) { return std::string(text); });
  if (ImagesOfTheDemoBoard(last->entry)) {
    for (const journal::UndoneBase& base : recovery->bases) {
      if (base.recordUndone != journal::Undone::Nothing &&
          base.recordUndone != journal::Undone::Restored) {
        Fail("recovery left alone a record the interrupted write had written");
      }
    }
    if (board.Read("database.cfg") != board.Original("database.cfg")) {
      Fail("recovery did not give database.cfg back its bytes");
    }
    for (const journal::BaseImage& image : last->entry.bases) {
      const std::string path = image.list ? HostPathOf(image.list->name) : "";
      if (image.list && board.Read(path) != board.Original(path)) {
        Fail("recovery did not give " + path + " back its bytes");
      }
    }
  }
  // An entry undone whole is marked rolled back and never undone again; one with a file it
  // could not read or write back stays unfinished, for the next start to try again.
  journal::Journal again = journal::Journal::Open(directory);
  const journal::EntryState state = again.Last() ? again.Last()->state : journal::EntryState::Done;
  if (state != (recovery->retried ? journal::EntryState::Open : journal::EntryState::RolledBack)) {
    Fail("the recovered entry is not marked as its recovery ended");
  }
  if (journal::RecoverUnfinished(again).has_value() != recovery->retried) {
    Fail("a second start recovers what the first finished, or not what it left");
  }
  board.Restore();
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
  RecoverInterrupted(framed);
  return 0;
}
