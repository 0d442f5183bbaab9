#pragma once
// The exit statuses the batch modes end with (the program's one table).

namespace brix::batch {

inline constexpr int kDone = 0;
inline constexpr int kFileFailed = 1;  // a board file failed; for an apply, part way
inline constexpr int kRefused = 3;     // no board here, or an editor has it open
inline constexpr int kInvalidInput = 4;
inline constexpr int kFindings = 5;

}  // namespace brix::batch
