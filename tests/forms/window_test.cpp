#include <gtest/gtest.h>

#include "forms_support.hpp"

namespace brix::forms::testing {
namespace {

struct FrameCase {
  int borderStyle;
  bool menuBar;
  std::string top;     // the window's top row
  std::string bottom;  // its bottom row
  int innerTop;
  int innerHeight;
};
std::ostream& operator<<(std::ostream& out, const FrameCase& c) {
  return out << "border " << c.borderStyle << (c.menuBar ? " with menu bar" : "");
}

class WindowFrames : public FormsTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(WindowFrames, FrameCaptionAndInnerArea) {
  const FrameCase& c = GetParam();
  WindowTemplate design = MakeWindow("W", 5, 3, 12, 6);
  design.caption = "Title";
  design.borderStyle = c.borderStyle;
  design.hasMenuBar = c.menuBar;
  Window& w = ShowWindow(design);
  EXPECT_EQ(ScreenText(5, 3, 12), c.top);
  EXPECT_EQ(ScreenText(5, 8, 12), c.bottom);
  EXPECT_EQ(w.InnerWidth(), 10);
  EXPECT_EQ(w.InnerHeight(), c.innerHeight);
  EXPECT_EQ(w.InnerLeft(), 6);
  EXPECT_EQ(w.InnerTop(), c.innerTop);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowFrames,
    ::testing::Values(FrameCase{1, false, "┌──Title───┐", "└──────────┘", 4, 4},
                      FrameCase{3, false, "╔══Title═══╗", "╚══════════╝", 4, 4},
                      FrameCase{3, true, "╔══Title═══╗", "╚══════════╝", 5, 3}));

TEST_F(FormsTest, ControlsArePlacedInTheInnerAreaAndClipped) {
  auto label = MakeControl("Label1", ControlKind::Label, 0, 0, 20, 1, 0, "ABCDEFGHIJKLMNOP");
  auto corner = MakeControl("Label2", ControlKind::Label, 9, 2, 4, 1, 1, "XYZW");
  WindowTemplate design = MakeWindow("W", 5, 3, 12, 6, {label, corner});
  design.hasMenuBar = true;
  ShowWindow(design);
  // Inner area: columns 6..15, rows 5..7; the frame is never drawn over.
  EXPECT_EQ(ScreenText(5, 5, 12), "║ABCDEFGHIJ║");
  EXPECT_EQ(ScreenText(5, 7, 12), "║         X║");
}

TEST_F(FormsTest, AppearanceEntriesColourTheActiveFrameAtTheNextDraw) {
  ShowWindow(MakeWindow("W", 0, 0, 20, 5));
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
  WindowTemplate back = MakeWindow("Back", 0, 0, 20, 5);
  back.backColor = 7;
  ShowWindow(back);
  WindowTemplate front = MakeWindow("Front", 30, 0, 20, 5);
  front.backColor = 3;
  ShowWindow(front);
  app.SetAppearance(1, 1);
  app.Redraw();
  EXPECT_EQ(display.CellAt(30, 0).bg, 1);
  EXPECT_EQ(display.CellAt(0, 0).bg, 7);
  EXPECT_EQ(display.CellAt(0, 0).fg, 8);
}

TEST_F(FormsTest, AppearanceEntriesOutsideTheTableThrow) {
  EXPECT_THROW(app.SetAppearance(0, 1), std::out_of_range);
  EXPECT_THROW(app.SetAppearance(17, 1), std::out_of_range);
  EXPECT_THROW(app.SetAppearance(1, 16), std::out_of_range);
  EXPECT_THROW(app.Appearance(0), std::out_of_range);
}

TEST_F(FormsTest, LaterWindowsCoverEarlierOnesAndShowBringsToFront) {
  ShowWindow(MakeWindow("A", 0, 0, 20, 5));
  WindowTemplate b = MakeWindow("B", 10, 2, 20, 5);
  b.borderStyle = kBorderSingle;
  ShowWindow(b);
  EXPECT_EQ(ScreenText(10, 2, 1), "┌");
  app.Show("A");
  EXPECT_EQ(ScreenText(10, 2, 1), " ");
  EXPECT_EQ(ScreenText(19, 4, 1), "╝");
  app.Hide("A");
  app.Redraw();
  EXPECT_EQ(ScreenText(10, 2, 1), "┌");
  EXPECT_EQ(app.ActiveWindow(), &app.Get("B"));
}

TEST_F(FormsTest, ClearInnerBlanksTheControls) {
  auto label = MakeControl("Label1", ControlKind::Label, 0, 0, 10, 1, 0, "Shown");
  auto box = MakeControl("Text1", ControlKind::TextBox, 0, 1, 10, 1, 1, "abc");
  WindowTemplate design = MakeWindow("W", 0, 0, 20, 5, {label, box});
  design.caption = "Cap";
  Window& w = ShowWindow(design);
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
  Window& w = ShowWindow(MakeWindow("W", 0, 2, 20, 10));
  w.SetHeight(5);
  w.SetTop(1);
  app.Redraw();
  EXPECT_EQ(ScreenText(0, 5, 1), "╚");
  EXPECT_EQ(ScreenText(0, 6, 1), " ");
  EXPECT_EQ(w.InnerHeight(), 3);
}

TEST_F(FormsTest, MenuBarEntriesTakeTheirPlaceAndOnlyCaptionedOnesAct) {
  auto empty = MakeControl("mnuOption", ControlKind::Menu, 0, 0, 0, 0, 0, "");
  auto file = MakeControl("mnuFile", ControlKind::Menu, 0, 0, 0, 0, 0, "&File");
  WindowTemplate design = MakeWindow("W", 0, 0, 30, 6, {empty, file});
  design.hasMenuBar = true;
  ShowWindow(design);
  int fileClicks = 0;
  int emptyClicks = 0;
  app.On("W", "mnuFile", Event::Click, [&] { ++fileClicks; });
  app.On("W", "mnuOption", Event::Click, [&] { ++emptyClicks; });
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
  auto right = MakeControl("Label1", ControlKind::Label, 0, 0, 12, 1, 0, "QWK Number:");
  right.alignment = Alignment::Right;
  auto left = MakeControl("Label2", ControlKind::Label, 0, 1, 12, 1, 1, "File Name:");
  auto tooLong = MakeControl("Label3", ControlKind::Label, 0, 2, 4, 1, 2, "Longer");
  tooLong.alignment = Alignment::Right;
  ShowWindow(MakeWindow("W", 0, 0, 20, 6, {right, left, tooLong}));
  EXPECT_EQ(ScreenText(1, 1, 12), " QWK Number:");
  EXPECT_EQ(ScreenText(1, 2, 12), "File Name:  ");
  EXPECT_EQ(ScreenText(1, 3, 5), "Long ");
}

TEST_F(FormsTest, InvisibleCaptionStaysInvisibleYetTheFieldIsReachable) {
  auto label = MakeControl("Label5", ControlKind::Label, 0, 0, 10, 1, 0, "dbres");
  label.backColor = 5;
  label.foreColor = 5;
  auto box = MakeControl("Text5", ControlKind::TextBox, 10, 0, 5, 1, 1, "7");
  box.backColor = 5;
  box.foreColor = 5;
  box.borderStyle = kBorderSingle;
  Window& w = ShowWindow(MakeWindow("W", 0, 0, 20, 4, {label, box}));
  const Cell caption = display.CellAt(1, 1);
  EXPECT_EQ(caption.ch, 'd');
  EXPECT_EQ(caption.fg, caption.bg);
  EXPECT_EQ(w.Focused(), &w["Text5"]);
  Key(Key::End);
  Type("9");
  EXPECT_EQ(w["Text5"].Text(), "79");
}

}  // namespace
}  // namespace brix::forms::testing
