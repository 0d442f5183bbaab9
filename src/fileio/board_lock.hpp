#pragma once
// One editor per board. The lock is an flock(2) on the board directory itself: it is no file
// of the board's, so the board software may open, read and write every one of its files as
// before; closing a board file never drops it (flock belongs to the one open directory, not
// to the files); and the kernel drops it when the process ends, so an editor that crashed
// never blocks the next one.

#include <sys/types.h>

#include <optional>
#include <string>
#include <variant>

namespace brix::fileio {

// Why the lock was not taken.
struct BoardLockRefused {
  // Another process holds the board: its id when the kernel's lock table names it.
  bool held = false;
  std::optional<pid_t> holder;
  // Otherwise the errno value that kept the lock from being tried (the directory unreadable).
  int error = 0;
};

class BoardLock {
 public:
  // Takes the lock of `directory` without waiting. Any path to the same directory (relative,
  // through a symlink) meets the same lock. Creates, changes and deletes nothing.
  static std::variant<BoardLock, BoardLockRefused> TryTake(const std::string& directory = ".");

  BoardLock(BoardLock&& other) noexcept;
  BoardLock& operator=(BoardLock&& other) noexcept;
  ~BoardLock();  // releases the lock
  BoardLock(const BoardLock&) = delete;
  BoardLock& operator=(const BoardLock&) = delete;

 private:
  explicit BoardLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// The process holding an flock on `directory`, read from /proc/locks by the directory's
// device and inode; nothing when none does or the table cannot be read.
std::optional<pid_t> DirectoryLockHolder(const std::string& directory);

}  // namespace brix::fileio
