#pragma once
// A base's network list: a text file of CR LF lines named after the base's FileName, in the
// board's network list directory. The lines are kept as they are and never interpreted.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fileio/file_ops.hpp"
#include "fileio/host_directory.hpp"

namespace brix::records {

class NetworkListFile {
 public:
  // The longest list file read, 1 MiB: thousands of times a real list. A longer one is not
  // read at all, so that no memory is sized by its length (error 7, TooLargeError).
  static constexpr std::size_t kMostBytes = 1024 * 1024;

  // `networkListDir` is the whole field (trimmed here); `fileName` is trimmed by the caller
  // as it needs (both sides when showing, trailing blanks only when saving). Throws
  // FileError 64 when the file name holds "/", "\" or "..": a base's name must not lead out
  // of the directory.
  // With `held`, the directory is the one it holds, checked again, rather than one opened for
  // this file alone (fileio::HeldDirectory); `held` outlives the file.
  NetworkListFile(std::string_view networkListDir, std::string_view fileName,
                  fileio::HeldDirectory* held = nullptr);

  // The board name: directory, "\", file name, ".NET".
  const std::string& Name() const { return name_; }

  // The network list directory named by the field `networkListDir` (trimmed here), resolved as
  // the directory of a list's name is, and held open for every operation on the lists in it.
  // It must lie inside the board (HostDirectory::OpenInsideBoard); 76 otherwise, with the
  // words why, naming `boardName` (the directory's own name when empty).
  static fileio::HostDirectory OpenDirectory(std::string_view networkListDir,
                                             std::string_view boardName = "");

  // Every operation below works in the directory opened as OpenDirectory does, for reading and
  // writing alike, and writes under the write rule (fileio/write_rule.hpp).

  // The lines joined with CR LF, without a break after the last; an empty file gives an
  // empty text. A missing file throws 53, one longer than kMostBytes 7. The file is read once;
  // `bytes`, when given, receives the bytes the text was made from.
  std::string Read(std::optional<std::string>* bytes = nullptr) const;

  // The text and one CR LF, nothing else: the old file is replaced whole or, on failure, left
  // as it was. Returns the bytes it wrote.
  std::string Write(std::string_view text) const;

  // The file's bytes as they stand, or nothing when it does not exist; longer than kMostBytes
  // throws 7. BytesOf reads the list file of that board name the same way. With `found`, what
  // the reading found under the list's entry, for PlanWrite (fileio::ReadWholeFile).
  std::optional<std::string> Bytes(fileio::EntryFound* found = nullptr) const;
  static std::optional<std::string> BytesOf(std::string_view name);

  // The list of the board name `name` as Name() gives it ("DIR\FILE.NET"); 64 for another.
  static NetworkListFile Named(std::string_view name, fileio::HeldDirectory* held = nullptr);
  // The bytes Write(text) puts in the file.
  static std::string BytesOfText(std::string_view text);

  // Write in two steps, so that a journal can record the way before anything is written: the
  // checks and the way (in place, or the temporary file's name), then `bytes` as they stand
  // written that way, returning the errno value of a flush that failed after them (0: none).
  // With `nameTemporary`, a way through a temporary file names it beforehand; `found` is what
  // a Bytes just before found (fileio::PlanReplace).
  fileio::ReplacePlan PlanWrite(bool nameTemporary = false,
                                const fileio::EntryFound& found = std::nullopt) const;
  int WriteBytes(std::string_view bytes, const fileio::ReplacePlan& plan) const;
  // Removes the temporary file `entry` of the list's directory left by an interrupted write,
  // only when it is one of the temporary files' naming and a regular file no process holds.
  bool RemoveTemporary(const std::string& entry) const;

  // Throws 61 when the file Write(text) makes would cross the process's file-size limit, so
  // that a save can refuse before it writes anything.
  void CheckFitsSizeLimit(std::string_view text) const;

 private:
  // The directory, and the list's entry in it: resolved and opened at the first operation,
  // and held for the others, so that a save's look, plan and write cost one opening, and all
  // of them act in the one directory. The entry is looked up (HostDirectory::EntryNamed) when
  // an operation needs it (`lookUpEntry`); until then it is empty.
  struct Opened {
    std::shared_ptr<const fileio::HostDirectory> dir;
    std::string entry;
  };
  const Opened& Directory(bool lookUpEntry = true) const;

  std::string directory_;
  std::string entry_;
  std::string name_;
  fileio::HeldDirectory* held_ = nullptr;
  mutable std::shared_ptr<const Opened> opened_;
};

// The lists of one network list directory, for reading many of them: the directory opened as
// OpenDirectory opens it and listed once, so that a base without a list costs no call at all
// and one with a list the calls of reading that file alone.
class NetworkListDirectory {
 public:
  // Throws as OpenDirectory does, and 75 when the directory cannot be listed.
  explicit NetworkListDirectory(std::string_view networkListDir);

  // What NetworkListFile(networkListDir, fileName).Read() gives, the entry found in the
  // directory as it was listed; nothing where that throws 53 (no entry has the name). Other
  // failures throw as it does.
  std::optional<std::string> Read(std::string_view fileName) const;

 private:
  std::string networkListDir_;
  fileio::HostDirectory dir_;
  fileio::DirectoryListing listing_;
};

}  // namespace brix::records
