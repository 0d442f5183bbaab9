#include "forms/status_line.hpp"

#include <algorithm>

#include "forms/canvas.hpp"

namespace brix::forms {

namespace {
constexpr Cell kHintStyle{' ', 0, 3};
constexpr Cell kHelpStyle{' ', 15, 3};
constexpr Cell kMessageStyle{' ', 14, 3};
constexpr Cell kMarkStyle{' ', 15, 4, true};
constexpr std::uint8_t kSeparator = 0xB3;
// Blank cells before the hints, between the text and the mark, and after the mark; the text
// may run to the last cell when there is no mark.
constexpr int kMargin = 1;
constexpr int kGap = 2;
// A separator with a blank on each side.
constexpr int kSeparatorWidth = 3;

int Length(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

void DrawStatusLine(CellGrid& grid, const StatusLine& line) {
  std::string_view hints = line.hints;
  std::string_view text = line.text;
  if (hints.empty() && text.empty() && line.mark.empty()) return;
  const int y = grid.Height() - 1;
  const int width = grid.Width();
  Canvas row(grid, 0, y, Rect{0, y, width, 1});
  row.Fill(0, 0, width, 1, kHintStyle);

  // Room for the hints, the separator and the text, before the mark.
  auto roomFor = [&](std::string_view mark) {
    return width - kMargin - (mark.empty() ? 0 : kGap + Length(mark) + kMargin);
  };
  auto needs = [&](std::string_view h, std::string_view t) {
    return Length(h) + (!h.empty() && !t.empty() ? kSeparatorWidth : 0) + Length(t);
  };
  std::string markText(line.mark);
  bool withDetail = false;
  if (!line.mark.empty() && !line.markDetail.empty()) {
    const std::string full = markText + "  " + std::string(line.markDetail);
    withDetail = needs(hints, text) <= roomFor(full);
    if (withDetail) markText = full;
  }
  const int room = std::max(roomFor(markText), 0);
  if (line.message && needs(hints, text) > room) hints = {};

  int x = kMargin;
  const std::string_view shownHints = hints.substr(0, static_cast<std::size_t>(room));
  row.Text(x, 0, shownHints, kHintStyle);
  x += Length(shownHints);
  if (!text.empty() && x + (hints.empty() ? 0 : kSeparatorWidth) < kMargin + room) {
    if (!hints.empty()) {
      row.Put(x + 1, 0, Styled(kSeparator, kHintStyle));
      x += kSeparatorWidth;
    }
    const auto fits = static_cast<std::size_t>(kMargin + room - x);
    row.Text(x, 0, text.substr(0, fits), line.message ? kMessageStyle : kHelpStyle);
  }
  if (!markText.empty()) {
    // The mark stands out; its detail reads as the hints do.
    const int markX = std::max(width - kMargin - Length(markText), 0);
    row.Text(markX, 0, line.mark, kMarkStyle);
    if (withDetail) row.Text(markX + Length(line.mark) + 2, 0, line.markDetail, kHintStyle);
  }
}

}  // namespace brix::forms
