// The forms platform on the curses backend, end to end: a sample window driven with keys and
// the mouse in a terminal emulator.

#include <gtest/gtest.h>

#include <string>

#include "e2e/vterm_session.hpp"

namespace brix::e2e {
namespace {

SessionOptions SampleOptions() {
  SessionOptions o;
  o.argv = {BRIX_FORMS_SAMPLE};
  return o;
}

// Screen cells of the sample window's parts (window at 5,2, inner area from 6,3).
constexpr int kTextBoxX = 16, kTextBoxY = 4;
constexpr int kListItemX = 18, kFirstItemY = 9;
constexpr int kAddButtonX = 52, kAddButtonY = 8;

TEST(FormsSample, OperatorSession) {
  VtermSession s(SampleOptions());
  // The frame is whole once its lowest text and the caret are in place.
  ASSERT_TRUE(s.WaitFor([&] {
    return s.ScreenText().find("Screen: 80 x 25") != std::string::npos &&
           s.CursorX() == kTextBoxX && s.CursorY() == kTextBoxY;
  })) << s.ScreenText();

  // Code page 437 glyphs, and a text holding ESC shown as its arrow and never sent raw.
  const std::string screen = s.ScreenText();
  for (const char* shown : {"Smile \u263A", "Caf\u00E9", "Bar \u2502 and block \u2588",
                            "Esc:\u2190[2J here", "\u2554\u2550", "Screen: 80 x 25"}) {
    EXPECT_NE(screen.find(shown), std::string::npos) << shown << "\n" << screen;
  }
  EXPECT_EQ(s.Output().find("\x1b[2J here"), std::string::npos)
      << "the text's ESC reached the terminal";
  EXPECT_EQ(s.CellColors(kTextBoxX, kTextBoxY).bg, 4) << "text box background: palette blue";
  EXPECT_EQ(s.CellColors(kTextBoxX, kTextBoxY).fg, 15);
  EXPECT_EQ(s.CellColors(7, 3).bg, 6) << "window background: palette cyan";
  EXPECT_EQ(s.CursorX(), kTextBoxX);
  EXPECT_EQ(s.CursorY(), kTextBoxY);

  // Back into the text box by Shift+Tab selects its text; typing replaces it. The euro sign
  // has no code page 437 byte: refused with a beep, the rest typed. Refused last, it must not
  // hold back the frame of the key before it.
  s.SendKeys("{Tab}");
  ASSERT_TRUE(s.WaitFor([&] { return s.CursorY() == 6; })) << "Tab did not reach the combo box";
  s.SendKeys("{BTab}");
  ASSERT_TRUE(s.WaitFor([&] { return s.CursorY() == kTextBoxY; }));
  const int bells = s.Bells();
  s.Type("Jo\u00E9\u20ACy\u20AC");
  ASSERT_TRUE(s.WaitForText("Name:    Jo\u00E9y ")) << s.ScreenText();
  EXPECT_GT(s.Bells(), bells) << "no beep for a refused character";

  // Alt+letter presses the button whose caption marks it.
  s.SendKeys("{M-a}");
  ASSERT_TRUE(s.WaitForText("Added: Jo\u00E9y")) << s.ScreenText();
  EXPECT_NE(s.Row(kFirstItemY + 3).find("Jo\u00E9y"), std::string::npos) << s.ScreenText();

  // The combo box: Alt+K through its label, F4 opens the list, Down and Enter pick an item.
  s.SendKeys("{M-k}");
  ASSERT_TRUE(s.WaitFor([&] { return s.CursorY() == 6; }));
  s.SendKeys("{F4}");
  ASSERT_TRUE(s.WaitForText("Echo\u263A")) << s.ScreenText();
  s.SendKeys("{Down}{Enter}");
  ASSERT_TRUE(s.WaitFor([&] { return s.Row(6).find("Kind:    Echo\u263A") != std::string::npos; }))
      << s.ScreenText();

  // The mouse: a double click on a list item raises DblClick; a click presses a button.
  ASSERT_TRUE(s.DoubleClick(kListItemX, kFirstItemY + 1));
  ASSERT_TRUE(s.WaitForText("Double: Caf\u00E9")) << s.ScreenText();
  ASSERT_TRUE(s.Click(kAddButtonX, kAddButtonY));
  ASSERT_TRUE(s.WaitForText("Added: Jo\u00E9y")) << s.ScreenText();

  // Resizing lays the screen out again; too small a terminal gets a notice instead.
  s.Resize(80, 43);
  ASSERT_TRUE(s.WaitForText("Screen: 80 x 43")) << s.ScreenText();
  s.Resize(70, 20);
  ASSERT_TRUE(s.WaitForText("Terminal too small: 80 x 23 needed, now 70 x 20")) << s.ScreenText();
  s.Resize(80, 25);
  ASSERT_TRUE(s.WaitForText("Screen: 80 x 25")) << s.ScreenText();
  EXPECT_NE(s.ScreenText().find("Added: Jo\u00E9y"), std::string::npos)
      << "the window's state was kept";

  s.SendKeys("{M-q}");
  EXPECT_EQ(s.WaitExit(), 42);
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_FALSE(s.MouseReporting());
  const termios modes = s.TerminalModes();
  EXPECT_TRUE((modes.c_lflag & ECHO) && (modes.c_lflag & ICANON)) << "terminal modes not restored";
}

}  // namespace
}  // namespace brix::e2e
