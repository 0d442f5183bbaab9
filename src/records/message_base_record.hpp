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

  // Any field by its id, the one way to reach one, so that code walking the field table and
  // code naming a field read alike. A text field comes back as all its bytes, trailing blanks
  // included, and is stored blank-filled and cut at its width. Text of a number field, or a number
  // of a text field, throws std::logic_error.
  std::string Text(BaseField field) const;
  void SetText(BaseField field, std::string_view text);
  // An Int16 field as signed, a Byte field as 0..255. A value the field cannot hold
  // (NumberFits is false) throws std::out_of_range and changes nothing.
  long Number(BaseField field) const;
  void SetNumber(BaseField field, long value);
  static bool NumberFits(BaseField field, long value);
  // The bytes of any field, reserved runs included.
  std::span<const std::uint8_t> BytesOf(BaseField field) const;

 private:
  Bytes bytes_{};
};

static_assert(sizeof(MessageBaseRecord) == MessageBaseRecord::kSize);

}  // namespace brix::records
