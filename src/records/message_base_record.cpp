#include "records/message_base_record.hpp"

#include "fileio/fixed_text.hpp"
#include "fileio/number_text.hpp"

namespace brix::records {

namespace {

using ConstField = std::span<const std::uint8_t>;
using Field = std::span<std::uint8_t>;

}  // namespace

std::string MessageBaseRecord::FileName() const {
  return fileio::FixedToText(ConstField(bytes_).subspan(Offset::FileName, Width::FileName));
}
std::string MessageBaseRecord::Path() const {
  return fileio::FixedToText(ConstField(bytes_).subspan(Offset::Path, Width::Path));
}
std::string MessageBaseRecord::LongName() const {
  return fileio::FixedToText(ConstField(bytes_).subspan(Offset::LongName, Width::LongName));
}

void MessageBaseRecord::SetFileName(std::string_view text) {
  fileio::StoreFixed(Field(bytes_).subspan(Offset::FileName, Width::FileName), text);
}
void MessageBaseRecord::SetPath(std::string_view text) {
  fileio::StoreFixed(Field(bytes_).subspan(Offset::Path, Width::Path), text);
}
void MessageBaseRecord::SetLongName(std::string_view text) {
  fileio::StoreFixed(Field(bytes_).subspan(Offset::LongName, Width::LongName), text);
}

std::span<const std::uint8_t> MessageBaseRecord::Reserved1() const {
  return ConstField(bytes_).subspan(Offset::Reserved1, Width::Reserved1);
}
std::span<const std::uint8_t> MessageBaseRecord::Reserved2() const {
  return ConstField(bytes_).subspan(Offset::Reserved2, Width::Reserved2);
}
std::span<const std::uint8_t> MessageBaseRecord::Reserved3() const {
  return ConstField(bytes_).subspan(Offset::Reserved3, Width::Reserved3);
}

std::int16_t MessageBaseRecord::Int16At(std::size_t offset) const {
  return fileio::ReadInt16LE(bytes_, offset);
}
void MessageBaseRecord::SetInt16At(std::size_t offset, std::int16_t value) {
  fileio::WriteInt16LE(bytes_, offset, value);
}

}  // namespace brix::records
