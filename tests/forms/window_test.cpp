/*
 * Checks how windows are framed, coloured, stacked and resized on a character screen, and how
 * labels, text boxes and menu entries sit inside them. Apart from the range checks on the
 * appearance table, the tests describe a window with templates, show it through the FormsTest
 * fixture and read cells back from its display. Screen coordinates count from 0, while labels and
 * text boxes are placed relative to the inner area, so a control at (0, 0) in a window at (0, 0)
 * without a menu bar lands on screen cell (1, 1). Setters alone do not repaint: after them
 * app.Redraw() must run before the screen is read, whereas ShowWindow and app.Show leave it drawn.
 */
#include <gtest/gtest.h>

#include "forms_support.hpp"

namespace brix::forms::testing {
namespace {

// One frame style with the rows and inner area it must give. innerTop is a screen row, not an
// offset from the window's top.
struct FrameCase {
  int borderStyle;
  bool menuBar;
  std::string top;     // the window's top row
  std::string bottom;  // its bottom row
  int innerTop;
  int innerHeight;
};
// Lets GoogleTest name a failing case in words; without it the parameter would be printed as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const FrameCase& c) {
  return out << "border " << c.borderStyle << (c.menuBar ? " with menu bar" : "");
}

class WindowFrames : public FormsTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(WindowFrames, FrameCaptionAndInnerArea) {
  const FrameCase& c = GetParam();
  // The window covers columns 5 to 16 and rows 3 to 8. The frame takes one cell on each side,
  // which leaves 10 by 4 cells from (6, 4); a menu bar takes the first of those rows, giving top 5
  // and height 3.
  WindowTemplate design{.name = "W",
                        .caption = "Title",
                        .left = 5,
                        .top = 3,
                        .width = 12,
                        .height = 6,
                        .borderStyle = c.borderStyle,
                        .hasMenuBar = c.menuBar};
  Window& w = ShowWindow(design);
  EXPECT_EQ(ScreenText(5, 3, 12), c.top);
  EXPECT_EQ(ScreenText(5, 8, 12), c.bottom);
  EXPECT_EQ(w.InnerWidth(), 10);
  EXPECT_EQ(w.InnerHeight(), c.innerHeight);
  EXPECT_EQ(w.InnerLeft(), 6);
  EXPECT_EQ(w.InnerTop(), c.innerTop);
}

// Ten cells lie between the corners and "Title" takes five, so two fill cells go before it and the
// odd third one after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowFrames,
    ::testing::Values(FrameCase{1, false, "┌──Title───┐", "└──────────┘", 4, 4},
                      FrameCase{3, false, "╔══Title═══╗", "╚══════════╝", 4, 4},
                      FrameCase{3, true, "╔══Title═══╗", "╚══════════╝", 5, 3}));

TEST_F(FormsTest, ControlsArePlacedInTheInnerAreaAndClipped) {
  // clang-format off
  ControlTemplate label{.name = "Label1", .kind = kLabel, .caption = "ABCDEFGHIJKLMNOP", .left = 0, .top = 0, .width = 20};
  // Column 9 is the last of the ten inner columns (6 + 9 = 15 on screen), so only the X of "XYZW"
  // has room.
  ControlTemplate corner{.name = "Label2", .kind = kLabel, .caption = "XYZW", .left = 9, .top = 2, .width = 4, .tabIndex = 1};
  // clang-format on
  WindowTemplate design{.name = "W",
                        .left = 5,
                        .top = 3,
                        .width = 12,
                        .height = 6,
                        .hasMenuBar = true,
                        .controls = {label, corner}};
  ShowWindow(design);
  // Inner area: columns 6..15, rows 5..7; the frame is never drawn over.
  EXPECT_EQ(ScreenText(5, 5, 12), "║ABCDEFGHIJ║");
  EXPECT_EQ(ScreenText(5, 7, 12), "║         X║");
}

TEST_F(FormsTest, AppearanceEntriesColourTheActiveFrameAtTheNextDraw) {
  ShowWindow(WindowTemplate{.name = "W", .left = 0, .top = 0, .width = 20, .height = 5});
  // Entry 1 is the active frame's background and entry 2 its foreground. The table holds the new
  // value at once, but the cells keep the old one until the redraw.
  app.SetAppearance(1, 3);
  app.SetAppearance(2, 15);
  EXPECT_EQ(app.Appearance(1), 3);
  EXPECT_EQ(display.CellAt(0, 0).bg, 7);  // not drawn yet
  app.Redraw();
  EXPECT_EQ(display.CellAt(0, 0).bg, 3);
  EXPECT_EQ(display.CellAt(0, 0).fg, 15);
  EXPECT_EQ(display.CellAt(1, 1).bg, 7);  // the window itself keeps its colour
}

TEST_F(FormsTest, InactiveWindowFrameIsDrawnInItsOwnColours) {
  WindowTemplate back{
      .name = "Back", .left = 0, .top = 0, .width = 20, .height = 5, .backColor = 7};
  ShowWindow(back);
  WindowTemplate front{
      .name = "Front", .left = 30, .top = 0, .width = 20, .height = 5, .backColor = 3};
  ShowWindow(front);
  app.SetAppearance(1, 1);
  app.Redraw();
  // Front was shown last and is active, so entry 1 overrides its own backColor of 3. Back keeps
  // its own 7 and gets the grey foreground 8.
  EXPECT_EQ(display.CellAt(30, 0).bg, 1);
  EXPECT_EQ(display.CellAt(0, 0).bg, 7);
  EXPECT_EQ(display.CellAt(0, 0).fg, 8);
}

// Both the entry number and the colour are range checked: entries 0 and 17 are refused, and so is
// colour 16, one above the 15 accepted earlier. Reading checks the entry number too.
TEST_F(FormsTest, AppearanceEntriesOutsideTheTableThrow) {
  EXPECT_THROW(app.SetAppearance(0, 1), std::out_of_range);
  EXPECT_THROW(app.SetAppearance(17, 1), std::out_of_range);
  EXPECT_THROW(app.SetAppearance(1, 16), std::out_of_range);
  EXPECT_THROW(app.Appearance(0), std::out_of_range);
}

TEST_F(FormsTest, LaterWindowsCoverEarlierOnesAndShowBringsToFront) {
  ShowWindow(WindowTemplate{.name = "A", .left = 0, .top = 0, .width = 20, .height = 5});
  WindowTemplate b{
      .name = "B", .left = 10, .top = 2, .width = 20, .height = 5, .borderStyle = kBorderSingle};
  ShowWindow(b);
  // Cell (10, 2) is B's top left corner and also lies inside A, so it tells which window is in
  // front.
  EXPECT_EQ(ScreenText(10, 2, 1), "┌");
  app.Show("A");
  EXPECT_EQ(ScreenText(10, 2, 1), " ");
  // A's bottom right corner, which B would cover if it were still on top.
  EXPECT_EQ(ScreenText(19, 4, 1), "╝");
  app.Hide("A");
  app.Redraw();
  EXPECT_EQ(ScreenText(10, 2, 1), "┌");
  EXPECT_EQ(app.ActiveWindow(), &app.Get("B"));
}

TEST_F(FormsTest, ClearInnerBlanksTheControls) {
  // clang-format off
  ControlTemplate label{.name = "Label1", .kind = kLabel, .caption = "Shown", .left = 0, .top = 0, .width = 10};
  ControlTemplate box{.name = "Text1", .kind = kTextBox, .caption = "abc", .left = 0, .top = 1, .width = 10, .tabIndex = 1};
  // clang-format on
  WindowTemplate design{.name = "W",
                        .caption = "Cap",
                        .left = 0,
                        .top = 0,
                        .width = 20,
                        .height = 5,
                        .controls = {label, box}};
  Window& w = ShowWindow(design);
  // The controls vanish from view and from input, while the frame, the caption and the stored text
  // stay. The click at (2, 2) falls where the box was, yet neither it nor the typing reaches the
  // box.
  w.ClearInner();
  app.Redraw();
  EXPECT_EQ(ScreenText(0, 1, 20), "║                  ║");
  EXPECT_EQ(ScreenText(0, 0, 20), "╔═══════Cap════════╗");
  EXPECT_FALSE(display.LastCursor().has_value());
  Click(2, 2);
  Type("x");
  EXPECT_EQ(w["Text1"].Text(), "abc");
}

TEST_F(FormsTest, HeightAndTopChangeTheFrame) {
  Window& w =
      ShowWindow(WindowTemplate{.name = "W", .left = 0, .top = 2, .width = 20, .height = 10});
  w.SetHeight(5);
  w.SetTop(1);
  app.Redraw();
  // With top 1 and height 5 the last row is 1 + 5 - 1 = 5, and row 6 must hold nothing of the old,
  // taller frame.
  EXPECT_EQ(ScreenText(0, 5, 1), "╚");
  EXPECT_EQ(ScreenText(0, 6, 1), " ");
  EXPECT_EQ(w.InnerHeight(), 3);
}

TEST_F(FormsTest, MenuBarEntriesTakeTheirPlaceAndOnlyCaptionedOnesAct) {
  // clang-format off
  ControlTemplate empty{.name = "mnuOption", .kind = kMenu, .left = 0, .top = 0, .width = 0, .height = 0};
  ControlTemplate file{.name = "mnuFile", .kind = kMenu, .caption = "&File", .left = 0, .top = 0, .width = 0, .height = 0};
  // clang-format on
  WindowTemplate design{.name = "W",
                        .left = 0,
                        .top = 0,
                        .width = 30,
                        .height = 6,
                        .hasMenuBar = true,
                        .controls = {empty, file}};
  ShowWindow(design);
  int fileClicks = 0;
  int emptyClicks = 0;
  app.On("W", "mnuFile", Event::Click, [&] { ++fileClicks; });
  app.On("W", "mnuOption", Event::Click, [&] { ++emptyClicks; });
  // The entry without a caption still pushes File to the right, so its F is at column 4. The
  // ampersand is not drawn; it makes F the Alt key.
  EXPECT_EQ(ScreenText(0, 1, 10), "║   File  ");
  Click(1, 1);
  Click(2, 1);
  EXPECT_EQ(emptyClicks, 0);
  Click(4, 1);
  EXPECT_EQ(fileClicks, 1);
  Alt('f');
  EXPECT_EQ(fileClicks, 2);
}

TEST_F(FormsTest, RightAlignedLabelsEndAtTheirRightEdge) {
  // clang-format off
  ControlTemplate right{.name = "Label1", .kind = kLabel, .caption = "QWK Number:", .left = 0, .top = 0, .width = 12, .alignment = Alignment::Right};
  ControlTemplate left{.name = "Label2", .kind = kLabel, .caption = "File Name:", .left = 0, .top = 1, .width = 12, .tabIndex = 1};
  ControlTemplate tooLong{.name = "Label3", .kind = kLabel, .caption = "Longer", .left = 0, .top = 2, .width = 4, .tabIndex = 2, .alignment = Alignment::Right};
  // clang-format on
  ShowWindow(WindowTemplate{.name = "W",
                            .left = 0,
                            .top = 0,
                            .width = 20,
                            .height = 6,
                            .controls = {right, left, tooLong}});
  EXPECT_EQ(ScreenText(1, 1, 12), " QWK Number:");
  EXPECT_EQ(ScreenText(1, 2, 12), "File Name:  ");
  // A caption longer than its label loses its end even when right aligned: "Longer" in four cells
  // shows "Long", not "nger".
  EXPECT_EQ(ScreenText(1, 3, 5), "Long ");
}

TEST_F(FormsTest, InvisibleCaptionStaysInvisibleYetTheFieldIsReachable) {
  // clang-format off
  ControlTemplate label{.name = "Label5", .kind = kLabel, .caption = "dbres", .left = 0, .top = 0, .width = 10, .backColor = 5, .foreColor = 5};
  ControlTemplate box{.name = "Text5", .kind = kTextBox, .caption = "7", .left = 10, .top = 0, .width = 5, .tabIndex = 1, .backColor = 5, .foreColor = 5, .borderStyle = kBorderSingle};
  // clang-format on
  Window& w = ShowWindow(WindowTemplate{
      .name = "W", .left = 0, .top = 0, .width = 20, .height = 4, .controls = {label, box}});
  // Equal colours hide the caption only from the eye; the cell still holds its character.
  const Cell caption = display.CellAt(1, 1);
  EXPECT_EQ(caption.ch, 'd');
  EXPECT_EQ(caption.fg, caption.bg);
  // The label comes first in tab order but takes no focus, so it goes to the box.
  EXPECT_EQ(w.Focused(), &w["Text5"]);
  // End puts the caret after the 7, so the 9 is appended.
  Key(Key::End);
  Type("9");
  EXPECT_EQ(w["Text5"].Text(), "79");
}

}  // namespace
}  // namespace brix::forms::testing
