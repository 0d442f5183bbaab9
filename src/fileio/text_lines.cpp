#include "fileio/text_lines.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <utility>

#include "fileio/byte_scan.hpp"
#include "fileio/dos_names.hpp"
#include "fileio/error_code.hpp"
#include "fileio/host_file.hpp"
#include "fileio/posix_error.hpp"

namespace brix::fileio {

namespace {

constexpr std::size_t kMinRead = 64 * 1024;

}  // namespace

TextLines TextLines::Read(std::string_view name) {
  const std::string hostPath = BoardNames().Resolve(name);
  const int fd = host::OpenRegular(hostPath, O_RDONLY, name);
  struct stat info {};
  // The length asked first gives one read; a file that grows meanwhile is read to its end.
  // The buffer is not filled first: the read fills it.
  std::size_t capacity =
      (::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0) +
      kMinRead;
  auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
  std::size_t done = 0;
  for (;;) {
    if (done == capacity) {
      auto larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
      std::copy_n(bytes.get(), done, larger.get());
      bytes = std::move(larger);
      capacity *= 2;
    }
    const ssize_t got = ::read(fd, bytes.get() + done, capacity - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      host::CloseQuietly(fd);
      ThrowErrno(error, name, hostPath);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  host::CloseQuietly(fd);
  return TextLines(std::move(bytes), done, std::string(name));
}

TextLines::TextLines(std::string_view bytes, std::string name)
    : bytes_(std::make_unique_for_overwrite<char[]>(bytes.size())),
      size_(bytes.size()),
      name_(std::move(name)) {
  std::copy(bytes.begin(), bytes.end(), bytes_.get());
  FindEnd();
}

TextLines::TextLines(std::unique_ptr<char[]> bytes, std::size_t size, std::string name)
    : bytes_(std::move(bytes)), size_(size), name_(std::move(name)) {
  FindEnd();
}

void TextLines::FindEnd() {
  end_ = std::string_view(bytes_.get(), size_).find('\x1A');
  if (end_ == std::string_view::npos) end_ = size_;
}

std::string_view TextLines::Next() {
  if (AtEnd()) throw FileError(ErrorCode::InputPastEnd, name_);
  const std::size_t start = position_;
  // Most lines hold no line feed and no zero byte: they are the bytes up to the CR.
  const std::string_view rest(bytes_.get() + start, end_ - start);
  const std::size_t length = FindFirstOf(rest, std::array<char, 3>{'\r', '\n', '\0'});
  lastHadLineFeed_ = false;
  if (length == rest.size() || rest[length] == '\r') {
    position_ = start + length;
    if (position_ < end_) ++position_;  // the CR
    if (length < rest.size() && position_ < end_ && bytes_[position_] == '\n') ++position_;
    return rest.substr(0, length);
  }
  // Zero bytes are taken out by moving the rest of the line down over them, within the line.
  std::size_t kept = position_;
  while (position_ < end_) {
    const char c = bytes_[position_++];
    if (c == '\r') {
      if (position_ < end_ && bytes_[position_] == '\n') ++position_;
      break;
    }
    if (c == '\n') {
      lastHadLineFeed_ = true;
      bytes_[kept++] = c;
      if (position_ < end_ && bytes_[position_] == '\r') bytes_[kept++] = bytes_[position_++];
      continue;
    }
    if (c != '\0') bytes_[kept++] = c;
  }
  return std::string_view(bytes_.get() + start, kept - start);
}

}  // namespace brix::fileio
