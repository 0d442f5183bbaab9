#pragma once
// The reverse of the report: the board's bases written to match a JSON input, only where they
// differ.

#include <iostream>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "batch/apply_input.hpp"
#include "batch/board_files.hpp"
#include "batch/json_lines.hpp"

namespace brix::batch {

// What one base needs: its lines for the operator, the list to write and the record bytes.
struct BaseChange {
  std::int32_t record = 0;
  std::vector<std::string> fieldLines;  // "record 3 (General Chat): readSL 10 -> 20"
  std::string listLine;                 // empty when the list stays
  std::vector<records::BaseField> changedFields;
  records::MessageBaseRecord updated;     // the stored record with the changed fields replaced
  std::optional<std::string> listText;    // the list to write, lines joined by CR LF
  std::optional<std::string> listBefore;  // what its file holds now; nothing when it is missing
  bool listCopied = false;  // the list is the old file's, taken along to a new file name
  // The record as the plan read it, in the board's records; null for a change of an undo.
  const records::MessageBaseRecord* stored = nullptr;
};

// Compares the valid input with the board. A base renamed without a list given takes its list
// along (list_copy.hpp). What the input asks that cannot be written (a list that cannot follow
// a new file name, two texts for one list file) is put in `faults`, a sentence each. Reads
// network lists; throws FileError when one exists but cannot be read.
std::vector<BaseChange> PlanChanges(const ApplyInput& input, const BoardFiles& board,
                                    std::vector<std::string>& faults);

// How many of the changes write a network list.
std::size_t ListsWritten(const std::vector<BaseChange>& changes);

// The summary line: "2 bases changed, 1 network list written", or "no change". A dry run's
// says it is one, so that a log tells the two apart: "dry run: 2 bases would change, 1 network
// list would be written; nothing was written", or "dry run: no change".
std::string ChangeSummary(const std::vector<BaseChange>& changes, bool dryRun = false);

// --apply: `inputName` is a file or "-" for `in`. Refuses a directory that holds no board and,
// unless `dryRun`, a board another editor has open. Prints the changes on `out` once written
// (with `dryRun`, writes nothing) in `form`, faults and warnings on `err` as text. Returns the
// exit status.
int ApplyToBoard(const std::string& inputName, bool dryRun, std::istream& in, std::ostream& out,
                 std::ostream& err = std::cerr, ReportForm form = ReportForm::Text);

}  // namespace brix::batch
