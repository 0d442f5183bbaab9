#pragma once
// A text file of CR LF lines read whole with large reads and split in memory, by the same
// rules as TextLineFile::ReadTextLine: CR (with an LF after it) ends a line, a lone LF and a
// CR right after it belong to the text, zero bytes are dropped, byte 26 ends the file. Lines
// come back as views of the bytes held here, valid while this object lives.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace brix::fileio {

class TextLines {
 public:
  // A missing file throws 53 (76 when its directory is missing), as TextLineFile::OpenInput.
  static TextLines Read(std::string_view name);
  explicit TextLines(std::string_view bytes, std::string name = {});

  // No further line can be read.
  bool AtEnd() const { return position_ >= end_; }
  // The next line; past the last one throws 62.
  std::string_view Next();
  // Whether the line Next gave last holds a line feed.
  bool LastHadLineFeed() const { return lastHadLineFeed_; }

 private:
  TextLines(std::unique_ptr<char[]> bytes, std::size_t size, std::string name);
  void FindEnd();

  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
  std::string name_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;  // the end of the file or its first byte 26
  bool lastHadLineFeed_ = false;
};

}  // namespace brix::fileio
