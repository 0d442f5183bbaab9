#pragma once
// One program per board. The lock is an open-file-description lock (a write lock over the whole
// file) on `.brixdbm/lock` in the program's own directory: no file of the board's, so the board
// software may open, read, write and lock every one of its files as before; the kernel drops it
// however the process ends, so an editor that crashed never blocks the next one; and NFS carries
// it to the server, so it holds between hosts too. The file is never removed: two processes can
// never lock two different files of that name.

#include <sys/types.h>

#include <optional>
#include <string>
#include <variant>

#include "fileio/own_directory.hpp"

namespace brix::fileio {

inline constexpr std::string_view kLockFileName = "lock";

// What the holder wrote into the lock file after taking it.
struct LockHolder {
  long pid = 0;
  std::string user;
  std::string sudoUser;
  std::string host;
};

// Why the lock was not taken.
struct BoardLockRefused {
  // Another process holds the board, and what it wrote of itself when that could be read.
  bool held = false;
  std::optional<LockHolder> holder;
  // Otherwise the errno value of the call that failed (the directory or the file not writable).
  int error = 0;
};

class BoardLock {
 public:
  // Takes the lock in `directory` without waiting, then writes this process's id, user and host
  // into the file. Changes nothing else.
  static std::variant<BoardLock, BoardLockRefused> TryTake(const OwnDirectory& directory);

  BoardLock(BoardLock&&) noexcept = default;
  BoardLock& operator=(BoardLock&&) noexcept = default;

 private:
  explicit BoardLock(OwnFile file) : file_(std::move(file)) {}
  OwnFile file_;  // the lock goes with its open file description
};

// "1234 of sysop on node2", "1234 of alice through sudo on node2".
std::string HolderText(const LockHolder& holder);

}  // namespace brix::fileio
