#include "fileio/file_ops.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "fileio/dos_names.hpp"
#include "fileio/error_code.hpp"
#include "fileio/host_file.hpp"
#include "fileio/posix_error.hpp"

namespace brix::fileio {

namespace {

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
    path_ = dir + "/.brix-new-XXXXXX";
    fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    if (fd_ < 0) ThrowErrno(errno, boardName, path_);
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

}  // namespace

void DeleteFile(std::string_view name) {
  const std::string hostPath = BoardNames().Resolve(name);
  if (::unlink(hostPath.c_str()) != 0) ThrowErrno(errno, name, hostPath);
}

void ReplaceFile(std::string_view name, std::string_view bytes) {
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
    // Only a privileged process can hand the file back to its owner; otherwise it becomes ours,
    // as any rewrite by this account would leave it.
    if (::fchown(temporary.Fd(), old.st_uid, old.st_gid) != 0) {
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
