#pragma once
// A clipped, offset view of the cell grid: what windows and controls draw through.

#include <string_view>

#include "forms/cell_grid.hpp"

namespace brix::forms {

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  Rect Intersect(const Rect& other) const;
};

// Frame bytes: single line, double line.
struct FrameGlyphs {
  std::uint8_t topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};
inline constexpr FrameGlyphs kSingleFrame{0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9};
inline constexpr FrameGlyphs kDoubleFrame{0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC};

class Canvas {
 public:
  // Draws at grid cell (originX + x, originY + y), only inside `clip` (grid coordinates).
  Canvas(CellGrid& grid, int originX, int originY, Rect clip);
  explicit Canvas(CellGrid& grid);

  // A canvas for a part of this one: origin moved by (x, y), clip narrowed to w by h.
  Canvas Sub(int x, int y, int w, int h) const;

  void Put(int x, int y, const Cell& cell);
  // Each byte as one cell in the style of `style` (its ch is ignored).
  void Text(int x, int y, std::string_view cp437, const Cell& style);
  void Fill(int x, int y, int w, int h, const Cell& cell);
  // A frame round the rectangle; `style` gives colours and flags.
  void Frame(int x, int y, int w, int h, const FrameGlyphs& glyphs, const Cell& style);

  int OriginX() const { return originX_; }
  int GridWidth() const { return grid_->Width(); }
  int GridHeight() const { return grid_->Height(); }
  int OriginY() const { return originY_; }

 private:
  CellGrid* grid_;
  int originX_;
  int originY_;
  Rect clip_;
};

inline Cell Styled(std::uint8_t ch, const Cell& style) {
  Cell cell = style;
  cell.ch = ch;
  return cell;
}

}  // namespace brix::forms
