/*
 * Translates local drawing coordinates to grid cells and drops whatever falls outside the clip.
 * Text, Fill and Frame all draw through Put, so the clip test stands in one place. Sub hands on
 * the same grid with a moved origin and a clip that can only shrink, so a nested canvas cannot
 * draw outside its parent.
 */
#include "forms/canvas.hpp"

#include <algorithm>

namespace brix::forms {

Rect Rect::Intersect(const Rect& other) const {
  const int x0 = std::max(x, other.x);
  const int y0 = std::max(y, other.y);
  const int x1 = std::min(x + w, other.x + other.w);
  const int y1 = std::min(y + h, other.y + other.h);
  // Clamping makes disjoint rectangles empty: columns 0..4 and 8..9 give x0 = 8, x1 = 5 and so w =
  // 0, for which Contains is false everywhere.
  return Rect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

Canvas::Canvas(CellGrid& grid, int originX, int originY, Rect clip)
    : grid_(&grid),
      originX_(originX),
      originY_(originY),
      clip_(clip.Intersect(Rect{0, 0, grid.Width(), grid.Height()})) {}

Canvas::Canvas(CellGrid& grid) : Canvas(grid, 0, 0, Rect{0, 0, grid.Width(), grid.Height()}) {}

Canvas Canvas::Sub(int x, int y, int w, int h) const {
  return Canvas(*grid_, originX_ + x, originY_ + y,
                clip_.Intersect(Rect{originX_ + x, originY_ + y, w, h}));
}

void Canvas::Put(int x, int y, const Cell& cell) {
  const int gx = originX_ + x;
  const int gy = originY_ + y;
  if (clip_.Contains(gx, gy)) grid_->Put(gx, gy, cell);
}

void Canvas::Text(int x, int y, std::string_view cp437, const Cell& style) {
  for (unsigned char ch : cp437) Put(x++, y, Styled(ch, style));
}

void Canvas::Fill(int x, int y, int w, int h, const Cell& cell) {
  for (int row = y; row < y + h; ++row) {
    for (int col = x; col < x + w; ++col) Put(col, row, cell);
  }
}

void Canvas::Frame(int x, int y, int w, int h, const FrameGlyphs& g, const Cell& style) {
  // Below two cells either way, opposite corners would fall on the same cell.
  if (w < 2 || h < 2) return;
  Put(x, y, Styled(g.topLeft, style));
  Put(x + w - 1, y, Styled(g.topRight, style));
  Put(x, y + h - 1, Styled(g.bottomLeft, style));
  Put(x + w - 1, y + h - 1, Styled(g.bottomRight, style));
  for (int col = x + 1; col < x + w - 1; ++col) {
    Put(col, y, Styled(g.horizontal, style));
    Put(col, y + h - 1, Styled(g.horizontal, style));
  }
  for (int row = y + 1; row < y + h - 1; ++row) {
    Put(x, row, Styled(g.vertical, style));
    Put(x + w - 1, row, Styled(g.vertical, style));
  }
}

}  // namespace brix::forms
