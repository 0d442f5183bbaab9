#pragma once
// A scratch board directory for one test: created empty, made the current directory (the
// board's files are plain names in it), removed afterwards.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "test_support/temp_dir.hpp"

namespace brix::testing {

class TempBoard : public test::TempDir {
 public:
  TempBoard() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(Path());
  }
  // Runs before the directory is removed, so the process never stands in a deleted one.
  ~TempBoard() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }

  const std::filesystem::path& Dir() const { return Path(); }

 private:
  std::filesystem::path previous_;
};

// Concatenates whole records into the bytes of a record file.
template <typename Record>
std::string RecordBytes(const std::vector<Record>& records) {
  std::string bytes;
  for (const Record& record : records) {
    bytes.append(reinterpret_cast<const char*>(record.Raw().data()), record.Raw().size());
  }
  return bytes;
}

// A text as a fixed field of `width` holds it (a long name has 32 characters).
inline std::string Padded(std::string text, std::size_t width = 32) {
  text.resize(width, ' ');
  return text;
}

// The demo board of examples/board copied into `dir`, over any file of the same name there.
inline void CopyDemoBoard(const std::filesystem::path& dir) {
  std::filesystem::copy(
      std::filesystem::path(BRIX_SOURCE_DIR) / "examples/board", dir,
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

// Shows control and high bytes readably in failure messages.
inline std::string Visible(std::string_view bytes) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string shown;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      shown.push_back(static_cast<char>(c));
    } else {
      shown += "\\x";
      shown.push_back(kHex[c >> 4]);
      shown.push_back(kHex[c & 15]);
    }
  }
  return shown;
}

}  // namespace brix::testing
