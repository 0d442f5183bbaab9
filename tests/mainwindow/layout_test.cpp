#include <gtest/gtest.h>

#include "mainwindow/editor_fixture.hpp"

namespace brix::testing {
namespace {

// The whole window is drawn at 25 and 50 rows in form1_picture_test.cpp; here the sizes at
// every height the board's machines use, 43 rows among them.
TEST(LayoutTest, LowerBlockSitsAtTheFootOfEveryScreen) {
  struct Case {
    int rows;
    int windowHeight;
    int listHeight;
    int firstFieldRow;
    int text10Top;
    int lastInnerRow;
  };
  const Case cases[] = {{25, 22, 6, 8, 16, 18}, {43, 40, 24, 26, 34, 36}, {50, 47, 31, 33, 41, 43}};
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
    EXPECT_EQ(f.Ctl("Text10").Top() + f.Ctl("Text10").Height() - 1, c.lastInnerRow) << c.rows;
    EXPECT_EQ(f.Ctl("Text12").Top() + f.Ctl("Text12").Height() - 1, c.lastInnerRow) << c.rows;
    EXPECT_EQ(f.Form().InnerHeight() - 1, c.lastInnerRow) << c.rows;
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
