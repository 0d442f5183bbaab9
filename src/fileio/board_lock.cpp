#include "fileio/board_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "fileio/host_file.hpp"

namespace brix::fileio {

namespace {

// A line of /proc/locks: "7: FLOCK  ADVISORY  WRITE 1234 fe:00:5325163 0 EOF". A waiter's
// line has "->" after the number and is skipped: it holds nothing.
std::optional<pid_t> HolderInLine(const std::string& line, unsigned devMajor, unsigned devMinor,
                                  ino_t inode) {
  std::istringstream words(line);
  std::string number, kind, mode, access, where;
  long pid = 0;
  if (!(words >> number >> kind) || kind != "FLOCK") return std::nullopt;
  if (!(words >> mode >> access >> pid >> where)) return std::nullopt;
  unsigned major = 0, minor = 0;
  unsigned long long ino = 0;
  if (std::sscanf(where.c_str(), "%x:%x:%llu", &major, &minor, &ino) != 3) return std::nullopt;
  if (major != devMajor || minor != devMinor || ino != static_cast<unsigned long long>(inode)) {
    return std::nullopt;
  }
  if (pid <= 0) return std::nullopt;  // a holder outside our view of the process ids
  return static_cast<pid_t>(pid);
}

std::optional<pid_t> HolderOf(const struct stat& info) {
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    if (auto pid = HolderInLine(line, major(info.st_dev), minor(info.st_dev), info.st_ino)) {
      return pid;
    }
  }
  return std::nullopt;
}

BoardLockRefused HeldBy(std::optional<pid_t> holder) {
  BoardLockRefused refused;
  refused.held = true;
  refused.holder = holder;
  return refused;
}

BoardLockRefused Failed(int error) {
  BoardLockRefused refused;
  refused.error = error;
  return refused;
}

}  // namespace

std::variant<BoardLock, BoardLockRefused> BoardLock::TryTake(const std::string& directory) {
  int fd = -1;
  do {
    fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Failed(errno);
  // The holder may end between the refusal and the look-up: then the lock is free again.
  for (int tries = 0; tries < 3; ++tries) {
    int result = 0;
    do {
      result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return BoardLock(fd);
    if (errno != EWOULDBLOCK) {
      const int error = errno;
      host::CloseQuietly(fd);
      return Failed(error);
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0) {
      if (std::optional<pid_t> holder = HolderOf(info)) {
        host::CloseQuietly(fd);
        return HeldBy(holder);
      }
    }
  }
  host::CloseQuietly(fd);
  return HeldBy(std::nullopt);
}

BoardLock::BoardLock(BoardLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

BoardLock& BoardLock::operator=(BoardLock&& other) noexcept {
  if (this != &other) {
    host::CloseQuietly(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

BoardLock::~BoardLock() { host::CloseQuietly(fd_); }

std::optional<pid_t> DirectoryLockHolder(const std::string& directory) {
  struct stat info {};
  if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  return HolderOf(info);
}

}  // namespace brix::fileio
