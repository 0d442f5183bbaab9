#pragma once
// A read-only report of what the board's files contradict and the window cannot show.

#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "batch/board_files.hpp"
#include "batch/json_lines.hpp"

namespace brix::batch {

struct Finding {
  // "orphan-base", "shared-file-name", "twin-long-name", "stray-list",
  // "unreachable-list-directory" or "shared-qwk-number"
  const char* kind = "";
  std::vector<std::int32_t> records;  // the bases it is about, ascending; none for a list file
  std::string message;                // the sentence
  std::string file;                   // a stray list file's name, as the host has it
};

// The findings in a fixed order: bases of no group, shared file names, long names twice in a
// group, list files no base names, an unreachable list directory, QWK numbers shared by
// Message bases.
std::vector<Finding> FindContradictions(const BoardFiles& board);

// Prints the findings and a count, as lines of text or JSON lines. Returns kDone when there
// are none, kFindings when there are, kRefused when the directory holds no board, kFileFailed
// after a message on `err` when a file cannot be read. Writes nothing and takes no lock.
int CheckBoard(std::ostream& out, std::ostream& err = std::cerr,
               ReportForm form = ReportForm::Text);

}  // namespace brix::batch
