#pragma once
// The one journaled write of bases that Save and --apply use: for each base its network list,
// then its record, all of it in one journal entry appended and flushed before the first byte of
// the board is written, and marked done only once every file is written and flushed. A write
// that fails part way puts back what it had written, from the entry's before-images.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/error_code.hpp"
#include "fileio/record_file.hpp"
#include "journal/journal.hpp"
#include "records/message_base_record.hpp"
#include "records/network_list_file.hpp"

namespace brix::journal {

struct BaseWrite {
  std::int32_t record = 0;
  records::MessageBaseRecord before;             // the record as read just now
  records::MessageBaseRecord after;              // written only when it differs from `before`
  std::optional<records::NetworkListFile> list;  // the list to write, when it is written
  std::string listText;                          // its new lines, joined by CR LF
  // When set, the list's bytes exactly, in place of listText's: an undo puts back what a list
  // held, whatever its line ends were.
  std::optional<std::string> listBytes;
  // The list's bytes as the caller read them just before, for a caller that compared them
  // (nothing inside: there was no file); the entry's before-image is then those bytes, not a
  // second reading of the file. Unset: the list is read for it.
  std::optional<std::optional<std::string>> listBefore;
  // What that reading found under the list's name (NetworkListFile::Bytes): the checks of the
  // write start from it rather than look at the name again.
  fileio::EntryFound listFound;
  // The list's file holds the very bytes it would be written with (the caller just read them):
  // it is checked as its write would be (the size limit, the write rule, the permissions), so
  // that what would refuse the write still refuses the save, and then left as it is, neither
  // journaled nor written.
  bool listKept = false;
};

enum class WriteResult {
  Written,       // every file written and flushed; the entry is marked done
  NotConfirmed,  // every file written, but a flush failed: marked done with that note
  RolledBack,    // a write failed and everything written before it was put back
  MayBeTorn,     // a write failed and putting it back failed too: the entry stays for the next
                 // start, which restores the old bytes
};

struct WriteOutcome {
  WriteResult result = WriteResult::Written;
  std::optional<fileio::FileError> error;  // the write that failed
  std::vector<std::string> unconfirmed;    // "database.cfg: Input/output error", a file a line
  std::vector<std::string> leftInPlace;    // lists the write made, which a roll-back keeps
  std::int32_t tornRecord = 0;             // for MayBeTorn: the record it was writing
};

// Writes `writes` in order through `bases` (open for writing), journaled as one entry of `mode`
// ("window" or "apply"), under one hold of the termination signals. A file that cannot be
// written as planned (a size limit, a refused list) or a journal that cannot be written throws
// FileError before anything of the board is written; everything after that is the outcome.
WriteOutcome WriteBases(Journal& journal, std::string_view mode, fileio::RecordFile& bases,
                        const std::vector<BaseWrite>& writes);

}  // namespace brix::journal
