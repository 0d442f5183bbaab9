#pragma once
// A file of fixed-length records addressed from 1, opened shared with the board software:
// no locks, every write one positioned transfer of one record.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace brix::fileio {

enum class Access { ReadOnly, ReadWrite };
// What an opening for reading does with a file that does not exist: make it empty, as the
// board's own file rules open every record file, or leave it missing and fail with 53 (for a
// caller that must make nothing in the board).
enum class Missing { Create, Refuse };

class RecordFile {
 public:
  // Creates a missing file empty, for read-only access too, unless `missing` refuses that
  // (reading only). Throws FileError.
  static RecordFile Open(std::string_view name, std::size_t recordLength, Access access,
                         Missing missing = Missing::Create);
  // Read only; creates nothing. nullopt when the file does not exist; other failures throw.
  static std::optional<RecordFile> OpenExisting(std::string_view name, std::size_t recordLength);
  // Open, for a file kept open from one use to the next: what was opened is remembered, so that
  // RecordCountIfStillNamed can tell whether it may serve again. Holding it locks nothing.
  static RecordFile OpenToHold(std::string_view name, std::size_t recordLength, Access access,
                               Missing missing = Missing::Create);

  // For a file OpenToHold opened: the record count, when its board name, resolved and looked at
  // (not followed) now, still leads to the very file open here by a name of the board's
  // directory that is no link, and, open for writing, the file is still no hard link of
  // another account (write_rule.hpp), with the permissions and owner it was opened under; one
  // look at the name, no other call. Nothing otherwise (replaced, renamed, made a link, its
  // permissions or owner changed, or a file of another kind of opening): the caller opens the
  // name afresh, under every check of an opening.
  std::optional<std::uint32_t> RecordCountIfStillNamed() const;

  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  // The current length, asked of the file each time since others may change it. A length
  // beyond 32 bits reads as 0xFFFFFFFF.
  std::uint32_t Length() const;
  // Whole records only; a trailing partial record does not count.
  std::uint32_t RecordCount() const;
  // The same count for a reader that sizes memory by it: a file of more than `most` records
  // throws 7 naming the file and its length (TooLargeError), whatever its length.
  std::uint32_t RecordCountAtMost(std::uint32_t most) const;

  // Record numbers below 1 throw 63, a buffer longer than the record length 59. What lies past
  // the end of the file reads as zero bytes, without an error.
  void Read(std::int32_t recordNumber, std::span<std::uint8_t> buffer) const;
  // Records `first`, `first` + 1, ... into `buffer`, whose length must be a whole number of
  // records (59 otherwise), in as few transfers as the system allows. Past the end of the
  // file the buffer reads as zero bytes, as with Read.
  void ReadRecords(std::int32_t first, std::span<std::uint8_t> buffer) const;
  // Writes exactly `bytes` at the record's offset and flushes it to disk before returning.
  // Throws 75 on a file opened read only.
  void Write(std::int32_t recordNumber, std::span<const std::uint8_t> bytes);
  // The same without the flush. A transfer the system cuts short is finished; when the rest
  // cannot be written it throws, and the record may then be partly written. A writer of many
  // records that has checked the file-size limit for the farthest of them once says so
  // (`limitChecked`), so that the limit is not asked of the system again for each.
  void WriteBytes(std::int32_t recordNumber, std::span<const std::uint8_t> bytes,
                  bool limitChecked = false);
  // Flushes what was written to disk: the errno value when that fails, else 0.
  int Flush();

  // Closing a closed file does nothing. Operations on a closed file throw 52.
  void Close();
  bool IsOpen() const noexcept { return fd_ >= 0; }

  std::size_t RecordLength() const noexcept { return recordLength_; }
  Access GetAccess() const noexcept { return access_; }
  const std::string& Name() const noexcept { return name_; }
  const std::string& HostPath() const noexcept { return hostPath_; }

 private:
  RecordFile(int fd, std::string name, std::string hostPath, std::size_t recordLength,
             Access access) noexcept;
  // The descriptor of `name` (resolved to `hostPath`) opened as Open opens it; for writing,
  // `dirInfo` receives what fstat said of the directory that holds it.
  static int OpenFd(std::string_view name, const std::string& hostPath, Access access,
                    Missing missing, struct stat& dirInfo);
  std::uint64_t Size() const;
  void CheckTransfer(std::int32_t recordNumber, std::size_t size) const;
  void ReadAt(std::int32_t recordNumber, std::span<std::uint8_t> buffer) const;

  int fd_ = -1;
  std::string name_;
  std::string hostPath_;
  std::size_t recordLength_ = 0;
  Access access_ = Access::ReadOnly;
  // OpenToHold's: what fstat said of the file opened (st_ino 0 for any other opening) and, when
  // opened for writing, of its directory.
  struct stat opened_ {};
  struct stat dir_ {};
};

}  // namespace brix::fileio
