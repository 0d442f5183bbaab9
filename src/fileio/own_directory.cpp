/*
 * Opens or makes the program's directory inside a board and does the file work in it relative to
 * that one descriptor, so a later change of the path does not redirect it. Make and OpenExisting
 * give an OwnDirectory; its TryOpenFile is the base of OpenFile, which Replace uses in turn, while
 * Read opens without creating. An OwnFile owns its descriptor and throws errors under the name it
 * was given. Where a close or an unlink comes before errno is used, errno is copied first, as
 * those calls may change it.
 */
#include "fileio/own_directory.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

#include "fileio/error_code.hpp"
#include "fileio/host_file.hpp"
#include "fileio/posix_error.hpp"
#include "fileio/write_rule.hpp"

namespace brix::fileio {

namespace {

// `extraFlags`: O_NOFOLLOW for `.brixdbm` itself; the board directory may be reached through a
// link, as -C may name it, and is opened with O_PATH, as a directory that may be searched but
// not listed is still a board.
int OpenDirectoryAt(int at, const char* name, int extraFlags = O_NOFOLLOW) {
  int fd;
  do {
    fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | extraFlags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Gives a file or directory just made the board directory's owner, group and permission bits
// (`mode` already without the bits it must not have). The owner is only root's to give; the
// group is given when this account is one of its members.
void TakeBoardsOwner(int fd, const struct stat& board, mode_t mode) {
  // Needed because the umask may have cut the bits given at creation, and done before the owner
  // changes, while this account may still set them. If it fails, the narrower creation mode stays.
  [[maybe_unused]] const int modeSet = ::fchmod(fd, mode);
  host::GiveOwner(fd, board.st_uid, board.st_gid);
}

std::string OwnName(std::string_view name) {
  return std::string(kOwnDirectoryName) + "/" + std::string(name);
}

void WriteAll(int fd, std::string_view bytes, const std::string& name) {
  std::size_t done = 0;
  // A write may take only part of the bytes, so the loop goes on from `done`; an interrupted one
  // took none and is repeated.
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) ThrowErrno(errno, name, name);
    if (put == 0) throw FileError(ErrorCode::DiskFull, name);
    done += static_cast<std::size_t>(put);
  }
}

}  // namespace

std::variant<OwnDirectory, OwnDirectoryFailure> OwnDirectory::Make(const std::string& boardDir) {
  const int board = OpenDirectoryAt(AT_FDCWD, boardDir.c_str(), O_PATH);
  if (board < 0) return OwnDirectoryFailure{errno};
  struct stat info {};
  if (::fstat(board, &info) != 0) {
    const int error = errno;
    host::CloseQuietly(board);
    return OwnDirectoryFailure{error};
  }
  // Opened first: a board directory this account may not write still lets it use the
  // directory an earlier run made.
  const std::string name(kOwnDirectoryName);
  bool made = false;
  int fd = OpenDirectoryAt(board, name.c_str());
  if (fd < 0 && errno == ENOENT) {
    // 0700 keeps other accounts out until TakeBoardsOwner sets the final mode. EEXIST means
    // another process made it first; `made` then stays false, and its owner and mode are left
    // alone.
    made = ::mkdirat(board, name.c_str(), 0700) == 0;
    if (!made && errno != EEXIST) {
      const int error = errno;
      host::CloseQuietly(board);
      return OwnDirectoryFailure{error};
    }
    fd = OpenDirectoryAt(board, name.c_str());
  }
  const int error = errno;
  host::CloseQuietly(board);
  if (fd < 0) return OwnDirectoryFailure{error == ELOOP ? ENOTDIR : error};
  if (made) TakeBoardsOwner(fd, info, info.st_mode & 0777);
  return OwnDirectory(fd);
}

std::optional<OwnDirectory> OwnDirectory::OpenExisting(const std::string& boardDir) {
  const std::string path = boardDir + "/" + std::string(kOwnDirectoryName);
  const int fd = OpenDirectoryAt(AT_FDCWD, path.c_str());
  if (fd >= 0) return OwnDirectory(fd);
  // A missing board directory gives ENOENT as well and so also returns nothing.
  if (errno == ENOENT) return std::nullopt;
  ThrowErrno(errno == ELOOP ? ENOTDIR : errno, kOwnDirectoryName, path);
}

// The -1 left behind keeps the source's destructor from closing the descriptor that has moved.
OwnDirectory::OwnDirectory(OwnDirectory&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

OwnDirectory& OwnDirectory::operator=(OwnDirectory&& other) noexcept {
  if (this != &other) {
    host::CloseQuietly(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

OwnDirectory::~OwnDirectory() { host::CloseQuietly(fd_); }

std::variant<OwnFile, int> OwnDirectory::TryOpenFile(std::string_view name) const {
  const std::string path(name);
  bool made = true;
  int fd;
  do {
    // O_EXCL tells a file made here from one that was there, and only the first gets the board's
    // owner. A link of that name also fails with EEXIST, and the second open then refuses it with
    // ELOOP.
    fd = ::openat(fd_, path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
      made = false;
      // O_NONBLOCK keeps the open from hanging on a special file before S_ISREG can reject it; it
      // is cleared again below.
      fd = ::openat(fd_, path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno == ELOOP ? EACCES : errno;
  struct stat info {};
  struct stat directory {};
  // The write rule's hard links: another account's file linked in here is never written.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fstat(fd_, &directory) != 0 ||
      IsForeignHardLink(info, directory)) {
    host::CloseQuietly(fd);
    return EACCES;
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  if (made) TakeBoardsOwner(fd, directory, directory.st_mode & 0666);
  return OwnFile(fd, OwnName(name));
}

OwnFile OwnDirectory::OpenFile(std::string_view name) const {
  auto opened = TryOpenFile(name);
  if (const int* error = std::get_if<int>(&opened))
    ThrowErrno(*error, OwnName(name), OwnName(name));
  return std::move(std::get<OwnFile>(opened));
}

std::optional<std::string> OwnDirectory::Read(std::string_view name, std::uint64_t most) const {
  const std::string path(name);
  int fd;
  do {
    fd = ::openat(fd_, path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0 && errno == ENOENT) return std::nullopt;
  if (fd < 0) ThrowErrno(errno, OwnName(name), OwnName(name));
  // From here the OwnFile closes the descriptor, also when ReadAll throws.
  OwnFile file(fd, OwnName(name));
  return file.ReadAll(most);
}

void OwnDirectory::Replace(std::string_view name, std::string_view bytes) const {
  const std::string target(name);
  // Replacing "journal" goes through ".journal.new". A leftover from a broken-off run is removed
  // first, so that OpenFile makes the file anew with the board's owner and mode.
  const std::string temporary = "." + target + ".new";
  const std::string shown = OwnName(name);
  (void)::unlinkat(fd_, temporary.c_str(), 0);
  {
    OwnFile file = OpenFile(temporary);
    WriteAll(file.Fd(), bytes, shown);
    // Flushed before the rename, or a crash could leave the name on a file whose bytes never
    // reached the disk.
    if (int error = host::FlushToDisk(file.Fd())) ThrowErrno(error, shown, shown);
  }
  if (::renameat(fd_, temporary.c_str(), fd_, target.c_str()) != 0) {
    const int error = errno;
    (void)::unlinkat(fd_, temporary.c_str(), 0);
    ThrowErrno(error, shown, shown);
  }
  // The rename itself is sure to last only once the directory is flushed. When this fails, the new
  // content already stands under the name.
  if (::fsync(fd_) != 0) ThrowErrno(errno, shown, shown);
}

OwnFile::OwnFile(OwnFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), name_(std::move(other.name_)) {}

OwnFile& OwnFile::operator=(OwnFile&& other) noexcept {
  if (this != &other) {
    host::CloseQuietly(fd_);
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
  }
  return *this;
}

OwnFile::~OwnFile() { host::CloseQuietly(fd_); }

void OwnFile::Append(std::string_view bytes) {
  // Moves the descriptor's offset, which the reads and Overwrite do not use, as they pass their
  // own positions.
  if (::lseek(fd_, 0, SEEK_END) < 0) ThrowErrno(errno, name_, name_);
  WriteAll(fd_, bytes, name_);
  if (int error = host::FlushToDisk(fd_)) ThrowErrno(error, name_, name_);
}

std::string OwnFile::ReadAll(std::uint64_t most) const {
  const std::uint64_t size = Size();
  if (size > most) throw TooLargeError(name_, size, std::to_string(most) + " bytes");
  // One byte past the bound tells a file that grew while it was read.
  const std::uint64_t wanted =
      std::min<std::uint64_t>(most, std::numeric_limits<std::size_t>::max() - 1);
  // With `most` 1000 this asks for 1001 bytes, and getting them all proves the file too long. The
  // cap on `wanted` keeps the + 1 from wrapping to 0.
  std::string bytes = ReadAtMost(static_cast<std::size_t>(wanted) + 1);
  if (bytes.size() > most)
    throw TooLargeError(name_, std::max(Size(), std::uint64_t{bytes.size()}),
                        std::to_string(most) + " bytes");
  return bytes;
}

std::string OwnFile::ReadAtMost(std::size_t most) const {
  std::string bytes;
  char buffer[65536];
  for (off_t at = 0;;) {
    // With `most` 100000 a full first read takes 65536 bytes and the next request is for 34464.
    // With `most` 0 nothing is requested, pread gives 0 and the result is empty.
    const ssize_t got = ::pread(fd_, buffer, std::min(sizeof buffer, most - bytes.size()), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowErrno(errno, name_, name_);
    if (got == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(got));
    at += got;
    if (bytes.size() == most) return bytes;
  }
}

void OwnFile::Overwrite(std::string_view bytes) {
  // Emptied first so that a shorter text leaves no old tail; until the writes finish, another
  // reader can see an empty or partial file.
  if (::ftruncate(fd_, 0) != 0) ThrowErrno(errno, name_, name_);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put =
        ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) ThrowErrno(put < 0 ? errno : ENOSPC, name_, name_);
    done += static_cast<std::size_t>(put);
  }
}

std::uint64_t OwnFile::Size() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) ThrowErrno(errno, name_, name_);
  return static_cast<std::uint64_t>(info.st_size);
}

}  // namespace brix::fileio
