#pragma once
// The single record of syspaths.cfg: nine 40-byte directory fields. Only NetworkListDir is
// used; the file is never written.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "records/record_field.hpp"

namespace brix::fileio {
class RecordFile;
}

namespace brix::records {

// The board's file of system paths, a plain name in the board's directory.
inline constexpr std::string_view kSystemPathsFileName = "syspaths.cfg";

inline constexpr std::size_t kSystemPathsSize = 360;

// The layout of the system paths record, field by field: nine directories of 40 bytes, the
// eighth the network list directory.
// clang-format off
inline constexpr std::array<RecordField, 9> kSystemPathsFields = {{
    // name             json              offset width kind
    {"Path1",           "path1",            0,   40, FieldKind::Text},
    {"Path2",           "path2",           40,   40, FieldKind::Text},
    {"Path3",           "path3",           80,   40, FieldKind::Text},
    {"Path4",           "path4",          120,   40, FieldKind::Text},
    {"Path5",           "path5",          160,   40, FieldKind::Text},
    {"Path6",           "path6",          200,   40, FieldKind::Text},
    {"Path7",           "path7",          240,   40, FieldKind::Text},
    {"NetworkListDir",  "networkListDir", 280,   40, FieldKind::Text},
    {"Path9",           "path9",          320,   40, FieldKind::Text},
}};
// clang-format on

static_assert(LayoutIsWhole(kSystemPathsFields, kSystemPathsSize));

class SystemPaths {
 public:
  static constexpr std::size_t kSize = kSystemPathsSize;
  static constexpr std::size_t kFieldCount = kSystemPathsFields.size();
  static constexpr std::size_t kNetworkListDirIndex = 7;  // the eighth field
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

static_assert(kSystemPathsFields[SystemPaths::kNetworkListDirIndex].name == "NetworkListDir");
static_assert(sizeof(SystemPaths) == SystemPaths::kSize);

}  // namespace brix::records
