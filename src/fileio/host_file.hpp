#pragma once
// Small POSIX helpers shared by the file types of this layer; not for use above it.

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace brix::fileio::host {

// open(2) retried on EINTR, refusing anything but a regular file (a directory or a device is
// not a board file, and a FIFO must not block the program). Returns the descriptor or throws
// the mapped FileError naming `boardName`. ENOENT is returned as -1 when `missingOk`.
int OpenRegular(const std::string& hostPath, int flags, std::string_view boardName,
                bool missingOk = false);
// The same for `entry` of the open directory `dirFd`; `hostPath` names it for the errors.
// `info`, when given, receives what fstat(2) said of the file opened. With O_NOFOLLOW in
// `flags`, an entry that is a symbolic link is not opened and no failure either: -2. With
// `refusalOk`, an opening the system refuses to this account or on this file system (EACCES,
// EPERM, EROFS, ETXTBSY) is no failure either: kRefused.
inline constexpr int kRefused = -3;
int OpenRegularAt(int dirFd, const std::string& entry, int flags, std::string_view boardName,
                  const std::string& hostPath, bool missingOk = false, struct stat* info = nullptr,
                  bool refusalOk = false);

void CloseQuietly(int fd) noexcept;

// Two stat results of one file (device and inode).
inline bool SameFile(const struct stat& a, const struct stat& b) noexcept {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `hostPath` names an entry of the current directory (the board's) itself: one part,
// neither "." nor "..". Only such a name shows, by what lstat says of it alone, that what it
// leads to lies in that directory and is reached by no link.
inline bool IsEntryOfCurrentDirectory(std::string_view hostPath) noexcept {
  return !hostPath.empty() && hostPath != "." && hostPath != ".." &&
         hostPath.find('/') == std::string_view::npos;
}

// Gives the file `fd` the owner `uid` and group `gid` where this process may (root may give
// both), else the group alone (an account may give a group it belongs to). Best effort: a file
// system without owners keeps what it has.
void GiveOwner(int fd, uid_t uid, gid_t gid) noexcept;

// fdatasync(2) retried on EINTR; returns 0 or the errno value.
int FlushToDisk(int fd) noexcept;

}  // namespace brix::fileio::host
