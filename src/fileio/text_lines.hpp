#pragma once
// A text file of CR LF lines read with large reads into one buffer and split in memory, by the
// same rules as TextLineFile::ReadTextLine: CR (with an LF after it) ends a line, a lone LF and
// a CR right after it belong to the text, zero bytes are dropped, byte 26 ends the file. Lines
// come back as views of the buffer, valid until Release: a reader takes the lines it needs
// together, then releases them, and the buffer stays small however long the file is.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brix::fileio {

class FileGrowth;

class TextLines {
 public:
  // A missing file throws 53 (76 when its directory is missing), as TextLineFile::OpenInput.
  // A line of more than `mostLine` bytes throws 7 once that many are read: a file of lines that
  // the reader knows to be short may be a sparse file of zeros, one line without end.
  static TextLines Open(std::string_view name,
                        std::size_t mostLine = std::numeric_limits<std::size_t>::max());
  TextLines(TextLines&& other) noexcept;
  TextLines& operator=(TextLines&&) = delete;
  TextLines(const TextLines&) = delete;
  TextLines& operator=(const TextLines&) = delete;
  ~TextLines();

  // No further line can be read. Reads on when the buffer is used up.
  bool AtEnd();
  // The next line; past the last one throws 62.
  std::string_view Next();
  // The next out.size() lines at once, when all of them are in the buffer and none holds a
  // line feed or a zero byte: the lines Next would give, without line feeds. Otherwise false,
  // and nothing is taken.
  bool NextPlain(std::span<std::string_view> out);
  // Whether the line Next gave last holds a line feed.
  bool LastHadLineFeed() const { return lastHadLineFeed_; }
  // The lines given so far are no longer looked at.
  void Release();

  // For a reader that knows the shape of its lines and splits them itself: the bytes read and
  // not yet taken as lines, and taking the first `count` of them as given out, which must end
  // just after a CR LF and hold no line feed or zero byte before it.
  std::string_view Ahead() const {
    return std::string_view(buffer_.get() + position_, end_ - position_);
  }
  void Take(std::size_t count) {
    position_ += count;
    lastHadLineFeed_ = false;
  }
  // With every line given out released: keeps the bytes of Ahead() and reads more after them in
  // the same buffer. False when nothing more came.
  bool ReadOn();

  // Which file this is and how it stands: two stamps are equal only while nobody wrote or
  // replaced the file.
  struct Stamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const Stamp&) const = default;
  };
  // The file as it stood when opened, from the check that it is a regular file: no call of
  // its own, which where the board lies on a network share is a round trip.
  const Stamp& StampAtOpen() const { return opened_; }
  // From now on the file is the bytes from `begin` up to `end` alone: lines are read from
  // there, and its end is that file's end. The lines given so far are released.
  void Limit(std::uint64_t begin, std::uint64_t end);
  // From now on the file is still being written: a read goes only as far as `growth` says it
  // may, waiting for the bytes when they are not there yet. `growth` outlives the reading.
  void Follow(FileGrowth& growth) { growth_ = &growth; }

 private:
  TextLines(int fd, Stamp opened, std::string name, std::string hostPath, std::size_t mostLine);
  // Reads more after what the buffer holds; false when nothing more can come.
  bool Fill();
  // Where the line that starts at position_ ends (its CR, or end_), once all of it and the
  // byte after its CR are in the buffer.
  std::size_t LineEnd();

  int fd_ = -1;
  Stamp opened_;
  std::string name_;
  std::string hostPath_;
  std::size_t mostLine_ = 0;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t begin_ = 0;     // the first byte of a line not yet released
  std::size_t position_ = 0;  // where the next line starts
  std::size_t end_ = 0;       // the end of what was read, or of the file's byte 26
  bool atEnd_ = false;        // nothing comes after end_
  bool lastHadLineFeed_ = false;
  std::uint64_t offset_ = 0;         // where the next read starts in the file
  std::uint64_t stop_ = UINT64_MAX;  // where reading ends (Limit)
  FileGrowth* growth_ = nullptr;     // what may be read of a file being written (Follow)
  // Buffers that lines not yet released may still point into.
  std::vector<std::unique_ptr<char[]>> retired_;
};

}  // namespace brix::fileio
