/*
 * Gives a test a private directory and moves the whole process into it, so that code opening files
 * by bare name finds what the test put there. Write, Read and Exists go through the stored path,
 * not the current directory; RecordBytes and Visible prepare file contents and failure text.
 */
#pragma once
// A scratch board directory for one test: created empty, made the current directory (the
// board's files are plain names in it), removed afterwards.

#include <unistd.h>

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

namespace brix::testing {

class TempBoard {
 public:
  TempBoard() : previous_(std::filesystem::current_path()) {
    // mkdtemp fills in the X's in place, so it needs a writable string, and dir_ can be taken from
    // it only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "brix-board-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  ~TempBoard() {
    // The process moves back before its directory is removed, and the error_code overloads keep a
    // failure from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }
  TempBoard(const TempBoard&) = delete;
  TempBoard& operator=(const TempBoard&) = delete;

  const std::filesystem::path& Dir() const { return dir_; }

  void Write(const std::filesystem::path& relative, std::string_view bytes) const {
    const auto path = dir_ / relative;
    // An ofstream creates a file but no folders, so the parents come first.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }

  std::string Read(const std::filesystem::path& relative) const {
    std::ifstream in(dir_ / relative, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + relative.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  bool Exists(const std::filesystem::path& relative) const {
    return std::filesystem::exists(dir_ / relative);
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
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

// Shows control and high bytes readably in failure messages.
inline std::string Visible(std::string_view bytes) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string shown;
  for (unsigned char c : bytes) {
    // The backslash is escaped too, so a literal \x in the input cannot pass for an escape. Byte
    // 0x1B gives 0x1B >> 4 = 1 and 0x1B & 15 = 11, shown as \x1B.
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
