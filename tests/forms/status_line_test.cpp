/*
 * Draws status lines into a small cell grid and compares the cells with what should stand there.
 * The table cases spell out a full 40-cell row with the help of Row, and one parameterised test
 * draws and compares each. Two further tests check what the table does not: a row left untouched,
 * and the colours and reverse flag of single cells. Their column numbers follow from the row
 * layout, so a change of spacing moves them too.
 */
#include "forms/status_line.hpp"

#include <gtest/gtest.h>

#include "forms_support.hpp"

namespace brix::forms::testing {
namespace {

struct RowCase {
  const char* label;
  StatusLine line;
  std::string row;  // the whole 40-cell row
};
std::ostream& operator<<(std::ostream& out, const RowCase& c) { return out << c.label; }

class StatusRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(StatusRow, HintsThenTheTextWithTheMarkAtTheRightEnd) {
  const RowCase& c = GetParam();
  CellGrid grid(40, 2);
  DrawStatusLine(grid, c.line);
  EXPECT_EQ(grid.RowText(1), c.row) << c.label;
  EXPECT_EQ(grid.RowText(0), std::string(40, ' ')) << c.label;  // only the bottom row
}

// Cells of a UTF-8 text: its code points.
int Cells(const std::string& text) {
  // Continuation bytes, 10xxxxxx, are left out, so │ with its three bytes counts as one cell.
  int cells = 0;
  for (const unsigned char ch : text) cells += (ch & 0xC0) != 0x80 ? 1 : 0;
  return cells;
}

// A row of 40 cells, from what stands at its left and at its right.
std::string Row(const std::string& left, const std::string& right = "") {
  // Left and right may take at most 40 cells together: the cast would turn a negative difference
  // into a huge length.
  return left + std::string(static_cast<std::size_t>(40 - Cells(left) - Cells(right)), ' ') + right;
}

// After " F1 Help │ " the text starts at column 11. Without a mark 29 letters fit; with "Changed "
// at column 32 only 19 do, which leaves two blanks between. The detail widens the right side to 20
// cells: beside 10 cells it fits, beside 27 it does not and is dropped. A message gives up the
// hints instead of being cut: 11 + 33 cells are too many, so it moves to column 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusRow,
    ::testing::Values(
        RowCase{"hints and help", {.hints = "F1 Help", .text = "Name"}, Row(" F1 Help │ Name")},
        RowCase{"help alone", {.text = "Name"}, Row(" Name")},
        RowCase{"hints alone", {.hints = "F1 Help"}, Row(" F1 Help")},
        RowCase{"a long help is cut, the hints stay",
                {.hints = "F1 Help", .text = "abcdefghijklmnopqrstuvwxyz0123456789"},
                Row(" F1 Help │ abcdefghijklmnopqrstuvwxyz012")},
        RowCase{"the mark at the right end",
                {.hints = "F1 Help", .text = "Name", .mark = "Changed"},
                Row(" F1 Help │ Name", "Changed ")},
        RowCase{
            "the help is cut before the mark, never the mark",
            {.hints = "F1 Help", .text = "abcdefghijklmnopqrstuvwxyz0123456789", .mark = "Changed"},
            Row(" F1 Help │ abcdefghijklmnopqrs", "Changed ")},
        RowCase{"the mark's detail where it fits",
                {.hints = "F1", .text = "Name", .mark = "Changed", .markDetail = "F5 reverts"},
                Row(" F1 │ Name", "Changed  F5 reverts ")},
        RowCase{"no detail where it would cut the help",
                {.hints = "F1 Help",
                 .text = "Name of the base",
                 .mark = "Changed",
                 .markDetail = "F5 reverts"},
                Row(" F1 Help │ Name of the base", "Changed ")},
        RowCase{"a message beside the hints",
                {.hints = "F1 Help", .text = "Reloaded", .message = true, .mark = "Changed"},
                Row(" F1 Help │ Reloaded", "Changed ")},
        RowCase{"a message too long beside the hints stands alone",
                {.hints = "F1 Help", .text = "Found in group Fidonet echo areas", .message = true},
                Row(" Found in group Fidonet echo areas")},
        RowCase{"a message too long for the row is cut before the mark",
                {.hints = "F1 Help",
                 .text = "network lists are on C:, which is not mapped",
                 .message = true,
                 .mark = "Changed"},
                Row(" network lists are on C:, whic", "Changed ")},
        RowCase{"the mark alone", {.mark = "Changed"}, Row("", "Changed ")}));

TEST(StatusLineStyle, NothingToShowLeavesTheRowAlone) {
  CellGrid grid(40, 2);
  // Dots tell an untouched cell from one painted over with blanks.
  grid.Fill(0, 1, 40, 1, Cell{'.', 7, 0});
  DrawStatusLine(grid, StatusLine{});
  EXPECT_EQ(grid.RowText(1), std::string(40, '.'));
}

TEST(StatusLineStyle, MessageAndMarkStandOutFromTheHelp) {
  CellGrid grid(40, 1);
  DrawStatusLine(grid, {.hints = "F1", .text = "Help", .mark = "Changed"});
  // Column 6 is the H of Help, and 33 lies inside the mark, which starts at 32. Both cells are
  // copies, so help keeps its colours for the comparison after the redraws below.
  const Cell help = grid.At(6, 0);
  const Cell mark = grid.At(33, 0);
  EXPECT_EQ(grid.At(1, 0).bg, 3);
  EXPECT_NE(mark.bg, help.bg);
  EXPECT_TRUE(mark.reverse);  // seen without colours too
  DrawStatusLine(grid, {.hints = "F1", .mark = "Changed", .markDetail = "F5 reverts"});
  EXPECT_EQ(grid.RowText(0), " F1                 Changed  F5 reverts ");
  // With the detail the mark starts at column 20, and the detail at 29 after two blanks.
  EXPECT_TRUE(grid.At(20, 0).reverse);
  EXPECT_FALSE(grid.At(29, 0).reverse);  // the detail reads as the hints
  EXPECT_EQ(grid.At(29, 0).bg, grid.At(1, 0).bg);
  DrawStatusLine(grid, {.hints = "F1", .text = "Done", .message = true});
  EXPECT_NE(grid.At(6, 0).fg, help.fg);
}

}  // namespace
}  // namespace brix::forms::testing
