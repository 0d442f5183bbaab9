#pragma once
// What the speed tables share: medians, scratch boards removed at the end of the run, and the
// probes of the window's screen that say a key's effect is drawn.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "large_board.hpp"
#include "pty_process.hpp"

namespace brix::bench {

double Median(std::vector<double> values);
double Seconds(Clock::duration d);
// `text` without its trailing blanks.
std::string Trimmed(const std::string& text);

// The scratch boards of the run, each written when first asked for, removed at its end.
class Boards {
 public:
  Boards();
  ~Boards();
  Boards(const Boards&) = delete;
  Boards& operator=(const Boards&) = delete;

  // The board `name`: of `shape`, or the empty board without one.
  std::filesystem::path Get(const std::string& name, const std::optional<BoardShape>& shape);

 private:
  std::filesystem::path root_;
};

// The main window is up, the busy notice gone and the status line drawn; on a board with
// bases the first of them is listed.
bool FirstFrame(const PtyProcess& p, bool withBases);
// The Long Name field shows base `base`.
bool LongNameShows(const PtyProcess& p, int base);
// Alt+Q, and the wait for a clean exit; throws when the program fails.
PtyProcess::Ended QuitAndWait(PtyProcess& p);

}  // namespace brix::bench
