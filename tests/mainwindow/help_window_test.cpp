/*
 * Checks the help first as plain wrapped lines for a given width, then as a window opened with F1
 * over the main window. The dialog reads its keys while the dispatch that opened it is still
 * running, so keys meant for it are queued beforehand. Where a dialog sits can only be read while
 * it is loaded, so key preview handlers copy the numbers out for the checks that follow its
 * closing.
 */
#include "mainwindow/help_window.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "forms/text_view.hpp"
#include "mainwindow/everyday_fixture.hpp"
#include "mainwindow/find_dialog.hpp"
#include "mainwindow/key_table.hpp"

namespace brix::testing {
namespace {

using namespace mainwindow;  // the windows' control handles

using forms::InputEvent;
using forms::Key;

TEST(HelpLinesTest, FieldHelpFirstThenEveryKeyOfTheTableThenTheMouse) {
  const std::vector<std::string> lines = mainwindow::HelpLines("Age: age needed", 72);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Age: age needed");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Keys");
  // Each row of the key table starts a line, in the table's order.
  std::size_t at = 3;
  // The search never moves back, so a row out of the table's order is not found. Once one is
  // missing, at stays at the end and the rows after it fail too.
  for (const mainwindow::KeyBinding& binding : mainwindow::KeyTable()) {
    while (at < lines.size() && lines[at].rfind(binding.keys, 0) != 0) ++at;
    EXPECT_LT(at, lines.size()) << binding.keys;
  }
  EXPECT_EQ(lines.back().find("Mouse"), std::string::npos);  // wrapped: its last line
  bool mouse = false;
  for (const std::string& line : lines) {
    // The size counts bytes, so a line with multi-byte characters is held to fewer than 72
    // columns.
    EXPECT_LE(line.size(), 72u) << line;
    mouse = mouse || line.rfind("Mouse: a click", 0) == 0;
  }
  EXPECT_TRUE(mouse);
}

TEST(HelpLinesTest, LongTextsWrapBesideTheKeyColumn) {
  // The two words and their space need 81 columns of 60, so the line breaks at the space, which is
  // dropped.
  const std::vector<std::string> lines =
      mainwindow::HelpLines(std::string(50, 'a') + " " + std::string(30, 'b'), 60);
  EXPECT_EQ(lines[0], std::string(50, 'a'));
  EXPECT_EQ(lines[1], std::string(30, 'b'));
  // "Up, Down" does more than fits beside it: the rest goes below, under its description.
  std::size_t row = 0;
  while (row < lines.size() && lines[row].rfind("Up, Down", 0) != 0) ++row;
  ASSERT_LT(row + 1, lines.size());
  // The key column is 22 wide: the 8 characters of the keys and 14 blanks.
  EXPECT_EQ(lines[row].substr(0, 22), "Up, Down              ");
  EXPECT_EQ(lines[row + 1].substr(0, 22), std::string(22, ' '));
  // Keys too long for the column stand on a line of their own.
  while (row < lines.size() && lines[row].rfind("Esc, then a letter", 0) != 0) ++row;
  ASSERT_LT(row + 1, lines.size());
  // These keys take 34 characters, more than the column's 22, so the whole line is compared: no
  // description may follow them.
  EXPECT_EQ(lines[row], "Esc, then a letter within a second");
  EXPECT_EQ(lines[row + 1].rfind("                      in the main window", 0), 0u);
  EXPECT_EQ(mainwindow::HelpLines("", 60)[0], "No help for this field.");
}

struct CloseCase {
  const char* label;
  InputEvent key;
};
// Lets a failure name the case by its label.
std::ostream& operator<<(std::ostream& out, const CloseCase& c) { return out << c.label; }

class HelpClose : public EverydayTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(HelpClose, ShowsTheFocusedFieldsHelpAndGivesTheFocusBack) {
  f.ShowItem(fixture::kAlphaItem, 0);
  f.Ctl(kReadSL).SetFocus();
  const std::vector<forms::CellGrid> frames = Run(Special(Key::F1), {GetParam().key});
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_TRUE(Shows(frames[0], " Help "));
  EXPECT_TRUE(Shows(frames[0], "Read SL: security level to read"));
  EXPECT_TRUE(Shows(frames[0], "Ctrl+F"));
  EXPECT_FALSE(f.App().IsLoaded(kHelpWindow));
  EXPECT_EQ(Focused(), kReadSL.control);
  // The closing key, Enter included, has not reached the field beneath.
  EXPECT_EQ(f.Ctl(kReadSL).Text(), "10");
  EXPECT_NE(StatusRow().find("│ Read SL: security level to read"), std::string::npos)
      << StatusRow();
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpClose,
                         ::testing::Values(CloseCase{"Esc", InputEvent::Char(27)},
                                           CloseCase{"Enter", InputEvent::Char(13)}));

// The help on the smallest screen: it fits above the status line and scrolls to its end.
TEST(HelpWindowSmallest, FitsTwentyThreeRowsAndScrolls) {
  ShowSaveFixture f(23);
  fixture::Write(f.Board());
  ASSERT_EQ(f.Start(), std::nullopt);
  int top = -1, height = -1, lines = 0, lastTop = 0;
  // Returning true uses up F2; End and Esc get false and go on to the window.
  f.App().OnKeyPreview(kHelpWindow, [&](const InputEvent& event) {
    if (event.key != Key::F2) return false;
    forms::Window& help = f.App().Get(kHelpWindow);
    top = help.Top();
    height = help.Height();
    const auto& view = static_cast<const forms::TextView&>(help[kHelpText]);
    lines = static_cast<int>(view.Lines().size());
    lastTop = view.TopLine();
    return true;
  });
  // The order matters: End scrolls, F2 records the scrolled view, Esc closes.
  f.Display().Push(InputEvent::Special(Key::End));
  f.Display().Push(InputEvent::Special(Key::F2));
  f.Display().Push(InputEvent::Char(27));
  f.App().Dispatch(InputEvent::Special(Key::F1));
  EXPECT_EQ(top, 0);
  EXPECT_EQ(height, 22);
  // The view shows 19 of more lines; End brings the last one into it.
  EXPECT_GT(lines, 19);
  // Top lines count from 0: with 40 lines, a top line of 21 shows 21 to 39.
  EXPECT_EQ(lastTop, lines - 19);
  const forms::CellGrid& frame = f.Display().waitedFrames.back();
  EXPECT_NE(frame.RowText(19).find("the wheel scrolls the lists."), std::string::npos)
      << frame.RowText(19);
  EXPECT_NE(frame.RowText(22).find("Enter or Esc closes"), std::string::npos);
}

// F3 inside the dialog changes the terminal's size; F2 then reads where the dialog stands.
TEST_F(EverydayTest, OpenHelpAndFindFitTheScreenAgainAfterAResize) {
  struct Seen {
    int top = -1;
    int height = -1;
  };
  auto watch = [&](std::string_view window, int rows, Seen& seen) {
    // The handler runs after watch has returned, so window and rows are copied; seen refers to
    // help or find, which outlive both dispatches.
    f.App().OnKeyPreview(window, [&, window, rows](const InputEvent& event) {
      if (event.key == Key::F3) {
        f.Display().Resize(80, rows);
        // Queued only after the resize, so F2 measures the dialog as fitted to the new size.
        f.Display().Push(InputEvent::Special(Key::F2));
        f.Display().Push(InputEvent::Char(27));
        return true;
      }
      if (event.key != Key::F2) return false;
      seen = {f.App().Get(window).Top(), f.App().Get(window).Height()};
      return true;
    });
  };
  Seen help, find;
  watch(kHelpWindow, 23, help);
  watch(kFindDialog, 41, find);
  f.Display().Push(InputEvent::Special(Key::F3));
  f.App().Dispatch(InputEvent::Special(Key::F1));
  EXPECT_EQ(help.top, 0);
  EXPECT_EQ(help.height, 22);
  f.Display().Push(InputEvent::Special(Key::F3));
  f.App().Dispatch(CtrlF());
  // Of 41 rows the status line takes one; the dialog is 9 high, so (40 - 9) / 2 puts it at row 15.
  EXPECT_EQ(find.top, (40 - 9) / 2);
  EXPECT_FALSE(f.App().Closed());
}

TEST_F(EverydayTest, HelpWindowAsTheOperatorSeesIt) {
  f.Ctl(kBases).SetFocus();
  const std::vector<forms::CellGrid> frames = Run(Special(Key::F1), {Esc()});
  const std::vector<std::string> rows = Rows(frames.back());
  if (std::getenv("BRIX_SHOW_SCREEN")) {
    for (const std::string& row : rows) std::printf("|%s|\n", row.c_str());
  }
  EXPECT_EQ(rows[0].rfind("  ╔═══", 0), 0u) << rows[0];
  EXPECT_NE(rows[0].find("═ Help ═"), std::string::npos) << rows[0];
  // The offset is in bytes: two blanks, a border character of three bytes in UTF-8 and one blank
  // make 6.
  EXPECT_EQ(rows[1].substr(0, 60).find("Bases: Enter or double click shows one"), 6u);
  EXPECT_NE(rows[22].find("Close"), std::string::npos);
  EXPECT_EQ(rows[23].rfind("  ╚", 0), 0u);
  EXPECT_NE(rows[21].find("↓"), std::string::npos);  // more lies below
  EXPECT_NE(rows[24].find("Enter or Esc closes"), std::string::npos);
}

}  // namespace
}  // namespace brix::testing
