#pragma once
// Is the current directory a board's, and may this program write it? Used by every mode
// before it touches a file: the editor and an apply claim the board, a report only asks
// whether there is one.

#include <string>
#include <variant>

#include "fileio/board_lock.hpp"

namespace brix::records {

// The current directory holds database.cfg or DBGROUP.CFG, under any case of the name.
// Reads the directory and creates nothing.
bool HoldsBoard();

// The line (without the program's name) that refuses a directory holding no board.
std::string NoBoardRefusal();

// The line (without the program's name) that refuses a board another process holds.
std::string BoardInUseRefusal(const fileio::BoardLockRefused& refused);

// For a mode that writes the board: refuses a directory that holds no board, then takes the
// board lock, before any board file is touched. Returns the lock, to be kept for the whole
// run, or the refusal line; either refusal ends the program with status 3 and nothing
// touched.
std::variant<fileio::BoardLock, std::string> ClaimBoard();

}  // namespace brix::records
