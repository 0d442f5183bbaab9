#pragma once
// What a write changes in a base, as --apply, --history and --undo all say it: one way of
// writing a change line, so that a line of one can be looked for in the output of another.

#include <cstdint>
#include <string>
#include <vector>

#include "records/message_base_record.hpp"

namespace brix::batch {

// The text after a base's label when its network list is written.
inline constexpr const char* kListRewritten = "networks rewritten";

// The fields whose bytes differ between the two images, in the record's order. The board's own
// bytes count only when `withReserved`: a write of ours never changes them, a program of the
// board's may.
std::vector<records::BaseField> ChangedFields(const records::MessageBaseRecord& before,
                                              const records::MessageBaseRecord& after,
                                              bool withReserved = false);

// "readSL 10 -> 20", "longName \"General Chat\" -> \"Chat\"", "bytes 83 to 86 rewritten".
std::string ChangeText(const records::MessageBaseRecord& before,
                       const records::MessageBaseRecord& after, records::BaseField field);

// A field as a change line names it: "readSL", or "bytes 83 to 86" for the board's own.
std::string FieldName(records::BaseField field);

// One field's value as a change line shows it: "20", "\"General Chat\"", hex for the board's
// own bytes.
std::string FieldValueText(const records::MessageBaseRecord& base, records::BaseField field);

// "record 3 (General Chat): readSL 10 -> 20": the label, then the change.
std::string ChangeLine(std::int32_t record, const records::MessageBaseRecord& labelled,
                       const std::string& change);

}  // namespace brix::batch
