#pragma once
// The program's own directory in a board, `.brixdbm/`: the board lock and the journal live
// there, apart from every file of the board's. It takes the board directory's owner, group and
// permission bits, so that whichever of the sysops' accounts runs the program next can use it.
// Every file in it is reached through the one open directory, never by a path again.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace brix::fileio {

inline constexpr std::string_view kOwnDirectoryName = ".brixdbm";

// Why the directory could not be made or opened: the errno value of the failing call.
struct OwnDirectoryFailure {
  int error = 0;
};

// A file of the directory kept open: the journal, the lock.
class OwnFile {
 public:
  OwnFile(OwnFile&& other) noexcept;
  OwnFile& operator=(OwnFile&& other) noexcept;
  OwnFile(const OwnFile&) = delete;
  OwnFile& operator=(const OwnFile&) = delete;
  ~OwnFile();

  // Adds `bytes` at the end and flushes them to disk; throws FileError naming the file.
  void Append(std::string_view bytes);
  // Every byte of the file, which may hold at most `most`: a longer one, or one that grows past
  // it while it is read, is refused before it is read whole (TooLargeError).
  std::string ReadAll(std::uint64_t most) const;
  // The file's first `most` bytes, all of a shorter one: for a file of a few lines, which may
  // still claim any length (a sparse file) and must cost no more than those lines.
  std::string ReadAtMost(std::size_t most) const;
  // Replaces the whole content in place (for the lock's few bytes); not flushed.
  void Overwrite(std::string_view bytes);
  std::uint64_t Size() const;
  int Fd() const noexcept { return fd_; }
  const std::string& Name() const noexcept { return name_; }

 private:
  friend class OwnDirectory;
  OwnFile(int fd, std::string name) noexcept : fd_(fd), name_(std::move(name)) {}
  int fd_ = -1;
  std::string name_;  // ".brixdbm/journal": as messages name it
};

class OwnDirectory {
 public:
  // Opens `.brixdbm` in `boardDir`, making it first when it is missing. A symbolic link or
  // anything but a directory of that name is refused (ENOTDIR).
  static std::variant<OwnDirectory, OwnDirectoryFailure> Make(const std::string& boardDir = ".");
  // Opens it only when it is there; creates nothing. Failures other than its absence throw.
  static std::optional<OwnDirectory> OpenExisting(const std::string& boardDir = ".");

  OwnDirectory(OwnDirectory&& other) noexcept;
  OwnDirectory& operator=(OwnDirectory&& other) noexcept;
  OwnDirectory(const OwnDirectory&) = delete;
  OwnDirectory& operator=(const OwnDirectory&) = delete;
  ~OwnDirectory();

  // Opens `name` for reading and writing, made when missing with the directory's owner and its
  // permission bits without the execute ones. Throws FileError; a link of that name is refused.
  OwnFile OpenFile(std::string_view name) const;
  // The same, the failure as its errno value (a link or a non-regular file as EACCES).
  std::variant<OwnFile, int> TryOpenFile(std::string_view name) const;
  // Every byte of `name`, at most `most` as ReadAll has it, or nothing when it does not exist.
  std::optional<std::string> Read(std::string_view name, std::uint64_t most) const;
  // Replaces `name` whole: a temporary file of the directory, flushed, renamed over it, and the
  // directory flushed.
  void Replace(std::string_view name, std::string_view bytes) const;

 private:
  explicit OwnDirectory(int fd) noexcept : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace brix::fileio
