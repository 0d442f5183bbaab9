#pragma once
// The input of an apply, read and checked whole against the board before anything is written.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/board_files.hpp"
#include "records/message_base_record.hpp"

namespace brix::batch {

struct GivenBase {
  std::int32_t record = 0;
  records::MessageBaseRecord updated;   // the stored record with every field given put in
  std::optional<std::string> networks;  // the list's code page text, lines joined by CR LF
};

struct ApplyInput {
  std::vector<GivenBase> bases;  // in the order given, each record once
  // One sentence per fault, naming the record and the field; empty when the input is valid.
  std::vector<std::string> faults;
};

// Bytes that the quick reading may look at beyond the input's end: an input string whose
// capacity leaves them is read where it stands, any other is copied first.
inline constexpr std::size_t kInputPadding = 64;

// Reads `json` (UTF-8) in the shape --dump prints. Only "bases" is applied; "groups", when
// present, must equal the board's. Every fault is collected, not only the first.
//
// It reads in two ways. ReadValidApplyInput, built for speed, reads an input that is valid
// and gives up (nothing) at the first thing it finds wrong or merely unusual; the exact
// reading, ReadApplyInputExactly, builds the whole document and words every fault. The exact
// reading is taken whenever the quick one gives up, so every message is the exact reading's,
// and for a valid input both give the same bases.
ApplyInput ReadApplyInput(const std::string& json, const BoardFiles& board);
std::optional<ApplyInput> ReadValidApplyInput(const std::string& json, const BoardFiles& board);
ApplyInput ReadApplyInputExactly(std::string_view json, const BoardFiles& board);

// A network list given as text, in the bytes of its file: CR LF or LF end a line. `refusal`
// says why the character at `refusedAt` (counted from 0) cannot be stored as given; null when
// every one can. Both readings judge a list by it.
struct GivenListText {
  std::string text;  // lines joined by CR LF
  const char* refusal = nullptr;
  char32_t refused = 0;
  std::size_t refusedAt = 0;
};
GivenListText ListTextOf(const std::u32string& chars);

}  // namespace brix::batch
