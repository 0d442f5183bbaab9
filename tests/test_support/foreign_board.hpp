#pragma once
// A board owned by a second account (uid 65534), as boards run under an account of their own,
// beside files and directories of root's: what a root run of the program must never write.
// Root only; the tests that use it skip without root.
//
//   <root>/bbs         the board account's home (65534)
//   <root>/bbs/board   the fixture board, every file and NETS the board account's
//   <root>/sys         root's directory elsewhere, with root's file "secret"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "test_support/fixture_board.hpp"
#include "test_support/temp_dir.hpp"
#include "test_support/unprivileged.hpp"

namespace brix::testing {

inline constexpr const char* kRootSecret = "root's own bytes\r\n";

class ForeignBoard {
 public:
  static constexpr unsigned kOwner = test::kUnprivilegedId;

  ForeignBoard() {
    fixture::Write(root_, "bbs/board");
    root_.MakeDir("sys");
    root_.Write("sys/secret", kRootSecret);
    GiveAway("bbs");
  }

  const test::TempDir& Root() const { return root_; }
  std::filesystem::path Board() const { return root_.Path() / "bbs/board"; }
  // The host path of `relative` inside the board.
  std::string operator/(const std::string& relative) const { return (Board() / relative).string(); }
  std::string Read(const std::string& relative) const {
    return root_.Read("bbs/board/" + relative);
  }

  // `relative` below the root and everything in it become the board account's.
  void GiveAway(const std::string& relative) const {
    const std::filesystem::path top = root_.Path() / relative;
    Chown(top);
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(top))) return;
    for (const auto& e : std::filesystem::recursive_directory_iterator(top)) Chown(e.path());
  }

  // A symbolic link at `link` (inside the board) to the host path `target`, owned by `uid`.
  void Link(const std::string& link, const std::string& target, unsigned uid) const {
    std::filesystem::remove(Board() / link);
    std::filesystem::create_symlink(target, Board() / link);
    if (::lchown((Board() / link).c_str(), uid, uid) != 0) throw std::runtime_error("lchown");
  }

  // The network list directory of syspaths.cfg.
  void SetListDir(const std::string& dir) const {
    root_.Write("bbs/board/syspaths.cfg", SysPathsWith(dir));
    Chown(Board() / "syspaths.cfg");
  }

 private:
  static void Chown(const std::filesystem::path& path) {
    if (::lchown(path.c_str(), kOwner, kOwner) != 0) throw std::runtime_error("lchown");
  }

  test::TempDir root_;
};

// The owner and group of a host path (not followed when it is a link).
inline std::pair<unsigned, unsigned> OwnerOf(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return {~0u, ~0u};
  return {info.st_uid, info.st_gid};
}

}  // namespace brix::testing
