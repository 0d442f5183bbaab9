#pragma once
// One base of database.cfg: 131 bytes, read and written whole. Only the named fields are
// ever changed; the reserved bytes belong to the board software and go back as they came.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "records/message_base_fields.hpp"

namespace brix::records {

// The board's file of bases, a plain name in the board's directory.
inline constexpr std::string_view kBasesFileName = "database.cfg";

class MessageBaseRecord {
 public:
  static constexpr std::size_t kSize = kMessageBaseSize;
  // The most bases read from database.cfg, 131 MB: several times the largest board known, and
  // a bound on what the program holds of a file whose length may claim far more.
  static constexpr std::uint32_t kMostInFile = 1'000'000;
  using Bytes = std::array<std::uint8_t, kSize>;

  // All zero bytes, as a record read wholly beyond the end of the file.
  MessageBaseRecord() = default;
  explicit MessageBaseRecord(const Bytes& bytes) : bytes_(bytes) {}

  const Bytes& Raw() const { return bytes_; }
  Bytes& Raw() { return bytes_; }

  // Any field by its id. A text field comes back as all its bytes, trailing blanks included,
  // and is stored blank-filled and cut at its width. Text of a number field, or a number of a
  // text field, throws std::logic_error.
  std::string Text(BaseField field) const;
  void SetText(BaseField field, std::string_view text);
  // An Int16 field as signed, a Byte field as 0..255. A value the field cannot hold
  // (NumberFits is false) throws std::out_of_range and changes nothing.
  long Number(BaseField field) const;
  void SetNumber(BaseField field, long value);
  static bool NumberFits(BaseField field, long value);
  // The bytes of any field, reserved runs included.
  std::span<const std::uint8_t> BytesOf(BaseField field) const;

  std::string FileName() const { return Text(BaseField::FileName); }
  std::string Path() const { return Text(BaseField::Path); }
  std::string LongName() const { return Text(BaseField::LongName); }
  void SetFileName(std::string_view text) { SetText(BaseField::FileName, text); }
  void SetPath(std::string_view text) { SetText(BaseField::Path, text); }
  void SetLongName(std::string_view text) { SetText(BaseField::LongName, text); }

  std::uint8_t Group() const { return bytes_[FieldOf(BaseField::Group).offset]; }
  void SetGroup(std::uint8_t code) { bytes_[FieldOf(BaseField::Group).offset] = code; }

  // Named accessors of the number fields that are used by name; any other goes through
  // Number and SetNumber.
  std::int16_t Hra() const { return Int16(BaseField::Hra); }
  std::int16_t QwkNumber() const { return Int16(BaseField::QwkNumber); }
  std::int16_t Validate() const { return Int16(BaseField::Validate); }
  std::int16_t Freq() const { return Int16(BaseField::Freq); }
  std::int16_t HdCd() const { return Int16(BaseField::HdCd); }

  void SetMaxNo(std::int16_t v) { SetNumber(BaseField::MaxNo, v); }
  void SetReadSL(std::int16_t v) { SetNumber(BaseField::ReadSL, v); }
  void SetWriteSL(std::int16_t v) { SetNumber(BaseField::WriteSL, v); }
  void SetHra(std::int16_t v) { SetNumber(BaseField::Hra, v); }
  void SetQwkNumber(std::int16_t v) { SetNumber(BaseField::QwkNumber, v); }
  void SetValidate(std::int16_t v) { SetNumber(BaseField::Validate, v); }
  void SetFreq(std::int16_t v) { SetNumber(BaseField::Freq, v); }
  void SetHdCd(std::int16_t v) { SetNumber(BaseField::HdCd, v); }

  // Read-only views of the bytes nothing here interprets.
  std::span<const std::uint8_t> Reserved1() const { return BytesOf(BaseField::Reserved1); }
  std::span<const std::uint8_t> Reserved2() const { return BytesOf(BaseField::Reserved2); }
  std::span<const std::uint8_t> Reserved3() const { return BytesOf(BaseField::Reserved3); }

 private:
  std::int16_t Int16(BaseField field) const { return static_cast<std::int16_t>(Number(field)); }

  Bytes bytes_{};
};

static_assert(sizeof(MessageBaseRecord) == MessageBaseRecord::kSize);

}  // namespace brix::records
