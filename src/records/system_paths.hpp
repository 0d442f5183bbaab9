#pragma once
// The single record of syspaths.cfg: nine 40-byte directory fields. Only NetworkListDir is
// used; the file is never written.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace brix::fileio {
class RecordFile;
}

namespace brix::records {

// The board's file of system paths, a plain name in the board's directory.
inline constexpr std::string_view kSystemPathsFileName = "syspaths.cfg";

class SystemPaths {
 public:
  static constexpr std::size_t kSize = 360;
  static constexpr std::size_t kFieldWidth = 40;
  static constexpr std::size_t kFieldCount = 9;
  static constexpr std::size_t kNetworkListDirIndex = 7;  // the eighth field, offset 280
  using Bytes = std::array<std::uint8_t, kSize>;

  // Zero bytes, not blanks, until a record is read: a field never read trims to itself.
  SystemPaths() = default;
  explicit SystemPaths(const Bytes& bytes) : bytes_(bytes) {}

  const Bytes& Raw() const { return bytes_; }

  // Field n from 1 to 9, all 40 bytes.
  std::string PathField(std::size_t n) const;
  std::string NetworkListDir() const { return PathField(kNetworkListDirIndex + 1); }

  // Takes record 1 of `file` (record length 360). A file of length 0 is not read at all; a
  // shorter file leaves the missing bytes zero; bytes after the first 360 are ignored.
  void ReadFrom(fileio::RecordFile& file);

 private:
  Bytes bytes_{};
};

static_assert(SystemPaths::kFieldWidth * SystemPaths::kFieldCount == SystemPaths::kSize);
static_assert(sizeof(SystemPaths) == SystemPaths::kSize);

}  // namespace brix::records
