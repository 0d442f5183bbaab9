/*
 * Keeps the cells row by row in one vector and checks bounds on each access, so callers may draw
 * partly or wholly off the screen. Writes and reads share the index y * width + x. RowText turns a
 * row into UTF-8 by way of the code page table.
 */
#include "forms/cell_grid.hpp"

#include <algorithm>

#include "codepage/cp437.hpp"

namespace brix::forms {

namespace {
// At returns a reference, so the blank for outside cells must outlive the call.
const Cell kBlank{};
}

CellGrid::CellGrid(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

const Cell& CellGrid::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kBlank;
  return cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)];
}

void CellGrid::Put(int x, int y, const Cell& cell) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
         static_cast<std::size_t>(x)] = cell;
}

void CellGrid::PutText(int x, int y, std::string_view cp437, Color fg, Color bg) {
  for (unsigned char ch : cp437) {
    Put(x++, y, Cell{ch, fg, bg});
  }
}

void CellGrid::Fill(int x, int y, int w, int h, const Cell& cell) {
  // Cutting to the grid first keeps the loops short: x = -2 with w = 5 fills columns 0 to 2.
  const int x0 = std::max(x, 0);
  const int y0 = std::max(y, 0);
  const int x1 = std::min(x + std::max(w, 0), width_);
  const int y1 = std::min(y + std::max(h, 0), height_);
  for (int row = y0; row < y1; ++row) {
    for (int col = x0; col < x1; ++col) Put(col, row, cell);
  }
}

std::string CellGrid::RowText(int y) const {
  std::string out;
  for (int x = 0; x < width_; ++x) {
    const std::uint8_t ch = At(x, y).ch;
    // The backends show byte 0 as a blank; so does the text form.
    codepage::AppendUtf8(out, ch == 0 ? U' ' : codepage::Cp437ToUnicode(ch));
  }
  return out;
}

}  // namespace brix::forms
