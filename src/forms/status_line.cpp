#include "forms/status_line.hpp"

#include "forms/canvas.hpp"

namespace brix::forms {

namespace {
constexpr Cell kHintStyle{' ', 0, 3};
constexpr Cell kHelpStyle{' ', 15, 3};
constexpr std::uint8_t kSeparator = 0xB3;
}  // namespace

// The key hints, then the focused control's help. When the row cannot hold both, the help
// stands alone: it speaks of what the operator is at.
void DrawStatusLine(CellGrid& grid, std::string_view hints, std::string_view help) {
  if (hints.empty() && help.empty()) return;
  const int y = grid.Height() - 1;
  const int width = grid.Width();
  Canvas row(grid, 0, y, Rect{0, y, width, 1});
  row.Fill(0, 0, width, 1, kHintStyle);
  const bool both = !hints.empty() && !help.empty();
  if (both && static_cast<int>(hints.size() + 3 + help.size()) > width - 1) hints = {};
  int x = 1;
  row.Text(x, 0, hints, kHintStyle);
  x += static_cast<int>(hints.size());
  if (!help.empty()) {
    if (!hints.empty()) {
      row.Put(x + 1, 0, Styled(kSeparator, kHintStyle));
      x += 3;
    }
    row.Text(x, 0, help, kHelpStyle);
  }
}

}  // namespace brix::forms
