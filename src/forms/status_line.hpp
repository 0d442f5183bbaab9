#pragma once
// The bottom screen row. From the left: the key hints, then the help of the focused control or,
// in its place, the message of the moment; the mark (for example unsaved changes) stands at
// the right end whenever there is one. What does not fit is cut from the help, never from the
// mark; the mark's detail follows it only where the whole help fits as well. A message is read
// whole: when it does not fit beside the hints, the hints give way to it.

#include <string>
#include <string_view>

#include "forms/cell_grid.hpp"

namespace brix::forms {

struct StatusMark {
  std::string mark;    // "" = none
  std::string detail;  // shown after the mark where it fits
};

struct StatusLine {
  std::string_view hints;
  std::string_view text;  // the focused control's help, or the message
  bool message = false;   // `text` is the message of the moment
  std::string_view mark;
  std::string_view markDetail;
};

// Draws nothing when all is empty, so the desktop shows through.
void DrawStatusLine(CellGrid& grid, const StatusLine& line);

}  // namespace brix::forms
