#include <gtest/gtest.h>

#include "mainwindow/editor_fixture.hpp"

namespace brix::testing {
namespace {

// Rows of the lower block above the window's foot, as the design stacks them.
struct RowOf {
  const char* control;
  int k;
};
constexpr RowOf kBlock[] = {
    {"Text6", 12},  {"Label11", 12}, {"Text2", 11},  {"Label3", 11}, {"Text4", 10}, {"Label19", 10},
    {"Text13", 9},  {"Label9", 9},   {"Combo5", 8},  {"Text1", 8},   {"Text16", 8}, {"Combo4", 7},
    {"Label20", 7}, {"Text12", 6},   {"Label21", 6}, {"Label12", 5}, {"Text10", 4}};

TEST(LayoutTest, LowerBlockSitsAtTheFootOfEveryScreen) {
  struct Case {
    int rows;
    int windowHeight;
    int listHeight;
    int firstFieldRow;
    int text10Top;
  };
  const Case cases[] = {{25, 22, 6, 8, 16}, {43, 40, 24, 26, 34}, {50, 47, 31, 33, 41}};
  for (const Case& c : cases) {
    EditorFixture f(c.rows);
    ASSERT_EQ(f.Start(), std::nullopt);
    EXPECT_EQ(f.App().ScreenRows(), c.rows);
    EXPECT_EQ(f.Form().Height(), c.windowHeight) << c.rows;
    EXPECT_EQ(f.Form().Top(), 2) << c.rows;
    EXPECT_EQ(f.Ctl("List1").Height(), c.listHeight) << c.rows;
    EXPECT_EQ(f.Ctl("List1").Top(), 1) << c.rows;
    EXPECT_EQ(f.Ctl("Text6").Top(), c.firstFieldRow) << c.rows;
    EXPECT_EQ(f.Ctl("Text10").Top(), c.text10Top) << c.rows;
    // Text10 and Text12 end on the last inner row.
    EXPECT_EQ(f.Ctl("Text10").Top() + f.Ctl("Text10").Height() - 1, c.rows - 7) << c.rows;
    EXPECT_EQ(f.Ctl("Text12").Top() + f.Ctl("Text12").Height() - 1, c.rows - 7) << c.rows;
    for (const RowOf& r : kBlock) {
      EXPECT_EQ(f.Ctl(r.control).Top(), c.rows - 5 - r.k) << r.control << " at " << c.rows;
    }
    // The upper controls never move.
    EXPECT_EQ(f.Ctl("Combo1").Top(), 0);
    EXPECT_EQ(f.Ctl("Command2").Top(), 0);
    EXPECT_EQ(f.Ctl("Command4").Top(), 3);
  }
}

TEST(LayoutTest, AResizedTerminalIsLaidOutAgainKeepingContentsAndFocus) {
  EditorFixture f(25);
  f.WriteGroups({records::GroupRecord(), MakeGroup('A', 'M', "Alpha")});
  ASSERT_EQ(f.Start(), std::nullopt);
  f.Key(forms::Key::Down);
  f.Key(forms::Key::Tab);
  forms::Control* focused = f.Form().Focused();
  f.Ctl("Text4").SetText("typed");
  f.Display().Resize(80, 50);
  f.App().Dispatch(f.Display().WaitEvent());
  EXPECT_EQ(f.Form().Height(), 47);
  EXPECT_EQ(f.Ctl("Text6").Top(), 33);
  EXPECT_EQ(f.Ctl("Text4").Text(), "typed");
  EXPECT_EQ(f.Ctl("Combo1").ListIndex(), 1);
  EXPECT_EQ(f.Form().Focused(), focused);
}

TEST(LayoutTest, ScreenAfterOpeningShowsCaptionLabelsAndLists) {
  EditorFixture f(25);
  f.WriteGroups({MakeGroup('A', 'M', "General")});
  f.WriteBases({MakeBase({.group = 'A', .longName = "General Chat"})});
  ASSERT_EQ(f.Start(), std::nullopt);
  EXPECT_NE(f.Row(2).find(" Brix Database Manager "), std::string::npos) << f.Row(2);
  // The inner area starts two rows below the window's top (frame, menu bar).
  const int inner = 2 + 2;
  EXPECT_NE(f.Row(inner + 0).find("A - General"), std::string::npos) << f.Row(inner);
  EXPECT_NE(f.Row(inner + 1).find("General Chat"), std::string::npos) << f.Row(inner + 1);
  EXPECT_NE(f.Row(inner + 8).find("Group:"), std::string::npos) << f.Row(inner + 8);
  EXPECT_NE(f.Row(inner + 8).find("DB Type:"), std::string::npos);
  EXPECT_NE(f.Row(inner + 9).find("File Name:"), std::string::npos);
  EXPECT_NE(f.Row(inner + 9).find("Path:"), std::string::npos);
  EXPECT_NE(f.Row(inner + 10).find("Long Name:"), std::string::npos);
  EXPECT_NE(f.Row(inner + 11).find("Max No:"), std::string::npos);
  EXPECT_NE(f.Row(inner + 12).find("QWK Number:"), std::string::npos);
  EXPECT_NE(f.Row(inner + 13).find("Validate?:"), std::string::npos);
  EXPECT_NE(f.Row(inner + 15).find("Networks:"), std::string::npos);
  EXPECT_NE(f.Row(24).find("Alt+Q Quit"), std::string::npos) << f.Row(24);
  // "dbres" is drawn in the panel's own colour: there, but not readable.
  const int dbresColumn = f.Form().InnerLeft() + 42 + 5;  // right-aligned in 10 cells
  const forms::Cell& d = f.App().Screen().At(dbresColumn, inner + 8);
  EXPECT_EQ(d.ch, 'd');
  EXPECT_EQ(d.fg, d.bg);
  if (getenv("BRIX_SHOW_SCREEN"))
    for (int y = 0; y < 25; ++y) std::printf("%s\n", f.Row(y).c_str());
}

TEST(LayoutTest, TabOrderFollowsTheDesignSkippingDisabledAndHidden) {
  EditorFixture f(25);
  ASSERT_EQ(f.Start(), std::nullopt);
  // Command4 (Save) is disabled, List2 hidden, Text11 and Text10 disabled.
  const std::vector<std::string> expected = {"List1",  "Text1",  "Command2", "Text2",  "Text3",
                                             "Text4",  "Text5",  "Text6",    "Text7",  "Text8",
                                             "Text9",  "Text12", "Text13",   "Text14", "Combo2",
                                             "Combo3", "Combo4", "Combo5",   "Text16", "Combo1"};
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    f.Key(forms::Key::Tab);
    seen.push_back(f.Form().Focused()->Name());
  }
  EXPECT_EQ(seen, expected);
  f.Key(forms::Key::BackTab);
  EXPECT_EQ(f.Form().Focused()->Name(), "Text16");
}

}  // namespace
}  // namespace brix::testing
