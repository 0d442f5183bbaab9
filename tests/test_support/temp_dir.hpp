#pragma once
// A scratch directory of real files for one test, removed with everything in it afterwards.
// It lives under /tmp with mode 0755 so that a child dropped to an unprivileged account
// (see unprivileged.hpp) can still reach it.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace brix::test {

class TempDir {
 public:
  TempDir() {
    std::string pattern = "/tmp/brix-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    ::chmod(pattern.c_str(), 0755);
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    // Directories a test made read-only must be writable again to be emptied.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) ::chmod(it->path().c_str(), 0755);
    }
    ::chmod(path_.c_str(), 0755);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The host path of `relative` inside the directory, as a string for the file layer.
  std::string operator/(std::string_view relative) const { return (path_ / relative).string(); }

  // Creates the directories on the way.
  void Write(std::string_view relative, std::string_view bytes) const {
    std::filesystem::create_directories((path_ / relative).parent_path());
    std::ofstream out(path_ / relative, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + std::string(relative));
  }
  std::string Read(std::string_view relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + std::string(relative));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(std::string_view relative) const {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path_ / relative, ignored));
  }
  void MakeDir(std::string_view relative, mode_t mode = 0755) const {
    std::filesystem::create_directories(path_ / relative);
    ::chmod((path_ / relative).c_str(), mode);
  }
  void Chmod(std::string_view relative, mode_t mode) const {
    ::chmod((path_ / relative).c_str(), mode);
  }
  mode_t Mode(std::string_view relative) const {
    struct stat info {};
    if (::lstat((path_ / relative).c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
  }
  // The names in `relative` (the directory itself by default), sorted.
  std::vector<std::string> Entries(std::string_view relative = {}) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_ / relative)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace brix::test
