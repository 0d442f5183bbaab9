#include "fileio/file_ops.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "fileio/dos_names.hpp"
#include "fileio/error_code.hpp"
#include "fileio/host_file.hpp"
#include "fileio/posix_error.hpp"

namespace brix::fileio {

namespace {

constexpr std::string_view kTemporaryPrefix = ".brix-new-";
constexpr std::size_t kTemporaryLetters = 6;  // mkstemp's XXXXXX: letters and digits

bool IsTemporaryName(std::string_view name) {
  if (name.size() != kTemporaryPrefix.size() + kTemporaryLetters) return false;
  if (name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix) return false;
  for (char c : name.substr(kTemporaryPrefix.size())) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) return false;
  }
  return true;
}

// Removes the temporary file `name` of the open directory `dirFd` when it is a regular file
// that no process holds locked.
bool RemoveIfLeftOver(int dirFd, const char* name) {
  // Anything else is never even opened: that releases a writer waiting on a FIFO, and may act
  // on a device.
  struct stat named {};
  if (::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) {
    return false;
  }
  const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;  // a symlink (ELOOP), gone already, or not ours to read
  struct stat info {};
  bool removed = false;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_ino == named.st_ino &&
      info.st_dev == named.st_dev && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    // Still the same file under that name: a save of another process may have renamed it
    // into place and made a new one meanwhile.
    struct stat now {};
    if (::fstatat(dirFd, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == info.st_dev &&
        now.st_ino == info.st_ino) {
      removed = ::unlinkat(dirFd, name, 0) == 0;
    }
  }
  ::close(fd);
  return removed;
}

std::string DirectoryOf(const std::string& path) {
  std::string::size_type slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Removes the temporary file on every way out that does not rename it into place.
class TemporaryFile {
 public:
  TemporaryFile(const std::string& dir, std::string_view boardName) {
    path_ = dir + "/" + std::string(kTemporaryPrefix) + std::string(kTemporaryLetters, 'X');
    fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    if (fd_ < 0) ThrowErrno(errno, boardName, path_);
    // Tells the start-up clean-up of another editor that this file is being written.
    (void)::flock(fd_, LOCK_EX | LOCK_NB);
  }
  ~TemporaryFile() {
    host::CloseQuietly(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int Fd() const { return fd_; }
  const std::string& Path() const { return path_; }
  int CloseFd() {
    int result = ::close(fd_);
    fd_ = -1;
    return result == 0 || errno == EINTR ? 0 : errno;
  }
  void Keep() { path_.clear(); }

 private:
  std::string path_;
  int fd_ = -1;
};

// Used where a rename would change what others see of the file: its owner (when the process
// may not hand it back) or its other hard links. Space for a longer text is reserved first so
// that a full disk leaves the old bytes untouched.
void RewriteInPlace(const std::string& target, std::string_view name, std::string_view bytes,
                    off_t oldSize) {
  const int fd = host::OpenRegular(target, O_WRONLY, name);
  auto fail = [&](int error) {
    host::CloseQuietly(fd);
    ThrowErrno(error, name, target);
  };
  const auto size = static_cast<off_t>(bytes.size());
  if (size > oldSize) {
    int error = ::posix_fallocate(fd, 0, size);
    if (error != 0 && error != EOPNOTSUPP && error != EINVAL) fail(error);
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) fail(put < 0 ? errno : ENOSPC);
    done += static_cast<std::size_t>(put);
  }
  if (::ftruncate(fd, size) != 0) fail(errno);
  if (int error = host::FlushToDisk(fd)) fail(error);
  if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno, name, target);
}

}  // namespace

void CheckFileSizeLimit(std::uint64_t endOffset, std::string_view name) {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
  if (endOffset > static_cast<std::uint64_t>(limit.rlim_cur)) {
    throw FileError(ErrorCode::DiskFull, std::string(name));
  }
}

int RemoveTemporaryFiles(std::string_view boardDir) {
  const std::string hostDir = BoardNames().Resolve(boardDir);
  const int dirFd = ::open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    // The directory itself is missing: a path, not a file, is not found.
    if (errno == ENOENT || errno == ENOTDIR) {
      throw FileError(ErrorCode::PathNotFound, std::string(boardDir));
    }
    ThrowErrno(errno, boardDir, hostDir);
  }
  DIR* dir = ::fdopendir(dirFd);
  if (dir == nullptr) {
    const int error = errno;
    ::close(dirFd);
    ThrowErrno(error, boardDir, hostDir);
  }
  std::vector<std::string> candidates;
  while (const dirent* entry = ::readdir(dir)) {
    if (IsTemporaryName(entry->d_name)) candidates.emplace_back(entry->d_name);
  }
  int removed = 0;
  for (const std::string& name : candidates) {
    if (RemoveIfLeftOver(::dirfd(dir), name.c_str())) ++removed;
  }
  ::closedir(dir);
  return removed;
}

std::optional<std::string> ReadWholeFile(std::string_view name) {
  const std::string hostPath = BoardNames().Resolve(name);
  const int fd = host::OpenRegular(hostPath, O_RDONLY, name, /*missingOk=*/true);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      host::CloseQuietly(fd);
      ThrowErrno(error, name, hostPath);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  host::CloseQuietly(fd);
  return bytes;
}

void DeleteFile(std::string_view name) {
  const std::string hostPath = BoardNames().Resolve(name);
  if (::unlink(hostPath.c_str()) != 0) ThrowErrno(errno, name, hostPath);
}

void ReplaceFile(std::string_view name, std::string_view bytes) {
  CheckFileSizeLimit(bytes.size(), name);
  std::string target = BoardNames().Resolve(name);
  struct stat old {};
  bool exists = ::lstat(target.c_str(), &old) == 0;
  if (exists && S_ISLNK(old.st_mode)) {
    // Rewrite what the link points at and keep the link.
    char real[PATH_MAX];
    if (::realpath(target.c_str(), real) != nullptr) {
      target = real;
      exists = ::stat(target.c_str(), &old) == 0;
    } else {
      exists = false;  // a dangling link: the new file takes the link's place
    }
  }
  if (exists) {
    if (!S_ISREG(old.st_mode)) throw FileError(ErrorCode::PathFileAccessError, std::string(name));
    // A file the operator's account may not write stays as it is, as an in-place rewrite
    // would have been refused.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      ThrowErrno(errno, name, target);
    }
    // The rewrite keeps to the rules of a rename-based one: a directory the account may not
    // write refuses it either way.
    if (::faccessat(AT_FDCWD, DirectoryOf(target).c_str(), W_OK, AT_EACCESS) != 0) {
      ThrowErrno(errno, name, target);
    }
    if (old.st_nlink > 1 || (old.st_uid != ::geteuid() && ::geteuid() != 0)) {
      RewriteInPlace(target, name, bytes, old.st_size);
      return;
    }
  }

  TemporaryFile temporary(DirectoryOf(target), name);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(temporary.Fd(), bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) ThrowErrno(put < 0 ? errno : ENOSPC, name, temporary.Path());
    done += static_cast<std::size_t>(put);
  }
  if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
    if (::fchown(temporary.Fd(), old.st_uid, old.st_gid) != 0) {
      // Only the group may be ours to give; the owner is ours already (see above).
      (void)::fchown(temporary.Fd(), static_cast<uid_t>(-1), old.st_gid);
    }
  }
  const mode_t mode = exists ? (old.st_mode & 07777) : NewFileMode();
  if (::fchmod(temporary.Fd(), mode) != 0) ThrowErrno(errno, name, temporary.Path());
  if (int error = host::FlushToDisk(temporary.Fd())) ThrowErrno(error, name, temporary.Path());
  if (int error = temporary.CloseFd()) ThrowErrno(error, name, temporary.Path());
  if (::rename(temporary.Path().c_str(), target.c_str()) != 0) ThrowErrno(errno, name, target);
  temporary.Keep();

  // The rename is done; making the directory entry durable is best effort.
  int dirFd = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    (void)::fsync(dirFd);
    ::close(dirFd);
  }
}

}  // namespace brix::fileio
