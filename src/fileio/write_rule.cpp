#include "fileio/write_rule.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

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

// The chain of links that `entry` of `dirFd` begins, followed one link at a time so that every
// link of it is seen: each one's lstat goes to `links`. Returns the directory (O_PATH) that holds
// the name at the chain's end, that name in `name`; the directories on the way are followed as
// any path's are. -1 with errno set when a part is missing, and with ELOOP when a link changed
// while it was read or the chain is longer than the kernel would follow.
int FollowChain(int dirFd, const std::string& entry, std::vector<struct stat>& links,
                std::string& name) {
  constexpr int kMostLinks = 40;
  int at = OpenAt(dirFd, ".", O_PATH | O_DIRECTORY);
  name = entry;
  while (at >= 0) {
    struct stat link {};
    if (::fstatat(at, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0) break;
    if (!S_ISLNK(link.st_mode)) return at;
    char text[PATH_MAX];
    const ssize_t length = ::readlinkat(at, name.c_str(), text, sizeof text);
    struct stat again {};
    if (links.size() == kMostLinks || length <= 0 || length == sizeof text ||
        ::fstatat(at, name.c_str(), &again, AT_SYMLINK_NOFOLLOW) != 0 ||
        !host::SameFile(again, link)) {
      errno = ELOOP;
      break;
    }
    links.push_back(link);
    const std::string_view target(text, static_cast<std::size_t>(length));
    const std::size_t slash = target.find_last_of('/');
    name = target.substr(slash == std::string_view::npos ? 0 : slash + 1);
    const std::string holder = slash == std::string_view::npos ? "."
                               : slash == 0                    ? "/"
                                            : std::string(target.substr(0, slash));
    const int next = OpenAt(at, holder, O_PATH | O_DIRECTORY);
    host::CloseQuietly(at);
    at = next;
  }
  const int error = errno;
  host::CloseQuietly(at);
  errno = error;
  return -1;
}

// `entry` is a symbolic link. Every link of the chain it begins is held to the link rule with
// the file at its end before that file is opened, so that a file of another account is never
// even opened for writing, and again on the opened descriptor: the file is opened in the
// directory the chain ended in, by a name that must not be a link, so a link or a file swapped
// meanwhile is refused. The file at the end keeps to the hard-link rule in its own directory.
int OpenThroughLink(const HostDirectory& dir, const std::string& entry, int flags,
                    std::string_view boardName, bool missingOk) {
  struct stat ahead {};
  if (::fstatat(dir.Fd(), entry.c_str(), &ahead, 0) != 0) {
    if (missingOk && errno == ENOENT) return -1;  // a link that leads nowhere
    Failed(errno, -1, dir, entry, boardName);
  }
  if (!S_ISREG(ahead.st_mode)) {
    throw FileError(ErrorCode::PathFileAccessError, std::string(boardName));
  }
  std::vector<struct stat> links;
  std::string name;
  const int at = FollowChain(dir.Fd(), entry, links, name);
  if (at < 0 && errno == ELOOP) Refuse(-1, boardName, kLinkToAnotherAccount);
  if (at < 0) Failed(errno, -1, dir, entry, boardName);
  auto mayFollowAll = [&](const struct stat& file) {
    return std::ranges::all_of(links, [&](const struct stat& l) { return MayFollowLink(l, file); });
  };
  struct stat holder {};
  const bool held = ::fstat(at, &holder) == 0;
  const int fd =
      held && mayFollowAll(ahead) ? OpenAt(at, name, flags | O_NOFOLLOW | O_NONBLOCK) : -2;
  const int error = errno;
  host::CloseQuietly(at);
  if (fd == -2 || (fd < 0 && error == ELOOP)) Refuse(-1, boardName, kLinkToAnotherAccount);
  if (fd < 0) Failed(error, -1, dir, entry, boardName);
  struct stat target {};
  if (::fstat(fd, &target) != 0) Failed(errno, fd, dir, entry, boardName);
  if (!host::SameFile(target, ahead) || !mayFollowAll(target)) {
    Refuse(fd, boardName, kLinkToAnotherAccount);
  }
  if (IsForeignHardLink(target, holder)) Refuse(fd, boardName, kHardLinkOfAnotherAccount);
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
