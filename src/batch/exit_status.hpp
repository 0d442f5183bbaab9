#pragma once
// The exit statuses the batch modes end with (the program's one table).

#include <ostream>

namespace brix::batch {

inline constexpr int kDone = 0;
// A board file failed (for an apply, part way), or the apply's input could not be read.
inline constexpr int kFileFailed = 1;
inline constexpr int kUsageError = 2;  // found only once the board is read: --undo's entry
inline constexpr int kRefused = 3;     // no board here, or an editor has it open
inline constexpr int kInvalidInput = 4;
inline constexpr int kFindings = 5;
inline constexpr int kUndoRefused = 6;  // a base --undo would restore changed since

// `status` once what was written to `out` has reached it. A report that could not be written
// (a full disk, a reader gone) is a failed run, and says so on `err`.
inline int AfterReport(std::ostream& out, std::ostream& err, int status) {
  out.flush();
  if (out) return status;
  err << "brixdbm: cannot write the report\n";
  return kFileFailed;
}

}  // namespace brix::batch
