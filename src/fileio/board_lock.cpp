#include "fileio/board_lock.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

#include "fileio/attempt.hpp"
#include "fileio/process_identity.hpp"

namespace brix::fileio {

namespace {

// "pid 1234\nuser root\nsudo alice\nhost node2\n": a line per fact, so that a person reading the
// file sees who holds the board.
std::string HolderLines(const ProcessIdentity& who) {
  std::string text = "pid " + std::to_string(who.pid) + "\nuser " + who.user + "\n";
  if (!who.sudoUser.empty()) text += "sudo " + who.sudoUser + "\n";
  return text + "host " + who.host + "\n";
}

std::optional<LockHolder> ParseHolder(const std::string& text) {
  LockHolder holder;
  std::istringstream lines(text);
  std::string key, value;
  while (lines >> key && std::getline(lines >> std::ws, value)) {
    if (key == "pid") {
      holder.pid = std::strtol(value.c_str(), nullptr, 10);
    } else if (key == "user") {
      holder.user = PlainName(value);
    } else if (key == "sudo") {
      holder.sudoUser = PlainName(value);
    } else if (key == "host") {
      holder.host = PlainName(value);
    }
  }
  if (holder.pid <= 0 || holder.user.empty() || holder.host.empty()) return std::nullopt;
  return holder;
}

int SetLock(int fd) {
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  int result;
  do {
    result = ::fcntl(fd, F_OFD_SETLK, &range);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

// A holder that has just taken the lock may not have written its lines yet. Its lines are a few
// hundred bytes; a lock file of the board's account may claim gigabytes, and is read no further.
std::optional<LockHolder> ReadHolder(const OwnFile& file) {
  constexpr std::size_t kMostHolderBytes = 4096;
  for (int tries = 0; tries < 20; ++tries) {
    std::string text;
    if (!Attempt([&] { text = file.ReadAtMost(kMostHolderBytes); }) && !text.empty()) {
      return ParseHolder(text);
    }
    ::usleep(10000);
  }
  return std::nullopt;
}

}  // namespace

std::variant<BoardLock, BoardLockRefused> BoardLock::TryTake(const OwnDirectory& directory) {
  auto opened = directory.TryOpenFile(kLockFileName);
  if (const int* error = std::get_if<int>(&opened)) {
    BoardLockRefused refused;
    refused.error = *error;
    return refused;
  }
  std::optional<OwnFile> file(std::move(std::get<OwnFile>(opened)));
  if (int error = SetLock(file->Fd())) {
    BoardLockRefused refused;
    if (error == EAGAIN || error == EACCES) {
      refused.held = true;
      refused.holder = ReadHolder(*file);
    } else {
      refused.error = error;
    }
    return refused;
  }
  // Who holds it is a courtesy to the next one refused; a failure to say so keeps the lock.
  (void)Attempt([&] { file->Overwrite(HolderLines(ThisProcess())); });
  return BoardLock(std::move(*file));
}

std::string HolderText(const LockHolder& holder) {
  std::string text = std::to_string(holder.pid) + " of ";
  text += holder.sudoUser.empty() ? holder.user : holder.sudoUser + " through sudo";
  return text + " on " + holder.host;
}

}  // namespace brix::fileio
