#include "fileio/text_lines.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "fileio/byte_scan.hpp"
#include "fileio/dos_names.hpp"
#include "fileio/error_code.hpp"
#include "fileio/file_growth.hpp"
#include "fileio/host_file.hpp"
#include "fileio/posix_error.hpp"

namespace brix::fileio {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

TextLines TextLines::Open(std::string_view name, std::size_t mostLine) {
  std::string hostPath = BoardNames().Resolve(name);
  struct stat info {};
  const int fd = host::OpenRegularAt(AT_FDCWD, hostPath, O_RDONLY, name, hostPath,
                                     /*missingOk=*/false, &info);
  const Stamp opened{
      static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
      static_cast<std::uint64_t>(info.st_size),
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
  return TextLines(fd, opened, std::string(name), std::move(hostPath), mostLine);
}

TextLines::TextLines(int fd, Stamp opened, std::string name, std::string hostPath,
                     std::size_t mostLine)
    : fd_(fd),
      opened_(opened),
      name_(std::move(name)),
      hostPath_(std::move(hostPath)),
      mostLine_(mostLine),
      buffer_(std::make_unique_for_overwrite<char[]>(kChunk)),
      capacity_(kChunk) {}

TextLines::TextLines(TextLines&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      opened_(other.opened_),
      name_(std::move(other.name_)),
      hostPath_(std::move(other.hostPath_)),
      mostLine_(other.mostLine_),
      buffer_(std::move(other.buffer_)),
      capacity_(std::exchange(other.capacity_, 0)),
      begin_(std::exchange(other.begin_, 0)),
      position_(std::exchange(other.position_, 0)),
      end_(std::exchange(other.end_, 0)),
      atEnd_(std::exchange(other.atEnd_, true)),
      lastHadLineFeed_(other.lastHadLineFeed_),
      offset_(other.offset_),
      stop_(other.stop_),
      growth_(other.growth_),
      retired_(std::move(other.retired_)) {}

TextLines::~TextLines() { host::CloseQuietly(fd_); }

bool TextLines::Fill() {
  if (atEnd_) return false;
  if (end_ == capacity_) {
    // Full: what is not released moves to a new buffer, larger when one line fills it. The old
    // one stays until Release, for the lines already given out.
    const std::size_t kept = end_ - begin_;
    const std::size_t capacity = std::max(kChunk, kept * 2);
    auto larger = std::make_unique_for_overwrite<char[]>(capacity);
    std::copy_n(buffer_.get() + begin_, kept, larger.get());
    retired_.push_back(std::exchange(buffer_, std::move(larger)));
    capacity_ = capacity;
    position_ -= begin_;
    end_ = kept;
    begin_ = 0;
  }
  const std::size_t room = capacity_ - end_;
  const std::uint64_t stop = growth_ ? std::min(stop_, growth_->ReadableFrom(offset_)) : stop_;
  const std::size_t want =
      offset_ >= stop ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(room, stop - offset_));
  ssize_t got = 0;
  if (want > 0) {
    do {
      got = ::pread(fd_, buffer_.get() + end_, want, static_cast<off_t>(offset_));
    } while (got < 0 && errno == EINTR);
  }
  if (got < 0) ThrowErrno(errno, name_, hostPath_);
  offset_ += static_cast<std::uint64_t>(got);
  if (got == 0) {
    atEnd_ = true;
    return false;
  }
  const auto* mark = static_cast<const char*>(
      std::memchr(buffer_.get() + end_, '\x1A', static_cast<std::size_t>(got)));
  if (mark != nullptr) {
    // Nothing after the mark is ever read.
    end_ = static_cast<std::size_t>(mark - buffer_.get());
    atEnd_ = true;
  } else {
    end_ += static_cast<std::size_t>(got);
  }
  return true;
}

void TextLines::Limit(std::uint64_t begin, std::uint64_t end) {
  retired_.clear();
  begin_ = position_ = end_ = 0;
  atEnd_ = false;
  lastHadLineFeed_ = false;
  offset_ = begin;
  stop_ = end;
}

bool TextLines::AtEnd() {
  while (position_ >= end_) {
    if (!Fill()) return position_ >= end_;
  }
  return false;
}

std::size_t TextLines::LineEnd() {
  std::size_t from = position_;  // where the search for the line's CR goes on
  for (;;) {
    const auto* found =
        static_cast<const char*>(std::memchr(buffer_.get() + from, '\r', end_ - from));
    if (found != nullptr) {
      const auto cr = static_cast<std::size_t>(found - buffer_.get());
      if (cr != position_ && buffer_[cr - 1] == '\n') {
        from = cr + 1;  // a CR right after an LF is text
        continue;
      }
      // The byte after the CR tells whether an LF belongs to the line end.
      if (cr + 1 < end_ || atEnd_) return cr;
      from = cr;
    } else if (atEnd_) {
      return end_;
    } else {
      from = end_;
    }
    // Filling may move the buffer; places relative to the line's start stay.
    const std::size_t searched = from - position_;
    if (searched > mostLine_) {
      throw FileError(ErrorCode::OutOfMemory, name_,
                      "holds a line of more than " + std::to_string(mostLine_) + " bytes");
    }
    Fill();
    from = position_ + searched;
  }
}

std::string_view TextLines::Next() {
  if (position_ >= end_ && AtEnd()) throw FileError(ErrorCode::InputPastEnd, name_);
  char* bytes = buffer_.get();
  // Most lines hold no line feed and no zero byte: they are the bytes up to the CR. CR, LF and
  // zero are all below 14, so one test looks for the three; other bytes below it are text.
  const char* const start = bytes + position_;
  const char* const stop = bytes + end_;
  const char* at = start;
  for (;;) {
    at += FindFirstBelow(std::string_view(at, static_cast<std::size_t>(stop - at)), '\r' + 1);
    if (at == stop || *at == '\r' || *at == '\n' || *at == '\0') break;
    ++at;
  }
  if (at != stop && *at == '\r' && (at + 1 != stop || atEnd_)) {
    lastHadLineFeed_ = false;
    const char* next = at + 1;
    if (next != stop && *next == '\n') ++next;
    position_ = static_cast<std::size_t>(next - bytes);
    return std::string_view(start, static_cast<std::size_t>(at - start));
  }
  const std::size_t lineEnd = LineEnd();  // may read on and move the buffer
  bytes = buffer_.get();
  const std::size_t from = position_;
  const std::string_view line(bytes + from, lineEnd - from);
  lastHadLineFeed_ = line.find('\n') != std::string_view::npos;
  // Zero bytes are taken out by moving the rest of the line down over them, within the line.
  std::size_t kept = from;
  for (std::size_t i = from; i < lineEnd; ++i) {
    if (bytes[i] != '\0') bytes[kept++] = bytes[i];
  }
  position_ = lineEnd;
  if (position_ < end_) ++position_;  // the CR
  if (lineEnd < end_ && position_ < end_ && bytes[position_] == '\n') ++position_;
  return std::string_view(bytes + from, kept - from);
}

bool TextLines::NextPlain(std::span<std::string_view> out) {
  const char* const bytes = buffer_.get();
  const char* const stop = bytes + end_;
  const char* lineStart = bytes + position_;
  std::size_t found = 0;
  // Sixteen bytes at a time, as long as every LF in them follows a CR and no zero byte is
  // there: each line then ends at its CR, and its LF comes straight after.
  std::uint32_t dueLf = 0;  // 1 when the block before ended with a CR
  for (const char* block = lineStart; found < out.size(); block += 16) {
    if (stop - block < 16) return false;  // the last bytes of the buffer go line by line
    const LineMarks marks = LineMarks16(block);
    if (marks.zeros != 0 || marks.lfs != (((marks.crs << 1) | dueLf) & 0xFFFF)) return false;
    dueLf = marks.crs >> 15;
    for (std::uint32_t crs = marks.crs; crs != 0 && found < out.size(); crs &= crs - 1) {
      const char* cr = block + std::countr_zero(crs);
      out[found++] = std::string_view(lineStart, static_cast<std::size_t>(cr - lineStart));
      lineStart = cr + 2;
    }
  }
  // The LF of the last line may lie past the blocks looked at.
  if (lineStart > stop || lineStart[-1] != '\n') return false;
  position_ = static_cast<std::size_t>(lineStart - bytes);
  lastHadLineFeed_ = false;
  return true;
}

bool TextLines::ReadOn() {
  retired_.clear();
  const std::size_t kept = end_ - position_;
  std::memmove(buffer_.get(), buffer_.get() + position_, kept);
  begin_ = position_ = 0;
  end_ = kept;
  return Fill();
}

void TextLines::Release() {
  retired_.clear();
  begin_ = position_;
  // Everything read is used up: the buffer starts over.
  if (begin_ == end_) begin_ = position_ = end_ = 0;
}

}  // namespace brix::fileio
