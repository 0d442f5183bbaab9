/*
 * Opens regular files with uniform error handling and wraps closing, changing owner and flushing.
 * Both open functions end in OpenRegularAt, whose caller owns a descriptor of 0 or more and must
 * tell the negative results apart: they are outcomes it allowed through its flags or arguments,
 * while other failures throw.
 */
#include "fileio/host_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "fileio/posix_error.hpp"

namespace brix::fileio::host {

int OpenRegular(const std::string& hostPath, int flags, std::string_view boardName,
                bool missingOk) {
  return OpenRegularAt(AT_FDCWD, hostPath, flags, boardName, hostPath, missingOk);
}

int OpenRegularAt(int dirFd, const std::string& entry, int flags, std::string_view boardName,
                  const std::string& hostPath, bool missingOk, struct stat* info, bool refusalOk) {
  int fd;
  do {
    fd = ::openat(dirFd, entry.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    int error = errno;
    // ENOENT can also mean that a directory of the path is missing, so -1 is returned only if the
    // mapping says FileNotFound; otherwise the error is thrown.
    if (missingOk && error == ENOENT && ErrorFromErrno(error, hostPath) == ErrorCode::FileNotFound)
      return -1;
    if (error == ELOOP && (flags & O_NOFOLLOW) != 0) return -2;
    const bool refused = error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
    if (refusalOk && refused) return kRefused;
    ThrowErrno(error, boardName, hostPath);
  }
  struct stat opened {};
  // The type is read from the open descriptor, so it belongs to the file opened even if the name
  // has since been changed.
  if (::fstat(fd, &opened) != 0) {
    int error = errno;
    CloseQuietly(fd);
    ThrowErrno(error, boardName, hostPath);
  }
  if (!S_ISREG(opened.st_mode)) {
    CloseQuietly(fd);
    throw FileError(ErrorCode::PathFileAccessError, std::string(boardName));
  }
  // O_NONBLOCK kept a FIFO from blocking the open; on a regular file it has no effect, so it
  // stays set rather than cost two more calls for every file read.
  if (info != nullptr) *info = opened;
  return fd;
}

void CloseQuietly(int fd) noexcept {
  if (fd >= 0) ::close(fd);
}

void GiveOwner(int fd, uid_t uid, gid_t gid) noexcept {
  if (::fchown(fd, uid, gid) == 0) return;
  // A uid of -1 tells fchown to leave the owner alone. The result is dropped because a refusal
  // here is acceptable.
  [[maybe_unused]] const int groupOnly = ::fchown(fd, static_cast<uid_t>(-1), gid);
}

int FlushToDisk(int fd) noexcept {
  int result;
  do {
    result = ::fdatasync(fd);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

}  // namespace brix::fileio::host
