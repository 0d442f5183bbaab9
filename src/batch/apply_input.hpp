#pragma once
// The input of an apply, read and checked whole against the board before anything is written.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/board_files.hpp"
#include "records/message_base_fields.hpp"

namespace brix::batch {

// One field given for a base, already in the record's terms.
struct GivenField {
  records::BaseField field;
  std::string text;  // Text fields: the code page bytes
  long number = 0;   // number fields
};

struct GivenBase {
  std::int32_t record = 0;
  std::vector<GivenField> fields;       // in the order given
  std::optional<std::string> networks;  // the list's code page text, lines joined by CR LF
};

struct ApplyInput {
  std::vector<GivenBase> bases;  // in the order given, each record once
  // One sentence per fault, naming the record and the field; empty when the input is valid.
  std::vector<std::string> faults;
};

// Reads `json` (UTF-8) in the shape --dump prints. Only "bases" is applied; "groups", when
// present, must equal the board's. Every fault is collected, not only the first.
ApplyInput ReadApplyInput(std::string_view json, const BoardFiles& board);

}  // namespace brix::batch
