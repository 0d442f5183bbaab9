#pragma once
// A screen of character cells: what the forms layer draws and a terminal backend shows.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brix::forms {

// A colour of the 16-colour text-mode palette: 0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 white, 8..15 their bright forms (15 bright white).
using Color = std::uint8_t;

struct Cell {
  std::uint8_t ch = ' ';  // a code page 437 byte, never interpreted as a control byte
  Color fg = 7;
  Color bg = 0;
  // Set by the forms layer where colour alone would carry meaning (focus, selection, disabled),
  // so that a terminal without colours can still show it. fg and bg are already the colours
  // to show: a backend with colours does not swap them again for `reverse`.
  bool reverse = false;
  bool dim = false;
  bool underline = false;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct CursorPos {
  int x = 0;
  int y = 0;
  friend bool operator==(const CursorPos&, const CursorPos&) = default;
};

class CellGrid {
 public:
  CellGrid(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Out-of-range coordinates are ignored on writes; reads of them return a blank cell.
  const Cell& At(int x, int y) const;
  void Put(int x, int y, const Cell& cell);
  void PutText(int x, int y, std::string_view cp437, Color fg, Color bg);
  void Fill(int x, int y, int w, int h, const Cell& cell);

  // One row as UTF-8, each byte shown as its code page 437 glyph.
  std::string RowText(int y) const;

 private:
  int width_;
  int height_;
  std::vector<Cell> cells_;
};

}  // namespace brix::forms
