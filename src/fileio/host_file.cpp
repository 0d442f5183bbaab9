#include "fileio/host_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "fileio/posix_error.hpp"

namespace brix::fileio::host {

int OpenRegular(const std::string& hostPath, int flags, std::string_view boardName,
                bool missingOk) {
  int fd;
  do {
    fd = ::open(hostPath.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    int error = errno;
    if (missingOk && error == ENOENT && ErrorFromErrno(error, hostPath) == ErrorCode::FileNotFound)
      return -1;
    ThrowErrno(error, boardName, hostPath);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    int error = errno;
    CloseQuietly(fd);
    ThrowErrno(error, boardName, hostPath);
  }
  if (!S_ISREG(info.st_mode)) {
    CloseQuietly(fd);
    throw FileError(ErrorCode::PathFileAccessError, std::string(boardName));
  }
  int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return fd;
}

void CreateEmpty(const std::string& hostPath, std::string_view boardName) {
  int fd;
  do {
    fd = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == EEXIST) return;  // someone else made it meanwhile
    ThrowErrno(errno, boardName, hostPath);
  }
  CloseQuietly(fd);
}

void CloseQuietly(int fd) noexcept {
  if (fd >= 0) ::close(fd);
}

int FlushToDisk(int fd) noexcept {
  int result;
  do {
    result = ::fdatasync(fd);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

}  // namespace brix::fileio::host
