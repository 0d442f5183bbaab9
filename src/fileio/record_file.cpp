/*
 * Reads and writes fixed-length records, numbered from 1, in a file known by its board name. Open,
 * OpenToHold and OpenExisting resolve the name, get a descriptor and put it in a RecordFile, which
 * closes it. Transfers pass CheckTransfer first, then ReadAt or WriteBytes works at an explicit
 * offset, so the descriptor's own position plays no part. OpenToHold also records the file's
 * identity, from which RecordCountIfStillNamed tells whether the open descriptor may still be
 * used. Write flushes as well, while WriteBytes leaves that to a later Flush.
 */
#include "fileio/record_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "fileio/dos_names.hpp"
#include "fileio/error_code.hpp"
#include "fileio/file_ops.hpp"
#include "fileio/host_directory.hpp"
#include "fileio/host_file.hpp"
#include "fileio/posix_error.hpp"
#include "fileio/write_rule.hpp"

namespace brix::fileio {

namespace {

void CheckRecordLength(std::size_t recordLength, std::string_view name) {
  // The record counts divide by the length, so 0 is refused before a RecordFile exists.
  if (recordLength == 0) throw FileError(ErrorCode::BadRecordLength, std::string(name));
}

std::uint32_t Clamp32(std::uint64_t value) {
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

RecordFile RecordFile::Open(std::string_view name, std::size_t recordLength, Access access,
                            Missing missing) {
  CheckRecordLength(recordLength, name);
  std::string hostPath = BoardNames().Resolve(name);
  struct stat dir {};
  const int fd = OpenFd(name, hostPath, access, missing, dir);
  RecordFile file(fd, std::string(name), std::move(hostPath), recordLength, access);
  // OpenFd fills it only where it goes through HostDirectory, which a ReadWrite opening always
  // does; the hard-link test in RecordCountIfStillNamed, made for ReadWrite alone, relies on that.
  file.dir_ = dir;
  return file;
}

RecordFile RecordFile::OpenToHold(std::string_view name, std::size_t recordLength, Access access,
                                  Missing missing) {
  RecordFile file = Open(name, recordLength, access, missing);
  if (::fstat(file.fd_, &file.opened_) != 0) ThrowErrno(errno, name, file.hostPath_);
  return file;
}

std::optional<std::uint32_t> RecordFile::RecordCountIfStillNamed() const {
  // An empty result means that the file has to be opened afresh. An inode number of 0 counts as a
  // file that OpenToHold has not recorded.
  if (fd_ < 0 || opened_.st_ino == 0) return std::nullopt;
  struct stat now {};
  // Resolve takes `now` to fill, so it has to come before the tests that read it. Another file put
  // under the same name is caught by comparing `now` with `opened_`.
  if (BoardNames().Resolve(name_, now) != hostPath_ ||
      !host::IsEntryOfCurrentDirectory(hostPath_) || !S_ISREG(now.st_mode) ||
      !host::SameFile(now, opened_)) {
    return std::nullopt;
  }
  // Its permissions or owner changed since: the descriptor keeps the access it was opened
  // with, so only an opening afresh meets what they allow now.
  if (now.st_mode != opened_.st_mode || now.st_uid != opened_.st_uid ||
      now.st_gid != opened_.st_gid) {
    return std::nullopt;
  }
  // A hard link another account made since: the opening afresh refuses it.
  if (access_ == Access::ReadWrite && IsForeignHardLink(now, dir_)) {
    return std::nullopt;
  }
  return Clamp32(static_cast<std::uint64_t>(now.st_size) / recordLength_);
}

int RecordFile::OpenFd(std::string_view name, const std::string& hostPath, Access access,
                       Missing missing, struct stat& dirInfo) {
  const bool write = access == Access::ReadWrite;
  // Reading follows any link; writing, and creating a missing file, keep to the write rule.
  int fd = write ? -1
                 : host::OpenRegular(hostPath, O_RDONLY, name,
                                     /*missingOk=*/missing == Missing::Create);
  // A negative descriptor leads on to the next step: open the existing file, else create it, else
  // open what another process created in between.
  if (fd < 0) {
    std::string entry;
    const HostDirectory dir = HostDirectory::OfFile(hostPath, name, entry);
    dirInfo = dir.Info();
    const int flags = write ? O_RDWR : O_RDONLY;
    if (write) fd = OpenToWrite(dir, entry, flags, name, /*missingOk=*/true);
    if (fd < 0) fd = CreateForOwner(dir, entry, flags, name);
    // Made by someone else meanwhile (or a link that leads nowhere): opened as it now stands.
    if (fd < 0) {
      fd = write ? OpenToWrite(dir, entry, flags, name) : host::OpenRegular(hostPath, flags, name);
    }
  }
  return fd;
}

std::optional<RecordFile> RecordFile::OpenExisting(std::string_view name,
                                                   std::size_t recordLength) {
  CheckRecordLength(recordLength, name);
  std::string hostPath = BoardNames().Resolve(name);
  // A missing file gives a negative descriptor here, and nothing is created.
  int fd = host::OpenRegular(hostPath, O_RDONLY, name, /*missingOk=*/true);
  if (fd < 0) return std::nullopt;
  return RecordFile(fd, std::string(name), std::move(hostPath), recordLength, Access::ReadOnly);
}

RecordFile::RecordFile(int fd, std::string name, std::string hostPath, std::size_t recordLength,
                       Access access) noexcept
    : fd_(fd),
      name_(std::move(name)),
      hostPath_(std::move(hostPath)),
      recordLength_(recordLength),
      access_(access) {}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      hostPath_(std::move(other.hostPath_)),
      recordLength_(other.recordLength_),
      access_(other.access_),
      opened_(other.opened_),
      dir_(other.dir_) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    host::CloseQuietly(fd_);
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
    hostPath_ = std::move(other.hostPath_);
    recordLength_ = other.recordLength_;
    access_ = other.access_;
    opened_ = other.opened_;
    dir_ = other.dir_;
  }
  return *this;
}

RecordFile::~RecordFile() { host::CloseQuietly(fd_); }

// With fd_ at -1, later sizes, transfers and flushes throw BadChannelNumber instead of reaching a
// descriptor number that the system may have given to another file.
void RecordFile::Close() { host::CloseQuietly(std::exchange(fd_, -1)); }

std::uint64_t RecordFile::Size() const {
  if (fd_ < 0) throw FileError(ErrorCode::BadChannelNumber, name_);
  struct stat info {};
  if (::fstat(fd_, &info) != 0) ThrowErrno(errno, name_, hostPath_);
  return static_cast<std::uint64_t>(info.st_size);
}

std::uint32_t RecordFile::Length() const { return Clamp32(Size()); }

// A partial record at the end is not counted: 1050 bytes with a length of 400 make 2 records.
std::uint32_t RecordFile::RecordCount() const { return Clamp32(Size() / recordLength_); }

std::uint32_t RecordFile::RecordCountAtMost(std::uint32_t most) const {
  const std::uint64_t size = Size();
  const std::uint64_t count = size / recordLength_;
  if (count > most) throw TooLargeError(name_, size, std::to_string(most) + " records");
  // Needs no clamp, as the count is no more than `most`, itself 32 bits.
  return static_cast<std::uint32_t>(count);
}

void RecordFile::CheckTransfer(std::int32_t recordNumber, std::size_t size) const {
  if (fd_ < 0) throw FileError(ErrorCode::BadChannelNumber, name_);
  if (recordNumber <= 0) throw FileError(ErrorCode::BadRecordNumber, name_);
  if (size > recordLength_) throw FileError(ErrorCode::BadRecordLength, name_);
  constexpr auto kMaxOffset = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
  // Asks whether recordNumber * recordLength_, the end of the record, fits off_t, by a division
  // that cannot overflow. The test for a number above 0 has to come first, as the number is the
  // divisor.
  if (recordLength_ > kMaxOffset / static_cast<std::uint64_t>(recordNumber)) {
    throw FileError(ErrorCode::BadRecordNumber, name_);
  }
}

void RecordFile::Read(std::int32_t recordNumber, std::span<std::uint8_t> buffer) const {
  CheckTransfer(recordNumber, buffer.size());
  ReadAt(recordNumber, buffer);
}

void RecordFile::ReadRecords(std::int32_t first, std::span<std::uint8_t> buffer) const {
  // Size 0 passes the one-record limit, as the buffer may hold many records; the descriptor and
  // the first number are still checked.
  CheckTransfer(first, 0);
  if (buffer.size() % recordLength_ != 0) throw FileError(ErrorCode::BadRecordLength, name_);
  // The last record must be addressable too.
  const std::uint64_t count = buffer.size() / recordLength_;
  constexpr auto kMaxOffset = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
  // The last record is first - 1 + count: 3 records from number 5 end at 7.
  if (count > 0 && (static_cast<std::uint64_t>(first) - 1 + count) >
                       kMaxOffset / static_cast<std::uint64_t>(recordLength_)) {
    throw FileError(ErrorCode::BadRecordNumber, name_);
  }
  ReadAt(first, buffer);
}

void RecordFile::ReadAt(std::int32_t recordNumber, std::span<std::uint8_t> buffer) const {
  // Record 3 with a length of 400 starts at byte 800. Both callers have checked the range, so the
  // product fits.
  const auto offset =
      static_cast<off_t>(static_cast<std::uint64_t>(recordNumber - 1) * recordLength_);
  std::size_t done = 0;
  while (done < buffer.size()) {
    ssize_t got =
        ::pread(fd_, buffer.data() + done, buffer.size() - done, offset + static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno, name_, hostPath_);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  // Whatever lies past the end of the file reads as zeros, and no error tells the caller so.
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(done), buffer.end(), std::uint8_t{0});
}

void RecordFile::Write(std::int32_t recordNumber, std::span<const std::uint8_t> bytes) {
  WriteBytes(recordNumber, bytes);
  if (int error = Flush()) ThrowErrno(error, name_, hostPath_);
}

void RecordFile::WriteBytes(std::int32_t recordNumber, std::span<const std::uint8_t> bytes,
                            bool limitChecked) {
  // Fewer bytes than the record length are allowed and leave the rest of the record as it was.
  CheckTransfer(recordNumber, bytes.size());
  if (access_ != Access::ReadWrite) throw FileError(ErrorCode::PathFileAccessError, name_);
  if (bytes.empty()) return;
  const auto offset =
      static_cast<off_t>(static_cast<std::uint64_t>(recordNumber - 1) * recordLength_);
  // The limit is tested against the end of the write, not its start. A caller that passes
  // `limitChecked` has to have made this check for its range already.
  if (!limitChecked) CheckFileSizeLimit(static_cast<std::uint64_t>(offset) + bytes.size(), name_);
  // One transfer, so that a reader sharing the file never sees a record written in pieces by
  // us; one the system cuts short (a full disk, a quota) is finished when the rest fits.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put =
        ::pwrite(fd_, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) ThrowErrno(errno, name_, hostPath_);
    if (put == 0) throw FileError(ErrorCode::DiskFull, name_);
    done += static_cast<std::size_t>(put);
  }
}

int RecordFile::Flush() {
  if (fd_ < 0) throw FileError(ErrorCode::BadChannelNumber, name_);
  // The result is 0 or an errno value, which the caller has to look at, as Write does.
  return host::FlushToDisk(fd_);
}

}  // namespace brix::fileio
