#pragma once
// A read-only report of what the board's files contradict and the window cannot show.

#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "batch/board_files.hpp"

namespace brix::batch {

// One sentence per finding, in a fixed order: bases of no group, shared file names, long
// names twice in a group, list files no base names, an unreachable list directory, QWK
// numbers shared by Message bases.
std::vector<std::string> FindContradictions(const BoardFiles& board);

// Prints the findings and a count line. Returns kDone when there are none, kFindings when
// there are, kRefused when the directory holds no board, kFileFailed after a message on `err`
// when a file cannot be read. Writes nothing and takes no lock.
int CheckBoard(std::ostream& out, std::ostream& err = std::cerr);

}  // namespace brix::batch
