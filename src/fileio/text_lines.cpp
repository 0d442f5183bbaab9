#include "fileio/text_lines.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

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
  std::string bytes;
  struct stat info {};
  // The length asked first gives one read; a file that grows meanwhile is read to its end.
  const std::size_t expected =
      ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
  std::size_t done = 0;
  for (;;) {
    if (bytes.size() - done == 0) bytes.resize(std::max(done + kMinRead, expected + 1));
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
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
  bytes.resize(done);
  return TextLines(std::move(bytes), std::string(name));
}

TextLines::TextLines(std::string bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)) {
  end_ = bytes_.find('\x1A');
  if (end_ == std::string::npos) end_ = bytes_.size();
}

std::string_view TextLines::Next() {
  if (AtEnd()) throw FileError(ErrorCode::InputPastEnd, name_);
  // Zero bytes are taken out by moving the rest of the line down over them, within the line.
  const std::size_t start = position_;
  std::size_t kept = position_;
  while (position_ < end_) {
    const char c = bytes_[position_++];
    if (c == '\r') {
      if (position_ < end_ && bytes_[position_] == '\n') ++position_;
      break;
    }
    if (c == '\n') {
      bytes_[kept++] = c;
      if (position_ < end_ && bytes_[position_] == '\r') bytes_[kept++] = bytes_[position_++];
      continue;
    }
    if (c != '\0') bytes_[kept++] = c;
  }
  return std::string_view(bytes_.data() + start, kept - start);
}

}  // namespace brix::fileio
