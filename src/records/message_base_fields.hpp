#pragma once
// The layout of a base record in database.cfg, field by field: the one place it is written.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "records/record_field.hpp"

namespace brix::records {

// One id per row of kMessageBaseFields, in the same order.
enum class BaseField : std::size_t {
  FileName,
  Path,
  LongName,
  DbRes,
  Group,
  MaxNo,
  ReadSL,
  WriteSL,
  Age,
  Reserved1,
  Tag,
  Hra,
  Reserved2,
  QwkNumber,
  Co,
  Validate,
  Freq,
  HdCd,
  Reserved3,
};

inline constexpr std::size_t kMessageBaseSize = 131;

// clang-format off
inline constexpr std::array<RecordField, 19> kMessageBaseFields = {{
    // name         json          offset width kind
    {"FileName",    "fileName",     0,    8, FieldKind::Text},
    {"Path",        "path",         8,   32, FieldKind::Text},
    {"LongName",    "longName",    40,   32, FieldKind::Text},
    {"DbRes",       "dbRes",       72,    2, FieldKind::Int16},
    {"Group",       "group",       74,    1, FieldKind::Byte},
    {"MaxNo",       "maxNo",       75,    2, FieldKind::Int16},
    {"ReadSL",      "readSL",      77,    2, FieldKind::Int16},
    {"WriteSL",     "writeSL",     79,    2, FieldKind::Int16},
    {"Age",         "age",         81,    2, FieldKind::Int16},
    {"Reserved1",   "",            83,    4, FieldKind::Reserved},
    {"Tag",         "tag",         87,    2, FieldKind::Int16},
    {"Hra",         "hra",         89,    2, FieldKind::Int16},
    {"Reserved2",   "",            91,    2, FieldKind::Reserved},
    {"QwkNumber",   "qwkNumber",   93,    2, FieldKind::Int16},
    {"Co",          "co",          95,    2, FieldKind::Int16},
    {"Validate",    "validate",    97,    2, FieldKind::Int16},
    {"Freq",        "freq",        99,    2, FieldKind::Int16},
    {"HdCd",        "hdCd",       101,    2, FieldKind::Int16},
    {"Reserved3",   "",           103,   28, FieldKind::Reserved},
}};
// clang-format on

static_assert(LayoutIsWhole(kMessageBaseFields, kMessageBaseSize));
static_assert(kMessageBaseFields.size() == static_cast<std::size_t>(BaseField::Reserved3) + 1);

constexpr const RecordField& FieldOf(BaseField field) {
  return kMessageBaseFields[static_cast<std::size_t>(field)];
}

// The ids in table order, for walking the fields by id.
constexpr BaseField BaseFieldAt(std::size_t row) { return static_cast<BaseField>(row); }

// The field whose JSON name is `json`; reserved runs have none and are never found.
constexpr std::optional<BaseField> FindBaseField(std::string_view json) {
  if (json.empty()) return std::nullopt;
  for (std::size_t row = 0; row < kMessageBaseFields.size(); ++row) {
    if (kMessageBaseFields[row].json == json) return BaseFieldAt(row);
  }
  return std::nullopt;
}

}  // namespace brix::records
