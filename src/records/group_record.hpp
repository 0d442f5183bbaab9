#pragma once
// One group of DBGROUP.CFG: 128 bytes, only ever read. The group decides its bases' type.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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

class GroupRecord {
 public:
  static constexpr std::size_t kSize = 128;
  // The most groups read from DBGROUP.CFG, 8 MB: far more than a group box can offer.
  static constexpr std::uint32_t kMostInFile = 65'536;
  using Bytes = std::array<std::uint8_t, kSize>;

  struct Offset {
    static constexpr std::size_t BaseType = 0;
    static constexpr std::size_t Code = 1;
    static constexpr std::size_t Name = 2;
    static constexpr std::size_t Reserved = 52;
  };
  struct Width {
    static constexpr std::size_t Name = 50;
    static constexpr std::size_t Reserved = 76;
  };

  GroupRecord() = default;
  explicit GroupRecord(const Bytes& bytes) : bytes_(bytes) {}

  const Bytes& Raw() const { return bytes_; }
  Bytes& Raw() { return bytes_; }

  std::uint8_t BaseType() const { return bytes_[Offset::BaseType]; }
  std::uint8_t Code() const { return bytes_[Offset::Code]; }
  std::string Name() const;  // all 50 bytes
  std::span<const std::uint8_t> Reserved() const;

  // For building fixtures and demo boards; the editor itself never writes groups.
  void SetBaseType(std::uint8_t letter) { bytes_[Offset::BaseType] = letter; }
  void SetCode(std::uint8_t code) { bytes_[Offset::Code] = code; }
  void SetName(std::string_view text);

  BaseKind Kind() const;
  // The group box item: Code, " - ", then all 50 bytes of Name (54 characters).
  std::string BoxItem() const;

 private:
  Bytes bytes_{};
};

static_assert(GroupRecord::Offset::Reserved ==
              GroupRecord::Offset::Name + GroupRecord::Width::Name);
static_assert(GroupRecord::Offset::Reserved + GroupRecord::Width::Reserved == GroupRecord::kSize);
static_assert(sizeof(GroupRecord) == GroupRecord::kSize);

}  // namespace brix::records
