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

// A board claimed for writing: the program's own directory in it, and the lock, kept for the
// whole run.
struct ClaimedBoard {
  fileio::OwnDirectory directory;
  fileio::BoardLock lock;
};

struct BoardRefusal {
  std::string line;  // without the program's name
  // The board refused (no board, another holder: status 3), or a file of the program's own
  // failed (its directory or the lock cannot be made or locked: status 1).
  bool ownFileFailed = false;
};

// The line that refuses a board another process holds or whose lock cannot be taken.
BoardRefusal BoardInUseRefusal(const fileio::BoardLockRefused& refused);

// For a mode that writes the board: refuses a directory that holds no board, then makes the
// program's own directory and takes the board lock, before any board file is touched. Nothing of
// the board's is written either way.
std::variant<ClaimedBoard, BoardRefusal> ClaimBoard();

}  // namespace brix::records
