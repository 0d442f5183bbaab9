#include <gtest/gtest.h>

#include "mainwindow/editor_fixture.hpp"

namespace brix::testing {
namespace {

using namespace mainwindow;  // the windows' control handles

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
    EXPECT_EQ(f.Ctl(kBases).Height(), c.listHeight) << c.rows;
    EXPECT_EQ(f.Ctl(kBases).Top(), 1) << c.rows;
    EXPECT_EQ(f.Ctl(kGroupCode).Top(), c.firstFieldRow) << c.rows;
    EXPECT_EQ(f.Ctl(kSpareBox).Top(), c.text10Top) << c.rows;
    // The spare box and Networks end on the last inner row.
    EXPECT_EQ(f.Ctl(kSpareBox).Top() + f.Ctl(kSpareBox).Height() - 1, c.lastInnerRow) << c.rows;
    EXPECT_EQ(f.Ctl(kNetworks).Top() + f.Ctl(kNetworks).Height() - 1, c.lastInnerRow) << c.rows;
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
  f.Ctl(kLongName).SetText("typed");
  f.Display().Resize(80, 50);
  f.App().Dispatch(f.Display().WaitEvent());
  EXPECT_EQ(f.Form().Height(), 47);
  EXPECT_EQ(f.Ctl(kGroupCode).Top(), 33);
  EXPECT_EQ(f.Ctl(kLongName).Text(), "typed");
  EXPECT_EQ(f.Ctl(kGroups).ListIndex(), 1);
  EXPECT_EQ(f.Form().Focused(), focused);
}

TEST(LayoutTest, TabOrderFollowsTheDesignSkippingDisabledAndHidden) {
  EditorFixture f(25);
  ASSERT_EQ(f.Start(), std::nullopt);
  // Save is disabled, the hidden list hidden, the database type and the spare box disabled.
  const std::vector<forms::ControlRef> order = {
      kBases,     kQwkNumber, kQuit,     kFileName, kPath,     kLongName, kDbRes,
      kGroupCode, kReadSL,    kWriteSL,  kAge,      kNetworks, kMaxNo,    kTag,
      kHdCd,      kFreq,      kValidate, kHra,      kCo,       kGroups};
  std::vector<std::string> expected;
  for (const forms::ControlRef& control : order) expected.emplace_back(control.control);
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    f.Key(forms::Key::Tab);
    seen.push_back(f.Form().Focused()->Name());
  }
  EXPECT_EQ(seen, expected);
  f.Key(forms::Key::BackTab);
  EXPECT_EQ(f.Form().Focused()->Name(), kCo.control);
}

}  // namespace
}  // namespace brix::testing
