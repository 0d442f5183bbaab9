#pragma once
// The board's file names come from DOS: case-insensitive, backslash-separated, perhaps with a
// drive letter. This layer turns such a name into a host path.

#include <sys/stat.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brix::fileio {

class DosNames {
 public:
  // Drive `letter` (either case) resolves under `hostDir`. Throws std::invalid_argument for a
  // letter outside A..Z or an empty directory.
  void MapDrive(char letter, std::string hostDir);
  void UnmapDrive(char letter);
  void UnmapAll();
  std::optional<std::string> DriveDir(char letter) const;

  // The host path of a board name. Each component is taken as it stands when it exists,
  // otherwise as the first (by byte order) entry of its directory that matches ignoring ASCII
  // case, otherwise as given. Throws FileError: 64 for an empty name or one holding a zero
  // byte, 76 for an unmapped drive.
  std::string Resolve(std::string_view boardName) const;
  // The same; `exact` receives what lstat said of the last part where that part exists as
  // given, so that a caller who needs it asks no second time (all zero otherwise).
  std::string Resolve(std::string_view boardName, struct stat& exact) const;

 private:
  std::array<std::optional<std::string>, 26> drives_{};
};

// `name` with its ASCII letters in capitals: two names that fold alike are one DOS name.
std::string FoldedAscii(std::string_view name);

// Every entry of the open directory `dirFd` ("." and ".." too), in the order the system gives,
// with one listing; nothing when the directory cannot be read.
std::optional<std::vector<std::string>> ListEntries(int dirFd);
// The same, only the regular files and the links that lead to one.
std::optional<std::vector<std::string>> ListRegularFiles(int dirFd);

// The entry of the open directory `dirFd` that matches `name` ignoring ASCII case, the first
// by byte order when several do; nothing when none does or the directory cannot be read.
std::optional<std::string> FindFoldedEntry(int dirFd, std::string_view name);

// The one instance every file operation resolves through.
DosNames& BoardNames();

}  // namespace brix::fileio
