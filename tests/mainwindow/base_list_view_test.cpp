// What the base list shows: which base is on display, apart from the selection, and as many
// bases as fit after the terminal grows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/list_box.hpp"
#include "forms/window.hpp"
#include "mainwindow/base_fixture.hpp"
#include "test_support/fixture_board.hpp"

namespace brix::testing {
namespace {

using namespace mainwindow;  // the window's control handles

forms::ListBox& List(ShowSaveFixture& f) { return static_cast<forms::ListBox&>(f.Ctl(kBases)); }

// Whether the list's row `row` (from its top) ends in the shown base's mark.
bool Marked(ShowSaveFixture& f, int row) {
  f.App().Redraw();
  const forms::Control& list = f.Ctl(kBases);
  const int x = f.Form().InnerLeft() + list.Left() + list.Width() - 1;
  const int y = f.Form().InnerTop() + list.Top() + row;
  return f.App().Screen().At(x, y).ch == 0x11;
}

TEST(BaseListViewTest, TheShownBaseIsMarkedApartFromSelectionAndFocus) {
  ShowSaveFixture f;
  fixture::Write(f.Board());
  ASSERT_EQ(f.Start(), std::nullopt);
  // Alpha lists General Chat, Sysop Corner and TWIN's General Chat.
  EXPECT_FALSE(Marked(f, 0) || Marked(f, 1) || Marked(f, 2)) << "nothing is shown yet";
  f.ShowItem(fixture::kAlphaItem, 2);
  EXPECT_TRUE(Marked(f, 2)) << "the second General Chat, by its record, not its name";
  EXPECT_FALSE(Marked(f, 0));
  f.Key(forms::Key::Up);  // the selection moves, the mark stays
  f.Key(forms::Key::Up);
  EXPECT_EQ(f.Ctl(kBases).ListIndex(), 0);
  EXPECT_TRUE(Marked(f, 2));
  EXPECT_FALSE(Marked(f, 0));
  f.Ctl(kNetworks).SetFocus();
  EXPECT_TRUE(Marked(f, 2));
  // Another group's list does not hold the base shown; back in its own group it is marked.
  f.Ctl(kGroups).SetListIndex(fixture::kFileItem);
  EXPECT_EQ(List(f).ShownIndex(), -1);
  EXPECT_FALSE(Marked(f, 0));
  f.Ctl(kGroups).SetListIndex(fixture::kAlphaItem);
  EXPECT_TRUE(Marked(f, 2));
}

TEST(BaseListViewTest, AListScrolledToItsEndStaysFullWhenTheTerminalGrows) {
  ShowSaveFixture f(24);
  fixture::Write(f.Board());
  std::vector<records::MessageBaseRecord> bases = fixture::Bases();
  for (int i = 1; i <= 10; ++i) {
    bases.push_back(FullBase({{records::BaseField::Group, 'A'},
                              {records::BaseField::FileName, "EXTRA" + std::to_string(i)},
                              {records::BaseField::LongName, "Extra " + std::to_string(i)}}));
  }
  f.WriteBases(bases);
  ASSERT_EQ(f.Start(), std::nullopt);
  f.Ctl(kBases).SetFocus();
  f.Key(forms::Key::End);
  ASSERT_EQ(f.Ctl(kBases).Height(), 5);
  ASSERT_EQ(List(f).TopIndex(), 13 - 5);

  f.Display().Resize(80, 50);
  f.App().Dispatch(f.Display().WaitEvent());
  EXPECT_EQ(f.Ctl(kBases).Height(), 31);
  EXPECT_EQ(List(f).TopIndex(), 0) << "rows left blank below the last base";
  EXPECT_EQ(f.Ctl(kBases).ListIndex(), 12);
  const int left = f.Form().InnerLeft() + f.Ctl(kBases).Left();
  const int top = f.Form().InnerTop() + f.Ctl(kBases).Top();
  f.App().Redraw();
  EXPECT_NE(f.App().Screen().RowText(top).find("General Chat"), std::string::npos);
  EXPECT_NE(f.App().Screen().RowText(top + 12).find("Extra 10"), std::string::npos);
  EXPECT_EQ(f.App().Screen().RowText(top + 13).substr(left, 20), std::string(20, ' '));
}

}  // namespace
}  // namespace brix::testing
