#pragma once
// The rule for every file this program writes, truncates, creates or renames over. Sysops often
// run it as root on a board that another account owns (the board software's, often shared with
// programs its callers reach), so a write must never go where that account could not write:
//  - a symbolic link is followed only when the link is owned by the effective user or by the
//    owner of the file it leads to (the sysop's own links and the board account's links to its
//    own files work; another account's link to a file it does not own does not);
//  - a file with more than one hard link is written in place only when it is owned by the
//    owner of the directory holding the name used (a system file linked into the board's
//    directory is not);
//  - a file created in a board directory gets that directory's owner and group when the
//    program runs as root.
// Each check is made on the opened descriptor, so no swap between check and write slips
// through. Reading is not restricted: what a link leads to is read as it stands.

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

#include "fileio/host_directory.hpp"

namespace brix::fileio {

// The words of the refusals, following the file's name.
inline constexpr std::string_view kLinkToAnotherAccount = "leads to a file of another account";
inline constexpr std::string_view kHardLinkOfAnotherAccount =
    "is a hard link of a file of another account";
inline constexpr std::string_view kDirectoryLinkToAnotherAccount =
    "leads to a directory of another account";
inline constexpr std::string_view kOutsideTheBoard = "is outside the board and another account's";

// Whether a symbolic link described by `link` (its lstat) may be followed to `target`.
bool MayFollowLink(const struct stat& link, const struct stat& target);

// Whether `file`, named in the directory `dir`, is a file with more than one hard link that
// the directory's owner does not own: one not to be written in place.
bool IsForeignHardLink(const struct stat& file, const struct stat& dir);

// Opens the existing regular file `entry` of `dir` with `flags` (O_WRONLY or O_RDWR, never
// O_TRUNC: nothing may change before the checks) under the rule. Throws FileError naming
// `boardName`: 75 with the refusal's words for a file the rule refuses, the mapped error
// otherwise. A missing file (a dangling link too) returns -1 when `missingOk`.
int OpenToWrite(const HostDirectory& dir, const std::string& entry, int flags,
                std::string_view boardName, bool missingOk = false);

// Creates `entry` in `dir`, where nothing of that name may exist (O_EXCL, and a link there is
// never followed), opened with `flags` and given to the directory's owner. Returns -1 when an
// entry of that name (a link included) is there already; other failures throw.
int CreateForOwner(const HostDirectory& dir, const std::string& entry, int flags,
                   std::string_view boardName, mode_t mode = 0666);

// Hands a file this process made in `dir` to the directory's owner and group, when the process
// runs as root; best effort (a file system without owners keeps root's).
void GiveToOwnerOf(int fd, const HostDirectory& dir) noexcept;

}  // namespace brix::fileio
