// The focus can be seen, and only one thing looks focused: at every tab stop of Form1, before
// and after a base is shown, the cells that wear the focus's look lie in the focused control
// and nowhere else, in colour (white on blue) and without colours (reversed), cell by cell.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "forms/window.hpp"
#include "mainwindow/base_fixture.hpp"
#include "test_support/fixture_board.hpp"

namespace brix::testing {
namespace {

using mainwindow::kBases;
using mainwindow::kGroups;

bool ColourFocus(const forms::Cell& c) { return c.fg == 15 && c.bg == 1; }
bool MonochromeFocus(const forms::Cell& c) { return c.reverse; }

// Cells of the focus's look outside the focused control, and whether it has any inside.
struct FocusLook {
  std::string outside;
  bool inside = false;
};

FocusLook Look(ShowSaveFixture& f, bool (*looksFocused)(const forms::Cell&)) {
  f.App().Redraw();
  const forms::CellGrid& screen = f.App().Screen();
  forms::Window& form = f.Form();
  const forms::Control* focused = form.Focused();
  FocusLook look;
  std::ostringstream outside;
  // The status line is no control: its mark may wear any colour.
  for (int y = 0; y + 1 < screen.Height(); ++y) {
    for (int x = 0; x < screen.Width(); ++x) {
      if (!looksFocused(screen.At(x, y))) continue;
      const int cx = x - form.InnerLeft() - focused->Left();
      const int cy = y - form.InnerTop() - focused->Top();
      if (cx >= 0 && cy >= 0 && cx < focused->Width() && cy < focused->Height()) {
        look.inside = true;
      } else {
        outside << " (" << x << "," << y << ")";
      }
    }
  }
  look.outside = outside.str();
  return look;
}

void ExpectOneFocusedLook(ShowSaveFixture& f, const std::string& when) {
  std::set<const forms::Control*> seen;
  for (;;) {
    const forms::Control* focused = f.Form().Focused();
    if (!seen.insert(focused).second) break;
    const std::string where = when + ", " + focused->Name();
    for (auto [mode, test] :
         {std::pair{"colour", &ColourFocus}, {"monochrome", &MonochromeFocus}}) {
      const FocusLook look = Look(f, test);
      EXPECT_TRUE(look.inside) << where << ": the focus cannot be seen in " << mode;
      EXPECT_EQ(look.outside, "") << where << ": looks focused elsewhere in " << mode;
    }
    f.Key(forms::Key::Tab);
  }
  EXPECT_GE(seen.size(), 3u) << when;
}

TEST(FocusLookTest, OnlyTheFocusedControlLooksFocused) {
  ShowSaveFixture f;
  fixture::Write(f.Board());
  ASSERT_EQ(f.Start(), std::nullopt);
  // At start-up the group box has the focus and the list a selection of its own.
  ASSERT_EQ(f.Form().Focused(), &f.Ctl(kGroups));
  ASSERT_GE(f.Ctl(kBases).ListIndex(), 0);
  ExpectOneFocusedLook(f, "at start-up");
  f.ShowItem(0, 1);
  ExpectOneFocusedLook(f, "with a base shown");
}

}  // namespace
}  // namespace brix::testing
