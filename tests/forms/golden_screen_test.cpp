/*
 * Compares a whole drawn screen with a picture kept as rows of text, then checks the colours the
 * picture cannot show. The sample window is shown first, its lists are filled afterwards, and a
 * redraw brings both into the last frame before it is compared. Single cells are then probed for
 * foreground, background and reverse. A second test checks the comparison itself, since a picture
 * test is worth no more than the differences it can see.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms_support.hpp"
#include "test_support/screen_picture.hpp"

namespace brix::forms::testing {
namespace {

// A small sample window: frame, caption, menu bar, framed one-row boxes, a combo box, a list
// and two framed buttons, on the 80 by 25 screen.
WindowTemplate SampleWindow() {
  // clang-format off
  ControlTemplate nameLabel{.name = "Label1", .kind = kLabel, .caption = "&Name:", .left = 0, .top = 0, .width = 10, .tabIndex = 10, .alignment = Alignment::Right};
  // A text box takes its initial text from the caption. The single border uses one cell at each
  // end, so width 10 leaves 8 cells, which FILENAME fills exactly. With the window at column 2 and
  // its frame before it, the box starts at 3 + 10 = 13.
  ControlTemplate name{.name = "Text1", .kind = kTextBox, .caption = "FILENAME", .left = 10, .top = 0, .width = 10, .borderStyle = kBorderSingle};
  ControlTemplate longLabel{.name = "Label2", .kind = kLabel, .caption = "Long:", .left = 0, .top = 1, .width = 10, .tabIndex = 11};
  // Width 34 less the two border cells leaves 32 for the text, which is padded with blanks.
  ControlTemplate longName{.name = "Text2", .kind = kTextBox, .caption = "Main Message Base               ", .left = 10, .top = 1, .width = 34, .tabIndex = 1, .borderStyle = kBorderSingle};
  // The combo box covers columns 13 to 22, and its arrow takes the last one. The back colour of 5
  // applies to the edit part and not to the arrow, as the probes below show.
  ControlTemplate type{.name = "Combo1", .kind = kComboBox, .left = 10, .top = 2, .width = 10, .tabIndex = 2, .backColor = 5};
  // The frame and the menu bar take screen rows 1 and 2, so top 0 is row 3 and the list's first
  // item is on row 3 + 4 = 7.
  ControlTemplate list{.name = "List1", .kind = kListBox, .left = 0, .top = 4, .width = 20, .height = 5, .tabIndex = 3};
  // Three rows leave one for the caption between the border lines. The 4 letters in 11 inner cells
  // get 3 blanks before and 4 after, so the S is at column 37 and the marked v at column 39.
  ControlTemplate save{.name = "Command4", .kind = kButton, .caption = "Sa&ve", .left = 30, .top = 4, .width = 13, .height = 3, .tabIndex = 4};
  ControlTemplate quit{.name = "Command2", .kind = kButton, .caption = "&Quit", .left = 30, .top = 7, .width = 13, .height = 3, .tabIndex = 5};
  // A menu without a caption adds no text to the menu bar; Help is the only word on it.
  ControlTemplate menu{.name = "mnuOption", .kind = kMenu, .left = 0, .top = 0, .width = 0, .height = 0};
  ControlTemplate help{.name = "mnuHelp", .kind = kMenu, .caption = "&Help", .left = 0, .top = 0, .width = 0, .height = 0};
  // clang-format on
  WindowTemplate w{
      .name = "Sample",
      .caption = " Sample ",
      .left = 2,
      .top = 1,
      .width = 50,
      .height = 15,
      .hasMenuBar = true,
      .controls = {nameLabel, name, longLabel, longName, type, list, save, quit, menu, help}};
  return w;
}

TEST_F(FormsTest, SampleWindowScreen) {
  Window& w = ShowWindow(SampleWindow());
  // Items belong to the loaded window and not to the design, so they can be added only after
  // ShowWindow.
  w["Combo1"].AddItem("Message");
  w["Combo1"].AddItem("File");
  w["Combo1"].SetListIndex(0);
  for (const char* base : {"General", "Sysop", "Files"}) w["List1"].AddItem(base);
  // Index 1 is the second item, Sysop, which is why the probe for the selected item looks at row
  // 8.
  w["List1"].SetListIndex(1);
  app.SetStatusHints("Tab next field");
  // Showing the window drew a frame before the items and hints were set, so without this the
  // picture would be compared with that older one.
  app.Redraw();

  // One string per screen row, from row 0 to row 24, each 80 cells wide. The position in the list
  // is the y that the probes use.
  const std::vector<std::string> expected = {
      "                                                                                ",
      "  ╔════════════════════ Sample ════════════════════╗                            ",
      "  ║   Help                                         ║                            ",
      "  ║     Name:│FILENAME│                            ║                            ",
      "  ║Long:     │Main Message Base               │    ║                            ",
      "  ║          Message  ↓                            ║                            ",
      "  ║                                                ║                            ",
      "  ║General                       ┌───────────┐     ║                            ",
      "  ║Sysop                         │   Save    │     ║                            ",
      "  ║Files                         └───────────┘     ║                            ",
      "  ║                              ┌───────────┐     ║                            ",
      "  ║                              │   Quit    │     ║                            ",
      "  ║                              └───────────┘     ║                            ",
      "  ║                                                ║                            ",
      "  ║                                                ║                            ",
      "  ╚════════════════════════════════════════════════╝                            ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      " Tab next field                                                                 ",
  };
  EXPECT_TRUE(brix::testing::SamePicture(expected, display.FrameRows()));

  // The caret stands in the focused box, after its frame cell.
  EXPECT_EQ(display.LastCursor(), (CursorPos{14, 3}));
  // Text alone cannot tell a selected item or an access key from its surroundings, so each probe
  // names one cell by screen position and the colours expected there.
  struct Probe {
    const char* what;
    int x, y;
    Color fg, bg;
    bool reverse;
  };
  const Probe probes[] = {
      {"desktop", 60, 10, 7, 0, false},
      {"active frame", 2, 1, 0, 7, false},
      {"caption", 24, 1, 0, 7, false},
      {"window inside", 20, 13, 0, 7, false},
      {"menu access key", 6, 2, 4, 7, false},
      {"label text", 9, 3, 0, 7, false},
      {"label access key", 8, 3, 4, 7, false},
      {"focused box frame", 13, 3, 15, 1, true},
      {"text box text", 14, 3, 0, 7, false},
      {"combo edit part", 13, 5, 0, 5, false},
      {"combo arrow", 22, 5, 0, 7, false},
      {"list item", 3, 7, 0, 7, false},
      {"selected list item", 3, 8, 15, 8, false},
      {"button caption", 37, 8, 0, 7, false},
      {"button access key", 39, 8, 4, 7, false},
      {"status line", 1, 24, 0, 3, false},
  };
  // The cells come from the same last frame as the picture. The name in each message tells which
  // part of the window has the wrong colour.
  for (const Probe& p : probes) {
    const Cell& cell = display.CellAt(p.x, p.y);
    EXPECT_EQ(cell.fg, p.fg) << p.what;
    EXPECT_EQ(cell.bg, p.bg) << p.what;
    EXPECT_EQ(cell.reverse, p.reverse) << p.what;
  }
}

// The comparison every picture test relies on: it must see a single changed cell, a missing
// row, and say where.
TEST(ScreenPictureTest, ReportsEachDifferingRowAndMarksItsCells) {
  struct Case {
    const char* what;
    std::vector<std::string> screen;
    bool same;
    // Searched for inside the message, so an empty string matches whatever the message is and
    // leaves only the verdict to be checked.
    std::string report;  // a part of the failure message
  };
  // The frame glyphs take three bytes each in UTF-8 but one cell on the screen. In the case with
  // one changed cell the caret must stand under the sixth cell, after 11 characters of prefix and
  // 5 cells, which counting bytes would miss.
  const std::vector<std::string> picture = {"║ab│cd║", "  xy  "};
  const std::vector<Case> cases = {
      {"identical", {"║ab│cd║", "  xy  "}, true, ""},
      {"one cell after a wide glyph",
       {"║ab│ce║", "  xy  "},
       false,
       "row 0\n  picture |║ab│cd║|\n  screen  |║ab│ce║|\n                ^\n"},
      {"a row missing", {"║ab│cd║"}, false, "row 1\n  picture |  xy  |\n  screen  |(no row)|"},
      {"trailing blank lost", {"║ab│cd║", "  xy "}, false, "in 1 of 2 rows"},
  };
  for (const Case& c : cases) {
    const ::testing::AssertionResult result = brix::testing::SamePicture(picture, c.screen);
    // The conversion of an AssertionResult to bool is explicit, hence the cast.
    EXPECT_EQ(static_cast<bool>(result), c.same) << c.what;
    // The full message is printed when the expected part is not found, so the real layout can be
    // compared by eye.
    EXPECT_NE(std::string(result.message()).find(c.report), std::string::npos) << c.what << ":\n"
                                                                               << result.message();
  }
}

}  // namespace
}  // namespace brix::forms::testing
