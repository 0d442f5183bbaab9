/*
 * Checks that drawing is cut at the edges, by the grid for its own size and by a canvas for its
 * clip as well, and that a row reads back as glyphs.
 */
#include "forms/cell_grid.hpp"

#include <gtest/gtest.h>

#include "forms/canvas.hpp"

namespace brix::forms {
namespace {

TEST(CellGrid, WritesOutsideAreIgnoredAndReadsGiveBlanks) {
  CellGrid grid(4, 2);
  grid.Put(-1, 0, Cell{'x', 1, 2});
  grid.Put(4, 0, Cell{'x', 1, 2});
  grid.Put(0, 2, Cell{'x', 1, 2});
  grid.PutText(2, 1, "abcdef", 3, 4);
  EXPECT_EQ(grid.RowText(0), "    ");
  EXPECT_EQ(grid.RowText(1), "  ab");
  EXPECT_EQ(grid.At(3, 1), (Cell{'b', 3, 4}));
  EXPECT_EQ(grid.At(9, 9), Cell{});
  // Covers columns -2 to 1 and rows -2 to 0, so two cells of row 0 remain.
  grid.Fill(-2, -2, 4, 3, Cell{'#', 0, 7});
  EXPECT_EQ(grid.RowText(0), "##  ");
}

TEST(CellGrid, RowTextShowsEveryByteAsItsGlyph) {
  CellGrid grid(6, 1);
  // The length is given because the text begins with a zero byte.
  grid.PutText(0, 0, std::string("\x00\x01\x0D\x1B\xB3\xDB", 6), 7, 0);
  EXPECT_EQ(grid.RowText(0), " ☺♪←│█");
}

TEST(Canvas, DrawsRelativeToItsOriginInsideItsClip) {
  CellGrid grid(10, 3);
  Canvas canvas(grid, 2, 1, Rect{2, 1, 4, 1});
  canvas.Text(-1, 0, "abcdefg", Cell{' ', 7, 0});
  canvas.Put(0, 1, Cell{'z', 7, 0});
  EXPECT_EQ(grid.RowText(1), "  bcde    ");
  EXPECT_EQ(grid.RowText(2), "          ");
  // Starts at grid column 5, the last in the parent's clip: its own width of 5 does not let the Y
  // through.
  Canvas sub = canvas.Sub(3, 0, 5, 1);
  sub.Text(0, 0, "XY", Cell{' ', 7, 0});
  EXPECT_EQ(grid.RowText(1), "  bcdX    ");
}

}  // namespace
}  // namespace brix::forms
