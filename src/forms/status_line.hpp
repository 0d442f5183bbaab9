#pragma once
// The bottom screen row: key hints, and the help of the focused control.

#include <string_view>

#include "forms/cell_grid.hpp"

namespace brix::forms {

// Draws nothing when both are empty, so the desktop shows through.
void DrawStatusLine(CellGrid& grid, std::string_view hints, std::string_view help);

}  // namespace brix::forms
