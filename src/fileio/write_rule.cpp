#include "fileio/write_rule.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "fileio/error_code.hpp"
#include "fileio/host_file.hpp"
#include "fileio/posix_error.hpp"

namespace brix::fileio {

namespace {

int OpenAt(int dirFd, const std::string& entry, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::openat(dirFd, entry.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

[[noreturn]] void Refuse(int fd, std::string_view boardName, std::string_view refusal) {
  host::CloseQuietly(fd);
  throw FileError(ErrorCode::PathFileAccessError, std::string(boardName), std::string(refusal));
}

// A board file is a regular file: a FIFO must not block the program (hence the open without
// waiting), a device is no board file.
void RequireRegular(int fd, const struct stat& info, std::string_view boardName) {
  if (S_ISREG(info.st_mode)) {
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return;
  }
  host::CloseQuietly(fd);
  throw FileError(ErrorCode::PathFileAccessError, std::string(boardName));
}

[[noreturn]] void Failed(int error, int fd, const HostDirectory& dir, const std::string& entry,
                         std::string_view boardName) {
  host::CloseQuietly(fd);
  ThrowErrno(error, boardName, dir.PathOf(entry));
}

// `entry` is a symbolic link. What it leads to is held to the link rule before it is opened, so
// that a file of another account is never even opened for writing, and again on the opened
// descriptor with the link as it is after the open: a link or a file swapped meanwhile is
// refused.
int OpenThroughLink(const HostDirectory& dir, const std::string& entry, int flags,
                    std::string_view boardName, bool missingOk) {
  struct stat link {};
  struct stat ahead {};
  if (::fstatat(dir.Fd(), entry.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0) {
    Failed(errno, -1, dir, entry, boardName);
  }
  if (::fstatat(dir.Fd(), entry.c_str(), &ahead, 0) != 0) {
    if (missingOk && errno == ENOENT) return -1;  // a link that leads nowhere
    Failed(errno, -1, dir, entry, boardName);
  }
  if (!MayFollowLink(link, ahead)) Refuse(-1, boardName, kLinkToAnotherAccount);
  if (!S_ISREG(ahead.st_mode)) {
    throw FileError(ErrorCode::PathFileAccessError, std::string(boardName));
  }
  const int fd = OpenAt(dir.Fd(), entry, flags | O_NONBLOCK);
  if (fd < 0) Failed(errno, -1, dir, entry, boardName);
  struct stat target {};
  struct stat after {};
  if (::fstat(fd, &target) != 0) Failed(errno, fd, dir, entry, boardName);
  const bool same = host::SameFile(target, ahead) &&
                    ::fstatat(dir.Fd(), entry.c_str(), &after, AT_SYMLINK_NOFOLLOW) == 0 &&
                    S_ISLNK(after.st_mode) && host::SameFile(after, link);
  if (!same || !MayFollowLink(link, target)) Refuse(fd, boardName, kLinkToAnotherAccount);
  RequireRegular(fd, target, boardName);
  return fd;
}

}  // namespace

bool MayFollowLink(const struct stat& link, const struct stat& target) {
  return link.st_uid == ::geteuid() || link.st_uid == target.st_uid;
}

bool IsForeignHardLink(const struct stat& file, const struct stat& dir) {
  return S_ISREG(file.st_mode) && file.st_nlink > 1 && file.st_uid != dir.st_uid;
}

int OpenToWrite(const HostDirectory& dir, const std::string& entry, int flags,
                std::string_view boardName, bool missingOk) {
  // Another account's hard-linked file: refused on its name before it is opened, and on the
  // descriptor after, whatever was swapped in between.
  struct stat named {};
  if (::fstatat(dir.Fd(), entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      IsForeignHardLink(named, dir.Info())) {
    Refuse(-1, boardName, kHardLinkOfAnotherAccount);
  }
  const int fd = OpenAt(dir.Fd(), entry, flags | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ELOOP) return OpenThroughLink(dir, entry, flags, boardName, missingOk);
    if (missingOk && errno == ENOENT) return -1;
    Failed(errno, -1, dir, entry, boardName);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) Failed(errno, fd, dir, entry, boardName);
  if (IsForeignHardLink(info, dir.Info())) Refuse(fd, boardName, kHardLinkOfAnotherAccount);
  RequireRegular(fd, info, boardName);
  return fd;
}

int CreateForOwner(const HostDirectory& dir, const std::string& entry, int flags,
                   std::string_view boardName, mode_t mode) {
  const int fd = OpenAt(dir.Fd(), entry, flags | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
  if (fd < 0 && errno == EEXIST) return -1;
  if (fd < 0) Failed(errno, -1, dir, entry, boardName);
  GiveToOwnerOf(fd, dir);
  return fd;
}

void GiveToOwnerOf(int fd, const HostDirectory& dir) noexcept {
  if (::geteuid() != 0) return;
  struct stat info {};
  if (::fstat(fd, &info) != 0) return;
  if (info.st_uid == dir.Info().st_uid && info.st_gid == dir.Info().st_gid) return;
  host::GiveOwner(fd, dir.Info().st_uid, dir.Info().st_gid);
}

}  // namespace brix::fileio
