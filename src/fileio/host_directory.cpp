/*
 * Opens directories by walking their path one descriptor at a time, decides whether the result may
 * be used for the board, and looks up names in it. Open does the walk through OpenPart;
 * OpenInsideBoard adds the test of place or ownership, for which LiesWithin climbs back up by
 * descriptor. The resulting HostDirectory owns its descriptor and closes it when destroyed.
 * HeldDirectory keeps one such object between calls and replaces it once StillNamed fails, while
 * DirectoryListing answers name lookups from a copy of the names and needs no descriptor after
 * construction.
 */
#include "fileio/host_directory.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include "fileio/dos_names.hpp"
#include "fileio/error_code.hpp"
#include "fileio/host_file.hpp"
#include "fileio/posix_error.hpp"
#include "fileio/write_rule.hpp"

namespace brix::fileio {

namespace {

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// A part missing or no directory is a path not found; other failures map as any file's do.
[[noreturn]] void Unreachable(int error, std::string_view boardName, std::string refusal = "") {
  const bool missing = error == ENOENT || error == ENOTDIR;
  throw FileError(missing ? ErrorCode::PathNotFound : ErrorFromErrno(error, ""),
                  std::string(boardName), std::move(refusal));
}

int OpenAt(int dirFd, const char* part, int flags) {
  int fd;
  do {
    fd = ::openat(dirFd, part, flags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The directory `part` of `dirFd`; a symbolic link there is followed only under the link rule,
// and only when it is the same link before and after it was followed.
int OpenPart(int dirFd, const std::string& part, std::string_view boardName) {
  // The first try refuses links, so an ordinary directory costs one call and only a failure leads
  // to the link checks below.
  int fd = OpenAt(dirFd, part.c_str(), kDirectoryFlags | O_NOFOLLOW);
  if (fd >= 0) return fd;
  // With O_DIRECTORY, a link is refused as no directory (ENOTDIR) rather than as a link.
  const int error = errno;
  struct stat before {};
  if ((error != ELOOP && error != ENOTDIR) ||
      ::fstatat(dirFd, part.c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISLNK(before.st_mode)) {
    Unreachable(error, boardName);
  }
  fd = OpenAt(dirFd, part.c_str(), kDirectoryFlags);
  if (fd < 0) Unreachable(errno, boardName);
  struct stat target {};
  struct stat after {};
  // The target is examined through the descriptor already open, so the rule judges the directory
  // that will really be used. A failed stat call counts as a changed link and is refused too.
  const bool same = ::fstat(fd, &target) == 0 &&
                    ::fstatat(dirFd, part.c_str(), &after, AT_SYMLINK_NOFOLLOW) == 0 &&
                    S_ISLNK(after.st_mode) && host::SameFile(before, after);
  if (!same || !MayFollowLink(before, target)) {
    host::CloseQuietly(fd);
    // ENOENT is passed to make the refusal a PathNotFound error; no system call reported it here.
    Unreachable(ENOENT, boardName, std::string(kDirectoryLinkToAnotherAccount));
  }
  return fd;
}

// Whether the directory `dirFd` is `ancestor` or lies below it: its parents are walked up by
// descriptor to the root, so no path between them can be swapped.
bool LiesWithin(int dirFd, const struct stat& ancestor) {
  // Opening "." gives the loop a descriptor of its own to close, so the caller's dirFd stays open.
  // With /a as ancestor and /a/b as start, the first round compares b, the second finds a and
  // returns true. A failure on the way up ends the loop with false, so a directory that cannot be
  // traced counts as outside.
  int current = OpenAt(dirFd, ".", kDirectoryFlags);
  bool within = false;
  while (current >= 0) {
    struct stat here {
    }, up{};
    if (::fstat(current, &here) != 0) break;
    if (host::SameFile(here, ancestor)) {
      within = true;
      break;
    }
    // The parent has to be opened before the current descriptor is closed, because ".." is looked
    // up relative to it.
    const int parent = OpenAt(current, "..", kDirectoryFlags);
    host::CloseQuietly(current);
    current = parent;
    if (current < 0 || ::fstat(current, &up) != 0 || host::SameFile(up, here)) break;  // the root
  }
  host::CloseQuietly(current);
  return within;
}

std::optional<struct stat> StatOf(const std::string& hostPath) {
  struct stat info {};
  // stat follows links, so a path that is itself a link yields the facts of the directory it leads
  // to.
  if (::stat(hostPath.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  return info;
}

}  // namespace

HostDirectory HostDirectory::Open(const std::string& hostPath, std::string_view boardName) {
  int fd = OpenAt(AT_FDCWD, hostPath.starts_with('/') ? "/" : ".", kDirectoryFlags);
  if (fd < 0) Unreachable(errno, boardName);
  std::string_view rest = hostPath;
  // Empty parts and "." are skipped: "/srv//b/" starts at "/" and opens only "srv" and "b". An
  // empty path opens nothing further and yields the current directory.
  while (!rest.empty()) {
    const std::size_t cut = rest.find('/');
    const std::string part(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    if (part.empty() || part == ".") continue;
    int next = -1;
    // Until the HostDirectory is constructed, fd is a bare number that no object closes, so each
    // failing exit from here on must close it first.
    try {
      next = OpenPart(fd, part, boardName);
    } catch (...) {
      host::CloseQuietly(fd);
      throw;
    }
    host::CloseQuietly(fd);
    fd = next;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    host::CloseQuietly(fd);
    Unreachable(error, boardName);
  }
  return HostDirectory(fd, hostPath, info);
}

HostDirectory HostDirectory::OpenInsideBoard(const std::string& hostPath,
                                             std::string_view boardName) {
  HostDirectory dir = Open(hostPath, boardName);
  const std::optional<struct stat> board = StatOf(".");
  // Either being inside the board or having the same owner is enough. If the board's directory
  // cannot be examined, only the drive test below can still accept.
  if (board && (LiesWithin(dir.Fd(), *board) || dir.Info().st_uid == board->st_uid)) return dir;
  if (boardName.size() >= 2 && boardName[1] == ':') {
    const std::optional<std::string> driveDir = BoardNames().DriveDir(boardName[0]);
    const std::optional<struct stat> drive = driveDir ? StatOf(*driveDir) : std::nullopt;
    if (drive && LiesWithin(dir.Fd(), *drive)) return dir;
  }
  throw FileError(ErrorCode::PathNotFound, std::string(boardName), std::string(kOutsideTheBoard));
}

HostDirectory HostDirectory::OfFile(const std::string& hostFile, std::string_view boardName,
                                    std::string& entry) {
  const std::size_t slash = hostFile.find_last_of('/');
  entry = slash == std::string::npos ? hostFile : hostFile.substr(slash + 1);
  if (slash == std::string::npos) return Open(".", boardName);
  // For "/x" the part before the slash is empty, which Open would take as the current directory,
  // so "/" is passed instead.
  return Open(slash == 0 ? "/" : hostFile.substr(0, slash), boardName);
}

HostDirectory::HostDirectory(int fd, std::string hostPath, const struct stat& info) noexcept
    : fd_(fd), hostPath_(std::move(hostPath)), info_(info) {}

HostDirectory::HostDirectory(HostDirectory&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      hostPath_(std::move(other.hostPath_)),
      info_(other.info_) {}

HostDirectory& HostDirectory::operator=(HostDirectory&& other) noexcept {
  // Without this test, a self-assignment would close the very descriptor it is meant to keep.
  if (this != &other) {
    host::CloseQuietly(fd_);
    fd_ = std::exchange(other.fd_, -1);
    hostPath_ = std::move(other.hostPath_);
    info_ = other.info_;
  }
  return *this;
}

HostDirectory::~HostDirectory() { host::CloseQuietly(fd_); }

bool HostDirectory::StillNamed(const std::string& hostPath, const struct stat& named) const {
  return fd_ >= 0 && hostPath == hostPath_ && host::IsEntryOfCurrentDirectory(hostPath) &&
         S_ISDIR(named.st_mode) && host::SameFile(named, info_);
}

std::string HostDirectory::PathOf(std::string_view entry) const {
  if (hostPath_.empty() || hostPath_.ends_with('/')) return hostPath_ + std::string(entry);
  return hostPath_ + "/" + std::string(entry);
}

std::string HostDirectory::EntryNamed(std::string_view name) const {
  const std::string given(name);
  struct stat info {};
  // The link itself is examined, so a link that leads nowhere still counts as an entry of that
  // name.
  if (::fstatat(fd_, given.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return given;
  return FindFoldedEntry(fd_, name).value_or(given);
}

std::optional<std::vector<std::string>> HostDirectory::Entries() const { return ListEntries(fd_); }

std::optional<std::vector<std::string>> HostDirectory::RegularFiles() const {
  return ListRegularFiles(fd_);
}

std::shared_ptr<const HostDirectory> HeldDirectory::InsideBoard(std::string_view dirName,
                                                                std::string_view boardName) {
  struct stat named {};
  std::string hostPath;
  try {
    hostPath = BoardNames().Resolve(dirName, named);
  } catch (const FileError& error) {
    // The code is kept, but the error now names boardName, whatever name the resolving reported.
    throw FileError(error.Code(), std::string(boardName));
  }
  if (dir_ && dirName == name_ && dir_->StillNamed(hostPath, named)) return dir_;
  // The old directory is dropped before the new one is opened, so if opening throws, nothing stale
  // is held and the next call starts afresh. Callers that still share the old one keep its
  // descriptor open until they let go.
  dir_.reset();
  dir_ = std::make_shared<const HostDirectory>(HostDirectory::OpenInsideBoard(hostPath, boardName));
  name_ = dirName;
  return dir_;
}

DirectoryListing::DirectoryListing(const HostDirectory& dir, std::string_view boardName) {
  std::optional<std::vector<std::string>> names = ListEntries(dir.Fd());
  if (!names) throw FileError(ErrorCode::PathFileAccessError, std::string(boardName));
  for (std::string& name : *names) {
    auto [it, fresh] = folded_.try_emplace(FoldedAscii(name), name);
    // Keeping the smaller name makes the result independent of listing order: of "readme" and
    // "README", which share a folded key, "README" stays because 'R' (0x52) sorts before 'r'
    // (0x72).
    if (!fresh && name < it->second) it->second = name;
    // The move comes last, as the lines above still read name.
    names_.insert(std::move(name));
  }
}

std::optional<std::string> DirectoryListing::EntryNamed(std::string_view name) const {
  std::string given(name);
  // The exact name goes first, so "readme" finds itself even where the folded map holds "README".
  if (names_.count(given) != 0) return given;
  const auto it = folded_.find(FoldedAscii(name));
  if (it == folded_.end()) return std::nullopt;
  return it->second;
}

}  // namespace brix::fileio
