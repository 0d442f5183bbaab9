#include "forms/status_line.hpp"

#include "forms/canvas.hpp"

namespace brix::forms {

namespace {
constexpr Cell kHintStyle{' ', 0, 3};
constexpr Cell kHelpStyle{' ', 15, 3};
constexpr std::uint8_t kSeparator = 0xB3;
}  // namespace

void DrawStatusLine(CellGrid& grid, std::string_view hints, std::string_view help) {
  if (hints.empty() && help.empty()) return;
  const int y = grid.Height() - 1;
  Canvas row(grid, 0, y, Rect{0, y, grid.Width(), 1});
  row.Fill(0, 0, grid.Width(), 1, kHintStyle);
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
