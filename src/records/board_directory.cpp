#include "records/board_directory.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>

#include "records/group_record.hpp"
#include "records/message_base_record.hpp"

namespace brix::records {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// An entry that leads nowhere (a dangling link) is no board file: opening it would create one.
bool Exists(const char* name) {
  struct stat info {};
  return ::stat(name, &info) == 0;
}

bool IsBoardFileName(std::string_view name) {
  return SameIgnoringCase(name, kBasesFileName) || SameIgnoringCase(name, kGroupsFileName);
}

std::string CurrentDirectory() {
  char path[PATH_MAX];
  if (::getcwd(path, sizeof path) == nullptr) return ".";
  return path;
}

}  // namespace

bool HoldsBoard() {
  DIR* dir = ::opendir(".");
  if (dir == nullptr) {
    // A directory that may be searched but not listed: only the names as they stand.
    return Exists(std::string(kBasesFileName).c_str()) ||
           Exists(std::string(kGroupsFileName).c_str());
  }
  bool found = false;
  while (!found) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    found = IsBoardFileName(entry->d_name) && Exists(entry->d_name);
  }
  ::closedir(dir);
  return found;
}

std::string NoBoardRefusal() {
  return CurrentDirectory() + " holds no board (no " + std::string(kBasesFileName) + " or " +
         std::string(kGroupsFileName) + "); -C DIR names the board's directory";
}

std::string BoardInUseRefusal(const fileio::BoardLockRefused& refused) {
  if (!refused.held) {
    return "cannot lock the board in " + CurrentDirectory() + ": " + std::strerror(refused.error);
  }
  return "the board in " + CurrentDirectory() + " is already open in another brixdbm (process " +
         (refused.holder ? std::to_string(*refused.holder) : std::string("id unknown")) + ")";
}

std::variant<fileio::BoardLock, std::string> ClaimBoard() {
  if (!HoldsBoard()) return NoBoardRefusal();
  auto taken = fileio::BoardLock::TryTake(".");
  if (auto* refused = std::get_if<fileio::BoardLockRefused>(&taken)) {
    return BoardInUseRefusal(*refused);
  }
  return std::move(std::get<fileio::BoardLock>(taken));
}

}  // namespace brix::records
