#pragma once
// One base of database.cfg: 131 bytes, read and written whole. Only the named fields are
// ever changed; the reserved bytes belong to the board software and go back as they came.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace brix::records {

// The board's file of bases, a plain name in the board's directory.
inline constexpr std::string_view kBasesFileName = "database.cfg";

class MessageBaseRecord {
 public:
  static constexpr std::size_t kSize = 131;
  using Bytes = std::array<std::uint8_t, kSize>;

  // Where each field lives; the widths of the text fields and reserved runs follow.
  struct Offset {
    static constexpr std::size_t FileName = 0;
    static constexpr std::size_t Path = 8;
    static constexpr std::size_t LongName = 40;
    static constexpr std::size_t DbRes = 72;
    static constexpr std::size_t Group = 74;
    static constexpr std::size_t MaxNo = 75;
    static constexpr std::size_t ReadSL = 77;
    static constexpr std::size_t WriteSL = 79;
    static constexpr std::size_t Age = 81;
    static constexpr std::size_t Reserved1 = 83;
    static constexpr std::size_t Tag = 87;
    static constexpr std::size_t Hra = 89;
    static constexpr std::size_t Reserved2 = 91;
    static constexpr std::size_t QwkNumber = 93;
    static constexpr std::size_t Co = 95;
    static constexpr std::size_t Validate = 97;
    static constexpr std::size_t Freq = 99;
    static constexpr std::size_t HdCd = 101;
    static constexpr std::size_t Reserved3 = 103;
  };
  struct Width {
    static constexpr std::size_t FileName = 8;
    static constexpr std::size_t Path = 32;
    static constexpr std::size_t LongName = 32;
    static constexpr std::size_t Reserved1 = 4;
    static constexpr std::size_t Reserved2 = 2;
    static constexpr std::size_t Reserved3 = 28;
  };

  // All zero bytes, as a record read wholly beyond the end of the file.
  MessageBaseRecord() = default;
  explicit MessageBaseRecord(const Bytes& bytes) : bytes_(bytes) {}

  const Bytes& Raw() const { return bytes_; }
  Bytes& Raw() { return bytes_; }

  // Text fields come back as all their bytes, trailing blanks included.
  std::string FileName() const;
  std::string Path() const;
  std::string LongName() const;
  void SetFileName(std::string_view text);
  void SetPath(std::string_view text);
  void SetLongName(std::string_view text);

  std::uint8_t Group() const { return bytes_[Offset::Group]; }
  void SetGroup(std::uint8_t code) { bytes_[Offset::Group] = code; }

  std::int16_t DbRes() const { return Int16At(Offset::DbRes); }
  std::int16_t MaxNo() const { return Int16At(Offset::MaxNo); }
  std::int16_t ReadSL() const { return Int16At(Offset::ReadSL); }
  std::int16_t WriteSL() const { return Int16At(Offset::WriteSL); }
  std::int16_t Age() const { return Int16At(Offset::Age); }
  std::int16_t Tag() const { return Int16At(Offset::Tag); }
  std::int16_t Hra() const { return Int16At(Offset::Hra); }
  std::int16_t QwkNumber() const { return Int16At(Offset::QwkNumber); }
  std::int16_t Co() const { return Int16At(Offset::Co); }
  std::int16_t Validate() const { return Int16At(Offset::Validate); }
  std::int16_t Freq() const { return Int16At(Offset::Freq); }
  std::int16_t HdCd() const { return Int16At(Offset::HdCd); }

  void SetDbRes(std::int16_t v) { SetInt16At(Offset::DbRes, v); }
  void SetMaxNo(std::int16_t v) { SetInt16At(Offset::MaxNo, v); }
  void SetReadSL(std::int16_t v) { SetInt16At(Offset::ReadSL, v); }
  void SetWriteSL(std::int16_t v) { SetInt16At(Offset::WriteSL, v); }
  void SetAge(std::int16_t v) { SetInt16At(Offset::Age, v); }
  void SetTag(std::int16_t v) { SetInt16At(Offset::Tag, v); }
  void SetHra(std::int16_t v) { SetInt16At(Offset::Hra, v); }
  void SetQwkNumber(std::int16_t v) { SetInt16At(Offset::QwkNumber, v); }
  void SetCo(std::int16_t v) { SetInt16At(Offset::Co, v); }
  void SetValidate(std::int16_t v) { SetInt16At(Offset::Validate, v); }
  void SetFreq(std::int16_t v) { SetInt16At(Offset::Freq, v); }
  void SetHdCd(std::int16_t v) { SetInt16At(Offset::HdCd, v); }

  // Read-only views of the bytes nothing here interprets.
  std::span<const std::uint8_t> Reserved1() const;
  std::span<const std::uint8_t> Reserved2() const;
  std::span<const std::uint8_t> Reserved3() const;

 private:
  std::int16_t Int16At(std::size_t offset) const;
  void SetInt16At(std::size_t offset, std::int16_t value);

  Bytes bytes_{};
};

// The layout has no gaps: each field ends where the next begins.
static_assert(MessageBaseRecord::Offset::Path ==
              MessageBaseRecord::Offset::FileName + MessageBaseRecord::Width::FileName);
static_assert(MessageBaseRecord::Offset::LongName ==
              MessageBaseRecord::Offset::Path + MessageBaseRecord::Width::Path);
static_assert(MessageBaseRecord::Offset::DbRes ==
              MessageBaseRecord::Offset::LongName + MessageBaseRecord::Width::LongName);
static_assert(MessageBaseRecord::Offset::Group == MessageBaseRecord::Offset::DbRes + 2);
static_assert(MessageBaseRecord::Offset::MaxNo == MessageBaseRecord::Offset::Group + 1);
static_assert(MessageBaseRecord::Offset::ReadSL == MessageBaseRecord::Offset::MaxNo + 2);
static_assert(MessageBaseRecord::Offset::WriteSL == MessageBaseRecord::Offset::ReadSL + 2);
static_assert(MessageBaseRecord::Offset::Age == MessageBaseRecord::Offset::WriteSL + 2);
static_assert(MessageBaseRecord::Offset::Reserved1 == MessageBaseRecord::Offset::Age + 2);
static_assert(MessageBaseRecord::Offset::Tag ==
              MessageBaseRecord::Offset::Reserved1 + MessageBaseRecord::Width::Reserved1);
static_assert(MessageBaseRecord::Offset::Hra == MessageBaseRecord::Offset::Tag + 2);
static_assert(MessageBaseRecord::Offset::Reserved2 == MessageBaseRecord::Offset::Hra + 2);
static_assert(MessageBaseRecord::Offset::QwkNumber ==
              MessageBaseRecord::Offset::Reserved2 + MessageBaseRecord::Width::Reserved2);
static_assert(MessageBaseRecord::Offset::Co == MessageBaseRecord::Offset::QwkNumber + 2);
static_assert(MessageBaseRecord::Offset::Validate == MessageBaseRecord::Offset::Co + 2);
static_assert(MessageBaseRecord::Offset::Freq == MessageBaseRecord::Offset::Validate + 2);
static_assert(MessageBaseRecord::Offset::HdCd == MessageBaseRecord::Offset::Freq + 2);
static_assert(MessageBaseRecord::Offset::Reserved3 == MessageBaseRecord::Offset::HdCd + 2);
static_assert(MessageBaseRecord::Offset::Reserved3 + MessageBaseRecord::Width::Reserved3 ==
              MessageBaseRecord::kSize);
static_assert(sizeof(MessageBaseRecord) == MessageBaseRecord::kSize);

}  // namespace brix::records
