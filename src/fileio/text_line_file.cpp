/*
 * Reads and writes text files line by line over a raw descriptor, and turns numbers into the text
 * form such lines hold. One buffer serves both directions: for output it gathers bytes until a
 * chunk is full, for input it holds the chunk last read. Every open resolves the board name to a
 * host path first, and the direction chosen there decides which calls are accepted later. Output
 * still in the buffer reaches the file when it is closed or released, and only Close reports a
 * failure of that last write. JoinedTextLines applies the line rules of ReadTextLine to bytes
 * already in memory.
 */
#include "fileio/text_line_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <utility>

#include "fileio/dos_names.hpp"
#include "fileio/error_code.hpp"
#include "fileio/host_directory.hpp"
#include "fileio/host_file.hpp"
#include "fileio/number_text.hpp"
#include "fileio/posix_error.hpp"
#include "fileio/write_rule.hpp"

namespace brix::fileio {

namespace {

constexpr std::size_t kChunk = 64 * 1024;
constexpr int kEndOfFileMark = 0x1A;

}  // namespace

std::string IntegerLineText(std::int16_t value) { return IntegerToText(value) + " "; }

// Whole numbers below 1e7 print as plain digits, all others with up to seven significant digits.
// So -3 gives "-3 ", 0.5 gives " .5 ", and 1e7 gives " 1E+07 ". Infinity and NaN throw Overflow
// without a file name, as none is known here.
std::string RealLineText(float value) {
  if (!std::isfinite(value)) throw FileError(ErrorCode::Overflow, "");
  // Negative zero compares equal too, so it loses its sign.
  if (value == 0.0f) return " 0 ";
  std::string text = value < 0.0f ? "-" : " ";
  const double magnitude = std::fabs(static_cast<double>(value));
  char digits[32] = {};
  std::to_chars_result done{};
  if (magnitude < 1e7 && std::floor(magnitude) == magnitude) {
    done = std::to_chars(digits, digits + sizeof digits, static_cast<long>(magnitude));
  } else {
    done = std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::general, 7);
  }
  std::string_view form(digits, static_cast<std::size_t>(done.ptr - digits));
  // The board program's own form: no zero before the decimal point, a capital E.
  if (form.size() > 1 && form[0] == '0' && form[1] == '.') form.remove_prefix(1);
  for (char c : form) text += c == 'e' ? 'E' : c;
  return text + " ";
}

TextLineFile TextLineFile::OpenOutput(std::string_view name) {
  std::string hostPath = BoardNames().Resolve(name);
  std::string entry;
  const HostDirectory dir = HostDirectory::OfFile(hostPath, name, entry);
  // Three tries: an existing file, a new one, then the existing one again if another process made
  // it between the first two. Only the first may find the name missing without an error.
  int fd = OpenToWrite(dir, entry, O_WRONLY, name, /*missingOk=*/true);
  if (fd < 0) fd = CreateForOwner(dir, entry, O_WRONLY, name);
  if (fd < 0) fd = OpenToWrite(dir, entry, O_WRONLY, name);  // made meanwhile
  // Emptied only once the rule has passed the file.
  if (::ftruncate(fd, 0) != 0) {
    // Kept before the close, which may change errno.
    const int error = errno;
    host::CloseQuietly(fd);
    ThrowErrno(error, name, hostPath);
  }
  return TextLineFile(fd, std::string(name), std::move(hostPath), Direction::Output);
}

TextLineFile TextLineFile::CreateOutput(std::string_view name) {
  std::string hostPath = BoardNames().Resolve(name);
  std::string entry;
  const HostDirectory dir = HostDirectory::OfFile(hostPath, name, entry);
  const int fd = CreateForOwner(dir, entry, O_WRONLY, name);
  if (fd < 0) throw FileError(ErrorCode::PathFileAccessError, std::string(name));
  return TextLineFile(fd, std::string(name), std::move(hostPath), Direction::Output);
}

TextLineFile TextLineFile::OpenInput(std::string_view name) {
  std::string hostPath = BoardNames().Resolve(name);
  int fd = host::OpenRegular(hostPath, O_RDONLY, name);
  return TextLineFile(fd, std::string(name), std::move(hostPath), Direction::Input);
}

TextLineFile::TextLineFile(int fd, std::string name, std::string hostPath,
                           Direction direction) noexcept
    : fd_(fd), name_(std::move(name)), hostPath_(std::move(hostPath)), direction_(direction) {}

TextLineFile::TextLineFile(TextLineFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      hostPath_(std::move(other.hostPath_)),
      direction_(other.direction_),
      buffer_(std::move(other.buffer_)),
      position_(std::exchange(other.position_, 0)),
      sawEnd_(std::exchange(other.sawEnd_, false)) {}

// The file held so far is flushed and closed before the other's is taken over. The test for
// self-assignment keeps an object from closing its own descriptor, and the other is left with -1,
// so its destructor does nothing.
TextLineFile& TextLineFile::operator=(TextLineFile&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
    hostPath_ = std::move(other.hostPath_);
    direction_ = other.direction_;
    buffer_ = std::move(other.buffer_);
    position_ = std::exchange(other.position_, 0);
    sawEnd_ = std::exchange(other.sawEnd_, false);
  }
  return *this;
}

TextLineFile::~TextLineFile() { Release(); }

void TextLineFile::Release() noexcept {
  if (fd_ < 0) return;
  if (direction_ == Direction::Output) {
    try {
      FlushOutput();
    } catch (...) {
      // A destructor cannot report; Close is the way to learn of a failed write.
    }
  }
  host::CloseQuietly(std::exchange(fd_, -1));
  buffer_.clear();
}

void TextLineFile::CheckOpen() const {
  if (fd_ < 0) throw FileError(ErrorCode::BadChannelNumber, name_);
}

void TextLineFile::Close() {
  if (fd_ < 0) return;
  if (direction_ == Direction::Output) {
    try {
      FlushOutput();
    } catch (...) {
      // The descriptor is given up before the error goes on, so the destructor neither writes nor
      // closes again.
      host::CloseQuietly(std::exchange(fd_, -1));
      buffer_.clear();
      throw;
    }
  }
  // fd_ becomes -1 whatever close returns, so the same number is never closed twice. EINTR counts
  // as success.
  const int error = ::close(std::exchange(fd_, -1)) != 0 && errno != EINTR ? errno : 0;
  buffer_.clear();
  position_ = 0;
  if (error != 0) ThrowErrno(error, name_, hostPath_);
}

void TextLineFile::Append(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kChunk) FlushOutput();
}

// A write may take only part of the bytes, so the loop goes on from what was accepted. A write
// that takes nothing is reported as a full disk, since repeating it could loop forever.
void TextLineFile::WriteOut(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      const int error = put < 0 ? errno : ENOSPC;
      ThrowErrno(error, name_, hostPath_);
    }
    done += static_cast<std::size_t>(put);
  }
}

void TextLineFile::FlushOutput() {
  try {
    WriteOut(buffer_);
  } catch (...) {
    // Part of the buffer may already be in the file. Dropping it keeps a later flush, such as the
    // destructor's, from writing those bytes a second time.
    buffer_.clear();
    throw;
  }
  buffer_.clear();
}

void TextLineFile::WriteTextLine(std::string_view text) {
  CheckOpen();
  if (direction_ != Direction::Output) throw FileError(ErrorCode::BadFileMode, name_);
  Append(text);
  Append("\r\n");
}

void TextLineFile::WriteLines(std::string_view lines) {
  CheckOpen();
  if (direction_ != Direction::Output) throw FileError(ErrorCode::BadFileMode, name_);
  // A large piece goes out as it stands, behind what is pending.
  if (lines.size() < kChunk) {
    Append(lines);
    return;
  }
  // Pending bytes go first, or the large piece would land ahead of earlier lines.
  FlushOutput();
  WriteOut(lines);
}

void TextLineFile::WriteIntegerLine(std::int16_t value) { WriteTextLine(IntegerLineText(value)); }

void TextLineFile::WriteRealLine(float value) {
  CheckOpen();
  if (direction_ != Direction::Output) throw FileError(ErrorCode::BadFileMode, name_);
  // Tested here as well so that the error names the file, which RealLineText cannot do.
  if (!std::isfinite(value)) throw FileError(ErrorCode::Overflow, name_);
  WriteTextLine(RealLineText(value));
}

// Reads a new chunk only when the last is used up, so unread bytes are never overwritten. Once
// sawEnd_ is set, the file is not read again.
bool TextLineFile::FillInput() {
  if (position_ < buffer_.size()) return true;
  if (sawEnd_) return false;
  buffer_.resize(kChunk);
  position_ = 0;
  ssize_t got;
  do {
    got = ::read(fd_, buffer_.data(), kChunk);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    int error = errno;
    // The buffer was resized before the read; left so, its filler would pass for input.
    buffer_.clear();
    ThrowErrno(error, name_, hostPath_);
  }
  buffer_.resize(static_cast<std::size_t>(got));
  if (got == 0) sawEnd_ = true;
  return got > 0;
}

int TextLineFile::PeekByte() {
  if (!FillInput()) return -1;
  // Through unsigned char, so that bytes from 128 up do not turn negative and look like the end.
  int c = static_cast<unsigned char>(buffer_[position_]);
  if (c == kEndOfFileMark) {
    // Nothing after the mark is ever read.
    sawEnd_ = true;
    buffer_.clear();
    position_ = 0;
    return -1;
  }
  return c;
}

bool TextLineFile::AtEnd() {
  CheckOpen();
  if (direction_ != Direction::Input) throw FileError(ErrorCode::BadFileMode, name_);
  return PeekByte() < 0;
}

// A CR ends the line, with an LF straight after it taken along; the end of input also ends a last
// line that has no CR. Zero bytes are dropped. For example, "a", LF, CR, "b", CR, LF is one line
// of four characters: "a", LF, CR, "b".
std::string TextLineFile::ReadTextLine() {
  CheckOpen();
  if (direction_ != Direction::Input) throw FileError(ErrorCode::InputPastEnd, name_);
  if (PeekByte() < 0) throw FileError(ErrorCode::InputPastEnd, name_);
  std::string line;
  for (int c = PeekByte(); c >= 0; c = PeekByte()) {
    ++position_;
    if (c == '\r') {
      // The peek may load the next chunk, so a CR LF pair split between two chunks is still one
      // line end.
      if (PeekByte() == '\n') ++position_;
      break;
    }
    if (c == '\n') {
      // A lone line feed belongs to the text, and so does a carriage return right after it.
      line += '\n';
      if (PeekByte() == '\r') {
        line += '\r';
        ++position_;
      }
      continue;
    }
    if (c != 0) line += static_cast<char>(c);
  }
  return line;
}

std::string JoinedTextLines(std::string_view bytes) {
  // Nothing after the end mark is ever read.
  bytes = bytes.substr(0, bytes.find(static_cast<char>(kEndOfFileMark)));
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    // Put before each line but the first, so a final line end adds nothing: "a", CR, LF, "b", CR,
    // LF gives "a", CR, LF, "b". Each pass consumes at least one byte, so `at` is 0 only for the
    // first line, even when that line is empty.
    if (at > 0) text += "\r\n";
    // One line, as ReadTextLine reads it.
    while (at < bytes.size()) {
      const char c = bytes[at++];
      if (c == '\r') {
        if (at < bytes.size() && bytes[at] == '\n') ++at;
        break;
      }
      if (c == '\n') {
        text += '\n';
        if (at < bytes.size() && bytes[at] == '\r') text += bytes[at++];
        continue;
      }
      if (c != '\0') text += c;
    }
  }
  return text;
}

}  // namespace brix::fileio
