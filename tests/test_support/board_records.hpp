#pragma once
// The one way tests build records: bases with every field set, groups, and system paths with a
// chosen network list directory.

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "records/group_record.hpp"
#include "records/message_base_fields.hpp"
#include "records/message_base_record.hpp"

namespace brix::testing {

using records::BaseField;

// One field's value for the builder: text for a text field, a number for the others.
struct FieldValue {
  BaseField field;
  std::variant<std::string, long> value;

  FieldValue(BaseField f, const char* text) : field(f), value(std::string(text)) {}
  FieldValue(BaseField f, std::string text) : field(f), value(std::move(text)) {}
  template <std::integral Number>
  FieldValue(BaseField f, Number number) : field(f), value(static_cast<long>(number)) {}
};

// Sets one field; a text for a number field (or the reverse) throws, as a fixture mistake.
inline void SetField(records::MessageBaseRecord& r, const FieldValue& v) {
  if (const auto* text = std::get_if<std::string>(&v.value)) {
    r.SetText(v.field, *text);
  } else {
    r.SetNumber(v.field, std::get<long>(v.value));
  }
}

// What a base holds unless a test says otherwise: a Message base in group M.
inline const std::vector<FieldValue>& DefaultFields() {
  static const std::vector<FieldValue> defaults = {{BaseField::FileName, "GENERAL"},
                                                   {BaseField::Path, ""},
                                                   {BaseField::LongName, "General Chat"},
                                                   {BaseField::Group, 'M'},
                                                   {BaseField::MaxNo, 500},
                                                   {BaseField::ReadSL, 10},
                                                   {BaseField::WriteSL, 20},
                                                   {BaseField::QwkNumber, 7},
                                                   {BaseField::HdCd, 8224}};
  return defaults;
}

// Reserved bytes get a pattern of their own, so that a save that touches them shows. Every
// field of the table is set: from `values` when named there, else from the defaults, else 0.
inline records::MessageBaseRecord FullBase(const std::vector<FieldValue>& values) {
  records::MessageBaseRecord r;
  for (std::size_t i = 0; i < r.Raw().size(); ++i) r.Raw()[i] = static_cast<std::uint8_t>(0xA0 + i);
  for (std::size_t row = 0; row < records::kMessageBaseFields.size(); ++row) {
    const records::RecordField& field = records::kMessageBaseFields[row];
    if (field.kind == records::FieldKind::Reserved) continue;
    if (field.kind == records::FieldKind::Text) {
      r.SetText(records::BaseFieldAt(row), "");
    } else {
      r.SetNumber(records::BaseFieldAt(row), 0);
    }
  }
  for (const FieldValue& v : DefaultFields()) SetField(r, v);
  for (const FieldValue& v : values) SetField(r, v);
  return r;
}

inline records::GroupRecord MakeGroup(std::uint8_t code, std::uint8_t baseType,
                                      const std::string& name) {
  records::GroupRecord group;
  group.SetCode(code);
  group.SetBaseType(baseType);
  group.SetName(name);
  return group;
}

// The bytes of a stored record after `change`: what a save that changes only those fields
// must leave on disk.
template <typename Change>
std::string Changed(const std::string& storedRecord, Change change) {
  records::MessageBaseRecord record;
  std::copy(storedRecord.begin(), storedRecord.end(), record.Raw().begin());
  change(record);
  return std::string(record.Raw().begin(), record.Raw().end());
}

// A syspaths.cfg whose network list directory is `dir` (blank-filled like the board's own).
inline std::string SysPathsWith(const std::string& dir) {
  std::string bytes(360, ' ');
  bytes.replace(280, dir.size(), dir);
  return bytes;
}

}  // namespace brix::testing
