#pragma once
// A read-only report of the board in the current directory, as JSON: every group and every
// base with its stored values. It creates, changes and deletes nothing.

#include <iostream>
#include <ostream>

namespace brix::startup {

// Returns 0, or non-zero after a message on `err` when a file cannot be read. A missing file
// is reported as an empty list.
int DumpBoard(std::ostream& out, std::ostream& err = std::cerr);

}  // namespace brix::startup
