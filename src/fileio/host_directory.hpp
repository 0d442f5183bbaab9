#pragma once
// A directory of the board held open by its descriptor. Every operation on a file in it (open,
// create, rename, unlink, the directory's flush) is made relative to that descriptor, so that no
// directory swapped for a link between two steps can move a write elsewhere.

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace brix::fileio {

class HostDirectory {
 public:
  // Opens `hostPath` one part after the other, each relative to the one before: every part must
  // be a directory, and a part that is a symbolic link is followed only under the link rule
  // (write_rule.hpp). Throws FileError naming `boardName`: 76 for a part missing, not a
  // directory, or a link refused (with the refusal's words), 75 for one that may not be searched.
  static HostDirectory Open(const std::string& hostPath, std::string_view boardName);

  // Open, and the directory must then lie inside the board's directory (the current one),
  // inside the directory that the drive letter of `boardName` is mapped to, or be owned by the
  // owner of the board's directory: a board's account can never point this program at a
  // directory it does not own. Otherwise 76, with the words why.
  static HostDirectory OpenInsideBoard(const std::string& hostPath, std::string_view boardName);

  // The directory that holds the file `hostFile` (its path up to the last "/"), opened as Open
  // does; `entry` receives the file's own name in it.
  static HostDirectory OfFile(const std::string& hostFile, std::string_view boardName,
                              std::string& entry);

  HostDirectory(HostDirectory&& other) noexcept;
  HostDirectory& operator=(HostDirectory&& other) noexcept;
  HostDirectory(const HostDirectory&) = delete;
  HostDirectory& operator=(const HostDirectory&) = delete;
  ~HostDirectory();

  int Fd() const noexcept { return fd_; }
  const std::string& HostPath() const noexcept { return hostPath_; }
  // The directory as it was opened: its owner is the owner of the files made in it.
  const struct stat& Info() const noexcept { return info_; }
  // Whether the name `hostPath`, of which lstat just said `named`, still leads to this very
  // directory, opened by that name and checked then: a name of one entry of the board's
  // directory, no link, and the same directory. Then it is where it was when it was opened and
  // checked, and may serve again without being opened and checked anew; any other name, or
  // another directory, is opened afresh by the caller.
  bool StillNamed(const std::string& hostPath, const struct stat& named) const;
  // The host path of `entry` in it, for telling a missing file from a missing directory.
  std::string PathOf(std::string_view entry) const;
  // The entry named `name` exactly when there is one, else the first (by byte order) that
  // matches it ignoring ASCII case, else `name` as given: a new file keeps the name given.
  std::string EntryNamed(std::string_view name) const;
  // Every entry's name, with one listing through the descriptor; nothing when it cannot be listed.
  std::optional<std::vector<std::string>> Entries() const;
  // The same, only the regular files and the links that lead to one.
  std::optional<std::vector<std::string>> RegularFiles() const;

 private:
  HostDirectory(int fd, std::string hostPath, const struct stat& info) noexcept;

  int fd_ = -1;
  std::string hostPath_;
  struct stat info_ {};
};

// A directory inside the board kept open from one use to the next (the window's network list
// directory, from a Show to the Save after it), so that each use does not open and check it
// anew: each resolves the directory's name again and takes the directory held only when that
// name still leads to it (HostDirectory::StillNamed), with one look at the name. Otherwise, the
// first time, for another name, or for a directory swapped, moved or made a link meanwhile, it
// is opened and checked as OpenInsideBoard does, and held instead. Holding it locks nothing.
class HeldDirectory {
 public:
  // The directory of the board name `dirName`; throws as OpenInsideBoard does, and as
  // resolving the name does, naming `boardName`.
  std::shared_ptr<const HostDirectory> InsideBoard(std::string_view dirName,
                                                   std::string_view boardName);

 private:
  std::string name_;
  std::shared_ptr<const HostDirectory> dir_;
};

// The names of a directory read with one listing, so that many names are looked up in it
// without a call each (on a network share, a round trip each).
class DirectoryListing {
 public:
  // Throws FileError 75 naming `boardName` when the directory cannot be listed.
  DirectoryListing(const HostDirectory& dir, std::string_view boardName);

  // The entry that HostDirectory::EntryNamed finds in the directory as it was listed; nothing
  // where that would give back the name as given because no entry has it.
  std::optional<std::string> EntryNamed(std::string_view name) const;

 private:
  std::unordered_set<std::string> names_;
  std::unordered_map<std::string, std::string> folded_;  // folded name -> first by byte order
};

}  // namespace brix::fileio
