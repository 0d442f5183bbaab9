#pragma once
// What a directory tree holds, for a test that must show a run changed nothing in it: every
// entry with its inode, its modification and change times and, for a file, its bytes. A file
// rewritten in place or replaced, its mode or owner changed, an entry made or removed: each
// shows as a difference.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace brix::test {

inline std::map<std::string, std::string> TreeSnapshot(const std::filesystem::path& dir) {
  std::map<std::string, std::string> entries;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    struct stat info {};
    ::lstat(e.path().c_str(), &info);
    std::string state = std::to_string(info.st_ino) + "@" + std::to_string(info.st_mtim.tv_sec) +
                        "." + std::to_string(info.st_mtim.tv_nsec) + "/" +
                        std::to_string(info.st_ctim.tv_sec) + "." +
                        std::to_string(info.st_ctim.tv_nsec) + ":";
    if (S_ISREG(info.st_mode)) {
      std::ifstream in(e.path(), std::ios::binary);
      state.append(std::istreambuf_iterator<char>(in), {});
    }
    entries[std::filesystem::relative(e.path(), dir).string()] = state;
  }
  return entries;
}

}  // namespace brix::test
