/*
 * Gives typed access to a base record's raw bytes, taking each field's offset, width and kind from
 * its layout table row. Text and number calls check the kind first, so a mismatched id throws
 * before a byte is touched.
 */
#include "records/message_base_record.hpp"

#include <stdexcept>

#include "fileio/fixed_text.hpp"
#include "fileio/number_text.hpp"

namespace brix::records {

namespace {

const RecordField& TextField(BaseField field) {
  const RecordField& row = FieldOf(field);
  if (row.kind != FieldKind::Text) {
    throw std::logic_error("the base field " + std::string(row.name) + " holds no text");
  }
  return row;
}

// Reserved runs fail this check and TextField's, leaving BytesOf and Raw to reach them.
const RecordField& NumberField(BaseField field) {
  const RecordField& row = FieldOf(field);
  if (row.kind != FieldKind::Int16 && row.kind != FieldKind::Byte) {
    throw std::logic_error("the base field " + std::string(row.name) + " holds no number");
  }
  return row;
}

}  // namespace

// The span views this record's own bytes and must not outlive it; QwkNumber gives bytes 93 and 94.
std::span<const std::uint8_t> MessageBaseRecord::BytesOf(BaseField field) const {
  const RecordField& row = FieldOf(field);
  return std::span<const std::uint8_t>(bytes_).subspan(row.offset, row.width);
}

std::string MessageBaseRecord::Text(BaseField field) const {
  // Called only for its kind check; BytesOf accepts every kind.
  TextField(field);
  return fileio::FixedToText(BytesOf(field));
}

void MessageBaseRecord::SetText(BaseField field, std::string_view text) {
  const RecordField& row = TextField(field);
  fileio::StoreFixed(std::span<std::uint8_t>(bytes_).subspan(row.offset, row.width), text);
}

long MessageBaseRecord::Number(BaseField field) const {
  const RecordField& row = NumberField(field);
  if (row.kind == FieldKind::Byte) return bytes_[row.offset];
  return fileio::ReadInt16LE(bytes_, row.offset);
}

bool MessageBaseRecord::NumberFits(BaseField field, long value) {
  if (NumberField(field).kind == FieldKind::Byte) return value >= 0 && value <= 255;
  return value >= -32768 && value <= 32767;
}

void MessageBaseRecord::SetNumber(BaseField field, long value) {
  const RecordField& row = NumberField(field);
  // Must precede the narrowing casts below: 300 would be stored in Group as 44, and 40000 in an
  // Int16 field as -25536.
  if (!NumberFits(field, value)) {
    throw std::out_of_range(std::to_string(value) + " does not fit the base field " +
                            std::string(row.name));
  }
  if (row.kind == FieldKind::Byte) {
    bytes_[row.offset] = static_cast<std::uint8_t>(value);
  } else {
    fileio::WriteInt16LE(bytes_, row.offset, static_cast<std::int16_t>(value));
  }
}

}  // namespace brix::records
