#pragma once
// A base's network list follows its file name, as it does when the window saves: an apply that
// renames a base and gives no list writes the old list's text under the new name. The old file
// stays, since list files are never deleted.

#include <optional>
#include <string>
#include <vector>

#include "batch/apply.hpp"
#include "fileio/error_code.hpp"
#include "records/message_base_record.hpp"
#include "records/network_list_file.hpp"
#include "records/system_paths.hpp"

namespace brix::batch {

struct ListCopy {
  std::string text;                   // the old list, lines joined by CR LF
  std::optional<std::string> before;  // what the file of the new name holds now
  std::string change;  // "networks copied from GENERAL.NET", ", replacing CHAT.NET" after it
  // Why no list file can be named after the new file name ("..\X"): the list cannot follow,
  // and the rest of the copy is empty.
  std::optional<fileio::FileError> unnamed;
};

// Whether `updated` names another list file than `stored` does. Names are found
// case-insensitively: names that fold alike are one file.
bool ListFileMoves(const records::MessageBaseRecord& stored,
                   const records::MessageBaseRecord& updated);

// For a base whose list file moves (ListFileMoves): the copy when the old one exists and the
// new one does not already hold its text; nothing otherwise. Throws FileError when either
// file is there but cannot be read.
std::optional<ListCopy> PlanListCopy(const records::MessageBaseRecord& stored,
                                     const records::MessageBaseRecord& updated,
                                     const records::SystemPaths& paths,
                                     const records::NetworkListDirectory& lists);

// "record 1 (General Chat): fileName: the network list cannot follow: no list file can be named
// after file name "..\X": bad file name (error 64)"
std::string UnnamedListFault(std::int32_t record, const records::MessageBaseRecord& stored,
                             const records::MessageBaseRecord& updated,
                             const fileio::FileError& why);

// Two bases' lists of one file with different texts would leave one of them unwritten while
// both were said to be: one sentence for each such pair, naming both records.
std::vector<std::string> ListFileClashes(const std::vector<BaseChange>& changes,
                                         const BoardFiles& board);

}  // namespace brix::batch
