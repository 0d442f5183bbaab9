/*
 * Checks when a command button raises Click and how it is drawn. ButtonTest shows a text box that
 * has the focus first and a framed Quit button whose Clicks are counted. ButtonPress sends each
 * way of pressing to the button twice over, once enabled and once disabled, and the remaining
 * tests look at focus, frame and colours.
 */
#include <gtest/gtest.h>

#include "forms_support.hpp"

namespace brix::forms::testing {
namespace {

// "&Quit" framed at screen columns 3..15, rows 2..4; a text box takes the focus first.
class ButtonTest : public FormsTest {
 protected:
  void SetUp() override {
    // clang-format off
    ControlTemplate text{.name = "Text", .kind = kTextBox, .left = 20, .top = 0, .width = 10};
    ControlTemplate quit{.name = "Quit", .kind = kButton, .caption = "&Quit", .left = 2, .top = 1, .width = 13, .height = 3, .tabIndex = 1};
    // clang-format on
    window = &ShowWindow(WindowTemplate{
        .name = "W", .left = 0, .top = 0, .width = 40, .height = 12, .controls = {text, quit}});
    app.On("W", "Quit", Event::Click, [this] { ++clicks; });
  }
  Window* window = nullptr;
  int clicks = 0;
};

struct PressCase {
  const char* label;
  // Set for Enter and Space, which need the focus on the button; a click and the access key work
  // from the text box.
  bool focusFirst;
  InputEvent event;
};
std::ostream& operator<<(std::ostream& out, const PressCase& c) { return out << c.label; }

class ButtonPress : public ButtonTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ButtonPress, RaisesClickWhenEnabled) {
  const PressCase& c = GetParam();
  if (c.focusFirst) (*window)["Quit"].SetFocus();
  app.Dispatch(c.event);
  EXPECT_EQ(clicks, 1) << c.label;
}

// The focus is given while Quit is still enabled, and only then is it disabled.
TEST_P(ButtonPress, RaisesNothingWhenDisabled) {
  const PressCase& c = GetParam();
  if (c.focusFirst) (*window)["Quit"].SetFocus();
  (*window)["Quit"].SetEnabled(false);
  app.Dispatch(c.event);
  EXPECT_EQ(clicks, 0) << c.label;
}

// Column 5, row 3 is inside the frame but left of the caption, so the click needs no letter under
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonPress,
    ::testing::Values(PressCase{"Enter while focused", true, InputEvent::Char('\r')},
                      PressCase{"Space while focused", true, InputEvent::Char(' ')},
                      PressCase{"a click", false, InputEvent::Mouse(MouseAction::Click, 5, 3)},
                      PressCase{"its access key", false, InputEvent::Char('q', true)},
                      PressCase{"its access key in capitals", false, InputEvent::Char('Q', true)}));

TEST_F(ButtonTest, OtherKeysDoNotPress) {
  (*window)["Quit"].SetFocus();
  Type("x");
  Key(Key::Down);
  Alt('z');
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, AccessKeyMovesTheFocusToTheButton) {
  Alt('q');
  EXPECT_EQ(window->Focused(), &(*window)["Quit"]);
}

// The frame leaves 11 columns for 4 letters. Of the 7 spare ones 3 go left and 4 right, which puts
// Q, the access key, at column 7 and u at column 8. With the focus the frame turns double.
TEST_F(ButtonTest, ThreeRowButtonIsFramedWithItsCaptionCentred) {
  EXPECT_EQ(ScreenText(3, 2, 13), "┌───────────┐");
  EXPECT_EQ(ScreenText(3, 3, 13), "│   Quit    │");
  EXPECT_EQ(ScreenText(3, 4, 13), "└───────────┘");
  // The access key stands out; the rest of the caption is in the button's colours.
  EXPECT_NE(display.CellAt(7, 3).fg, display.CellAt(8, 3).fg);
  (*window)["Quit"].SetFocus();
  app.Redraw();
  EXPECT_EQ(ScreenText(3, 2, 13), "╔═══════════╗");
  EXPECT_TRUE(display.CellAt(8, 3).reverse);
}

TEST_F(ButtonTest, DisabledButtonIsDimmed) {
  (*window)["Quit"].SetEnabled(false);
  app.Redraw();
  EXPECT_EQ(ScreenText(3, 3, 13), "│   Quit    │");
  EXPECT_TRUE(display.CellAt(8, 3).dim);
  // The access key is dimmed along with the rest of the caption.
  EXPECT_TRUE(display.CellAt(7, 3).dim);
}

}  // namespace
}  // namespace brix::forms::testing
