#pragma once
// One entry of the board's journal: everything a save or an apply run is about to write, with
// the bytes it replaces, so that an interrupted one can be undone whole. And the marks that
// follow an entry once its writes are done or undone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/message_base_record.hpp"

namespace brix::journal {

struct ListImage {
  std::string name;  // the board name: "NETS\GENERAL.NET"
  // The host path of the temporary file the new list goes through; empty when the list is
  // rewritten in place (another hard link, or an owner this process could not give back).
  std::string temporary;
  std::optional<std::string> before;  // nothing: the list did not exist
  std::string after;
};

struct BaseImage {
  std::int32_t record = 0;
  records::MessageBaseRecord before;
  records::MessageBaseRecord after;
  std::optional<ListImage> list;
};

struct JournalEntry {
  std::uint64_t sequence = 0;
  std::string time;  // UTC, "2026-12-24T09:14:03Z"
  std::string user;
  std::string sudoUser;  // empty unless run through sudo
  std::string host;
  std::string mode;  // "window", "apply", or "undo 17" for an undo of entry 17
  std::vector<BaseImage> bases;
};

// How an entry ended. An entry without a mark was never confirmed to anyone.
enum class EntryState : char {
  Open = 'O',
  Done = 'D',
  DoneNotConfirmed = 'C',  // written, but a flush failed: the bytes stand as written
  RolledBack = 'R',
};

struct JournalMark {
  std::uint64_t sequence = 0;
  EntryState state = EntryState::Done;
  std::string note;
};

// The bytes of a frame's payload, and back. Decoding a payload that is not one gives nothing.
std::string EncodeEntry(const JournalEntry& entry);
std::string EncodeMark(const JournalMark& mark);
std::optional<JournalEntry> DecodeEntry(std::string_view payload);
std::optional<JournalMark> DecodeMark(std::string_view payload);

// The current time as the journal writes it.
std::string JournalTimeNow();

}  // namespace brix::journal
