#pragma once
// The board's files as the batch modes see them: read whole, read only, nothing created.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fileio/error_code.hpp"
#include "fileio/host_directory.hpp"
#include "records/board_directory.hpp"
#include "records/group_record.hpp"
#include "records/message_base_record.hpp"
#include "records/network_list_file.hpp"
#include "records/system_paths.hpp"

namespace brix::batch {

struct BoardFiles {
  std::vector<records::GroupRecord> groups;       // record n at n - 1
  std::vector<records::MessageBaseRecord> bases;  // record n at n - 1
  records::SystemPaths paths;                     // zero bytes when there is no syspaths.cfg
};

// Whether the current directory holds a board; when not, the refusal line is written to `err`.
// Every batch mode asks before it reads a file (status 3, nothing touched).
bool HoldsBoardElseSay(std::ostream& err);

// For a mode that writes: the board claimed (records::ClaimBoard), or nothing after the refusal
// was written to `err`, `status` then being the exit status (kRefused, or kFileFailed when a
// file of the program's own failed).
std::optional<records::ClaimedBoard> ClaimBoardElseSay(std::ostream& err, int& status);

// Every whole record of the group and base files and the system paths. A missing file reads
// as empty; any other failure throws FileError.
BoardFiles ReadBoardFiles();

// A base's network list as Show reads it (file name trimmed on both sides), or nothing when it
// has none, its directory cannot be reached or it cannot be read; for the last two `problem`
// says why.
struct NetworkListRead {
  std::optional<std::string> text;
  std::optional<fileio::FileError> problem;
};

// The network lists of the board, for reading those of many bases: the list directory is
// opened and listed once, not once a base.
class NetworkLists {
 public:
  explicit NetworkLists(const records::SystemPaths& paths);
  NetworkListRead Read(const records::MessageBaseRecord& base) const;

 private:
  std::optional<records::NetworkListDirectory> dir_;
  std::optional<fileio::FileError> problem_;  // why the directory is out of reach
};

// The network list directory on the host, held open as it passed the list operations' checks,
// or the error that keeps it out of reach.
struct ListDirectory {
  std::string boardName;  // the field, trimmed
  // Nothing when unreachable. What is read of it goes through this descriptor, never the path
  // again, so that a directory swapped for a link after the checks is not the one read.
  std::optional<fileio::HostDirectory> opened;
  std::optional<fileio::FileError> problem;
};
ListDirectory FindListDirectory(const records::SystemPaths& paths);

// The bare name of a base's network list file ("GENERAL.NET"), as Show names it.
std::string NetworkListFileName(const records::MessageBaseRecord& base);

// A board name with its ASCII letters in capitals: DOS names ignore case, so two names that
// fold alike name one file.
std::string Folded(std::string name);

}  // namespace brix::batch
