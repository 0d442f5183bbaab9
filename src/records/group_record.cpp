/*
 * Reads group records through the kGroupFields layout and derives a base's kind from the group
 * code and type letter. GroupRecord::Kind hands its two bytes to DecideBaseKind, so records and
 * index lines follow one rule.
 */
#include "records/group_record.hpp"

#include "fileio/fixed_text.hpp"

namespace brix::records {

BaseKind DecideBaseKind(std::uint8_t code, std::string_view typeLetter) {
  if (code == kPassthruCode) return BaseKind::Passthru;
  std::string letter;
  // Only spaces are dropped: " M" gives Message, while "m", "MF" or a blank letter gives None.
  for (char c : typeLetter) {
    if (c != ' ') letter.push_back(c);
  }
  if (letter == "M") return BaseKind::Message;
  if (letter == "F") return BaseKind::File;
  return BaseKind::None;
}

std::string_view BaseKindName(BaseKind kind) {
  switch (kind) {
    case BaseKind::Message:
      return "Message";
    case BaseKind::File:
      return "File";
    case BaseKind::Passthru:
      return "Passthru";
    // Leaves the switch for the empty name below, which also covers a value outside the enum.
    case BaseKind::None:
      break;
  }
  return {};
}

std::span<const std::uint8_t> GroupRecord::BytesOf(GroupField field) const {
  return std::span<const std::uint8_t>(bytes_).subspan(FieldOf(field).offset, FieldOf(field).width);
}

std::string GroupRecord::Name() const { return fileio::FixedToText(BytesOf(GroupField::Name)); }

void GroupRecord::SetName(std::string_view text) {
  const RecordField& name = FieldOf(GroupField::Name);
  fileio::StoreFixed(std::span<std::uint8_t>(bytes_).subspan(name.offset, name.width), text);
}

BaseKind GroupRecord::Kind() const {
  const char letter = static_cast<char>(BaseType());
  return DecideBaseKind(Code(), std::string_view(&letter, 1));
}

std::string GroupRecord::BoxItem() const {
  // The code goes in as a raw character, not as digits: code 65 starts the item with "A - ".
  std::string item(1, static_cast<char>(Code()));
  item += " - ";
  item += Name();
  return item;
}

}  // namespace brix::records
