#pragma once
// Whole-file operations on board names.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fileio/error_code.hpp"
#include "fileio/host_directory.hpp"

namespace brix::fileio {

// Throws 61 naming `name` when a file that reaches `endOffset` bytes would cross the
// process's file-size limit (RLIMIT_FSIZE): the kernel would cut such a write short, even
// inside an existing file, so it is refused whole before a byte is written.
void CheckFileSizeLimit(std::uint64_t endOffset, std::string_view name);
// The process's file-size limit as it stands, nothing when there is none; and the check above
// against a limit asked once, for a writer of several files that asks the system once.
std::optional<std::uint64_t> FileSizeLimit();
void CheckFileSizeLimit(std::uint64_t endOffset, std::string_view name,
                        std::optional<std::uint64_t> limit);

// Removes from the directory `dir` the temporary files that ReplaceFile makes and an
// interrupted run left behind: regular files of exactly its naming, and of those only the
// ones no living process holds (each is locked while it is written). Anything else, a
// symlink of that name included, stays. Returns how many it removed; throws the mapped
// error when the directory cannot be read.
int RemoveTemporaryFiles(const HostDirectory& dir);
// The same in the board directory `boardDir`, opened as HostDirectory::Open does.
int RemoveTemporaryFiles(std::string_view boardDir);

// Every byte of the file, or nothing when it does not exist; any other failure throws. A link
// is read through, whoever made it. A file of more than `most` bytes is not read
// (TooLargeError), nor is one that grows past `most` while it is read: memory follows what was
// read, never what the file's length claims.
std::optional<std::string> ReadWholeFile(std::string_view name, std::size_t most);
// What a reading found under an entry, for a writer that looks at the entry next: the entry's
// own facts, as its lstat would give them, when it was a regular file reached by that very
// name, and whether the system let this account open it to write; nothing otherwise.
struct FoundEntry {
  struct stat facts {};
  bool writable = false;
};
using EntryFound = std::optional<FoundEntry>;
// The same for `entry` of `dir`; `name` is the board's name of it, for the errors. With
// `found`, the entry is opened without following a link first, to write where the system lets
// the account (without writing: that opening is the check a write makes of the file), and
// `found` receives what fstat said of the file so opened. A link is then read through all the same,
// and nothing is known of the entry, nor is it of a missing file.
std::optional<std::string> ReadWholeFile(const HostDirectory& dir, const std::string& entry,
                                         std::string_view name, std::size_t most,
                                         EntryFound* found = nullptr);

// A missing file throws 53, a denied one 75.
void DeleteFile(std::string_view name);

// Makes a new empty file named `prefix` and six random characters in the host directory
// `directory`, open to this process's user alone, and returns its host path: a working file of
// the program's own outside the board. Throws the mapped error naming the directory.
std::string MakePrivateFile(const std::string& directory, std::string_view prefix);

// Rewrites a whole small file safely, under the write rule (write_rule.hpp): the new bytes go
// to a temporary file in the same directory (".brix-new-" and six letters or digits, locked
// while it is written), are flushed to disk and renamed over the old file, which keeps its
// permission bits and owner; a new file gets the directory's owner. On failure the old file is
// left as it was, no temporary file remains, and the mapped error is thrown. A file whose owner
// this process could not give back, one that has other hard links, and one reached through a
// symbolic link (which stays) are rewritten in place instead (space reserved first). A file this
// process may not write, one in a directory it may not write, and one the rule refuses are
// refused (75) with nothing written.
void ReplaceFile(const HostDirectory& dir, const std::string& entry, std::string_view name,
                 std::string_view bytes);
// The same for the board name `name`, in its directory opened as HostDirectory::Open does.
void ReplaceFile(std::string_view name, std::string_view bytes);

// How ReplaceFile writes an entry: in place, or through a temporary file of the directory,
// whose name may be chosen beforehand so that a journal can record it before anything is
// written.
struct ReplacePlan {
  bool inPlace = false;
  // An entry of the directory, chosen beforehand: the file is made under this name or not at
  // all (TemporaryNameTaken). Empty: in place, or a free name is chosen as the file is made.
  std::string temporary;
  // Set by a writer that has checked the file-size limit for the bytes it will write, so that
  // the write does not ask the system for it again.
  bool limitChecked = false;
  // Through a temporary file: the regular file the checks found under the entry (`exists`),
  // whose owner and permission bits the new file takes, as they were then.
  bool exists = false;
  struct stat old {};
};
// Makes every check ReplaceFile makes and chooses its way, writing nothing; throws as it does.
// With `nameTemporary`, a way through a temporary file names it now, without a look: the
// file's O_EXCL making is the test of the name, which throws TemporaryNameTaken, before a byte
// of the file is written, when the name is found taken. `found` is
// what a reading of `entry` just found there (ReadWholeFile's), whose facts the checks start
// from instead of looking again.
ReplacePlan PlanReplace(const HostDirectory& dir, const std::string& entry, std::string_view name,
                        bool nameTemporary = false, const EntryFound& found = std::nullopt);
// A planned temporary file whose name was taken when it was to be made: nothing was written.
// Error 75 naming the file to be replaced, as any failure to make it.
class TemporaryNameTaken : public FileError {
 public:
  explicit TemporaryNameTaken(std::string_view name)
      : FileError(ErrorCode::PathFileAccessError, std::string(name)) {}
};
// A new name of the temporary files' naming, for a plan whose name was taken.
std::string NewTemporaryName();
// ReplaceFile the planned way. Returns the errno value of a flush that failed once the new bytes
// were in place (the file's own in place, the directory's after the rename): written, but not
// confirmed on disk; 0 otherwise. Any failure before that throws, in place possibly with the
// file partly written.
int ReplaceFile(const HostDirectory& dir, const std::string& entry, std::string_view name,
                std::string_view bytes, const ReplacePlan& plan);
// Removes `entry` of `dir` when it is a temporary file of ReplaceFile's naming, a regular file
// no process holds; anything else stays. Returns whether it removed it.
bool RemoveTemporaryFile(const HostDirectory& dir, const std::string& entry);

}  // namespace brix::fileio
