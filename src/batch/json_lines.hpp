#pragma once
// The batch reports as JSON lines, for jq and scripts that would rather not read prose: one
// object a line, numbers as numbers and texts as strings, the last line a summary object.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "records/message_base_record.hpp"

namespace brix::batch {

enum class ReportForm { Text, JsonLines };

// Members keep the order they are put in.
using LineJson = nlohmann::ordered_json;

// `object` on one line and a line break, escaped as every report is (DEL and the C1 controls
// as \u007f to \u009f), malformed UTF-8 from outside as U+FFFD.
std::string JsonLine(const LineJson& object);

// A base's stored long name, trailing blanks removed, as glyphs: a change's "name".
std::string BaseName(const records::MessageBaseRecord& base);

// One field's change: {"record": 1, "name": "General Chat", "field": "readSL", "before": 10,
// "after": 20}. A text is its glyphs without trailing blanks, as --dump shows it; a run of the
// board's own bytes is "bytes 83 to 86" with its bytes in hex.
LineJson FieldChangeJson(std::int32_t record, const records::MessageBaseRecord& before,
                         const records::MessageBaseRecord& after, records::BaseField field);

// A network list's change, "field": "networks": the texts (code page bytes, lines joined by
// CR LF) as --dump shows them, null for a list that is not there.
LineJson ListChangeJson(std::int32_t record, const records::MessageBaseRecord& labelled,
                        const std::optional<std::string>& before,
                        const std::optional<std::string>& after);

}  // namespace brix::batch
