/*
 * Compares two images of a base record field by field and words each difference. ChangedFields
 * yields the ids, ChangeText turns one id into name, old value and new value, and ChangeLine puts
 * the record's label in front. A field's kind decides how both its name and its value are written.
 */
#include "batch/change_lines.hpp"

#include <algorithm>

#include "batch/shown_text.hpp"

namespace brix::batch {

std::vector<records::BaseField> ChangedFields(const records::MessageBaseRecord& before,
                                              const records::MessageBaseRecord& after,
                                              bool withReserved) {
  std::vector<records::BaseField> fields;
  for (std::size_t row = 0; row < records::kMessageBaseFields.size(); ++row) {
    const records::BaseField id = records::BaseFieldAt(row);
    if (!withReserved && records::FieldOf(id).kind == records::FieldKind::Reserved) continue;
    const auto x = before.BytesOf(id);
    const auto y = after.BytesOf(id);
    // Raw bytes are compared, not shown values, so two texts that differ only in their padding
    // still count as changed.
    if (!std::equal(x.begin(), x.end(), y.begin(), y.end())) fields.push_back(id);
  }
  return fields;
}

std::string FieldValueText(const records::MessageBaseRecord& base, records::BaseField id) {
  switch (records::FieldOf(id).kind) {
    case records::FieldKind::Text:
      return Quoted(ShownText(base.Text(id)));
    case records::FieldKind::Reserved: {
      std::string hex;
      for (std::uint8_t byte : base.BytesOf(id)) {
        static constexpr char kDigits[] = "0123456789abcdef";
        // High half first and always two digits, so 0x0A gives "0a" and old and new values line
        // up.
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
      }
      return hex;
    }
    default:
      // A group code is shown as its number too, even where the input gave it as a character.
      return std::to_string(base.Number(id));
  }
}

std::string FieldName(records::BaseField id) {
  const records::RecordField& field = records::FieldOf(id);
  if (field.kind != records::FieldKind::Reserved) return std::string(field.json);
  // Offsets count from 0 and the last byte is included: offset 83 and width 4 give "bytes 83 to
  // 86".
  return "bytes " + std::to_string(field.offset) + " to " +
         std::to_string(field.offset + field.width - 1);
}

std::string ChangeText(const records::MessageBaseRecord& before,
                       const records::MessageBaseRecord& after, records::BaseField id) {
  return FieldName(id) + " " + FieldValueText(before, id) + " -> " + FieldValueText(after, id);
}

std::string ChangeLine(std::int32_t record, const records::MessageBaseRecord& labelled,
                       const std::string& change) {
  return RecordLabel(record, labelled) + ": " + change;
}

}  // namespace brix::batch
