#pragma once
// A read-only report of the board, as JSON: every group and every base with its stored values
// and its network list. It creates, changes and deletes nothing.

#include <iostream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "batch/board_files.hpp"

namespace brix::batch {

// Members keep the order of the record layouts.
using ReportJson = nlohmann::ordered_json;

// The groups as the report shows them.
ReportJson GroupsReport(const BoardFiles& board);

// Writes the report on `out` as it is made, a network list too large to read as null and said
// on `err`. Returns kDone, kRefused after a message on `err` when the directory holds no board, or
// kFileFailed after one when a file cannot be read. A missing file is reported as an empty
// list.
int DumpBoard(std::ostream& out, std::ostream& err = std::cerr);

}  // namespace brix::batch
