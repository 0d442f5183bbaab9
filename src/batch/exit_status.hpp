#pragma once
// The exit statuses the batch modes end with (the program's one table).

namespace brix::batch {

inline constexpr int kDone = 0;
// A board file failed (for an apply, part way), or the apply's input could not be read.
inline constexpr int kFileFailed = 1;
inline constexpr int kUsageError = 2;  // found only once the board is read: --undo's entry
inline constexpr int kRefused = 3;     // no board here, or an editor has it open
inline constexpr int kInvalidInput = 4;
inline constexpr int kFindings = 5;
inline constexpr int kUndoRefused = 6;  // a base --undo would restore changed since

}  // namespace brix::batch
