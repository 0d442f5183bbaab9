#include "records/group_record.hpp"

#include "fileio/fixed_text.hpp"

namespace brix::records {

BaseKind DecideBaseKind(std::uint8_t code, std::string_view typeLetter) {
  if (code == kPassthruCode) return BaseKind::Passthru;
  std::string letter;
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
    case BaseKind::None:
      break;
  }
  return {};
}

std::string GroupRecord::Name() const {
  const std::span<const std::uint8_t> all(bytes_);
  return fileio::FixedToText(all.subspan(Offset::Name, Width::Name));
}

std::span<const std::uint8_t> GroupRecord::Reserved() const {
  return std::span<const std::uint8_t>(bytes_).subspan(Offset::Reserved, Width::Reserved);
}

void GroupRecord::SetName(std::string_view text) {
  fileio::StoreFixed(std::span<std::uint8_t>(bytes_).subspan(Offset::Name, Width::Name), text);
}

BaseKind GroupRecord::Kind() const {
  const char letter = static_cast<char>(BaseType());
  return DecideBaseKind(Code(), std::string_view(&letter, 1));
}

std::string GroupRecord::BoxItem() const {
  std::string item(1, static_cast<char>(Code()));
  item += " - ";
  item += Name();
  return item;
}

}  // namespace brix::records
