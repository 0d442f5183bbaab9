#pragma once
// One group of DBGROUP.CFG: 128 bytes, only ever read. The group decides its bases' type.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "records/record_field.hpp"

namespace brix::records {

enum class BaseKind { None, Message, File, Passthru };

// The code of the passthru group.
inline constexpr std::uint8_t kPassthruCode = 255;

// Code 255 is Passthru whatever the letter; otherwise the letter with every blank removed
// must be exactly "M" or "F". Serves a group record as well as index lines 1 and 2.
BaseKind DecideBaseKind(std::uint8_t code, std::string_view typeLetter);

// The kind as the window and the report name it: "Message", "File", "Passthru"; empty for None.
std::string_view BaseKindName(BaseKind kind);

// The board's file of groups, a plain name in the board's directory.
inline constexpr std::string_view kGroupsFileName = "DBGROUP.CFG";

// One id per row of kGroupFields, in the same order.
enum class GroupField : std::size_t { BaseType, Code, Name, Reserved };

inline constexpr std::size_t kGroupSize = 128;

// The layout of a group record, field by field: the one place it is written.
// clang-format off
inline constexpr std::array<RecordField, 4> kGroupFields = {{
    // name       json        offset width kind
    {"BaseType",  "baseType",   0,    1, FieldKind::Byte},
    {"Code",      "code",       1,    1, FieldKind::Byte},
    {"Name",      "name",       2,   50, FieldKind::Text},
    {"Reserved",  "",          52,   76, FieldKind::Reserved},
}};
// clang-format on

static_assert(LayoutIsWhole(kGroupFields, kGroupSize));
static_assert(kGroupFields.size() == static_cast<std::size_t>(GroupField::Reserved) + 1);

constexpr const RecordField& FieldOf(GroupField field) {
  return kGroupFields[static_cast<std::size_t>(field)];
}

class GroupRecord {
 public:
  static constexpr std::size_t kSize = kGroupSize;
  // The most groups read from DBGROUP.CFG, 8 MB: far more than a group box can offer.
  static constexpr std::uint32_t kMostInFile = 65'536;
  using Bytes = std::array<std::uint8_t, kSize>;

  GroupRecord() = default;
  explicit GroupRecord(const Bytes& bytes) : bytes_(bytes) {}

  const Bytes& Raw() const { return bytes_; }
  Bytes& Raw() { return bytes_; }

  std::uint8_t BaseType() const { return bytes_[FieldOf(GroupField::BaseType).offset]; }
  std::uint8_t Code() const { return bytes_[FieldOf(GroupField::Code).offset]; }
  std::string Name() const;  // all 50 bytes
  std::span<const std::uint8_t> Reserved() const { return BytesOf(GroupField::Reserved); }
  // The bytes of any field.
  std::span<const std::uint8_t> BytesOf(GroupField field) const;

  // For building fixtures and demo boards; the editor itself never writes groups.
  void SetBaseType(std::uint8_t letter) { bytes_[FieldOf(GroupField::BaseType).offset] = letter; }
  void SetCode(std::uint8_t code) { bytes_[FieldOf(GroupField::Code).offset] = code; }
  void SetName(std::string_view text);

  BaseKind Kind() const;
  // The group box item: Code, " - ", then all 50 bytes of Name (54 characters).
  std::string BoxItem() const;

 private:
  Bytes bytes_{};
};

static_assert(sizeof(GroupRecord) == GroupRecord::kSize);

}  // namespace brix::records
