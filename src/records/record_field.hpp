#pragma once
// A record's fields as data: one row per field at its fixed offset, so that code which must
// handle every field (reports, builders, the apply) walks one table instead of naming each.

#include <cstddef>
#include <span>
#include <string_view>

namespace brix::records {

enum class FieldKind {
  Text,      // blank-filled bytes, all of them read back
  Int16,     // two bytes, low byte first
  Byte,      // one unsigned byte
  Reserved,  // the board software's own bytes: never interpreted, never changed
};

struct RecordField {
  std::string_view name;  // the record's own name of the field
  std::string_view json;  // its member name in the JSON report; empty for reserved runs
  std::size_t offset;
  std::size_t width;
  FieldKind kind;
};

// True when the rows, in order, cover a record of `size` bytes with no gap and no overlap,
// each number has its kind's width, and only reserved runs lack a JSON name.
constexpr bool LayoutIsWhole(std::span<const RecordField> fields, std::size_t size) {
  std::size_t next = 0;
  for (const RecordField& field : fields) {
    if (field.offset != next || field.width == 0) return false;
    if (field.kind == FieldKind::Int16 && field.width != 2) return false;
    if (field.kind == FieldKind::Byte && field.width != 1) return false;
    if ((field.kind == FieldKind::Reserved) != field.json.empty()) return false;
    next = field.offset + field.width;
  }
  return next == size;
}

}  // namespace brix::records
