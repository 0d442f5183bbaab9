/*
 * Checks how check boxes and option buttons answer keys, clicks and program calls, and how they
 * are drawn. Events go in through app.Dispatch or the Key, Type and Alt helpers, and the tests
 * then read control values, the window's focus, the recorded Clicks and cells of the display.
 * MarkTest supplies one window whose Click handlers append to a shared vector, so the order and
 * number of Clicks can be compared exactly. A change made by the program is followed by app.Redraw
 * before the cells are read.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "forms_support.hpp"

namespace brix::forms::testing {
namespace {

// Window at (0,0): a text box first in tab order, the check boxes "Match &case" at screen row 2
// and "&Whole word" at row 3 (columns 3 to 18), and the option buttons "&Up" and "&Down" of
// group 1 at rows 5 and 6, "&Left" alone in group 2 at row 7.
class MarkTest : public FormsTest {
 protected:
  void SetUp() override {
    // clang-format off
    ControlTemplate text{.name = "Text", .kind = kTextBox, .left = 20, .top = 0, .width = 10};
    ControlTemplate match{.name = "Match", .kind = kCheckBox, .caption = "Match &case", .left = 2, .top = 1, .width = 16, .tabIndex = 1};
    ControlTemplate whole{.name = "Whole", .kind = kCheckBox, .caption = "&Whole word", .left = 2, .top = 2, .width = 16, .tabIndex = 2};
    ControlTemplate up{.name = "Up", .kind = kOptionButton, .caption = "&Up", .left = 2, .top = 4, .width = 10, .tabIndex = 3, .group = 1};
    ControlTemplate down{.name = "Down", .kind = kOptionButton, .caption = "&Down", .left = 2, .top = 5, .width = 10, .tabIndex = 4, .group = 1};
    ControlTemplate left{.name = "Left", .kind = kOptionButton, .caption = "&Left", .left = 2, .top = 6, .width = 10, .tabIndex = 5, .group = 2};
    // clang-format on
    window = &ShowWindow(WindowTemplate{
        .name = "W", .width = 40, .height = 12, .controls = {text, match, whole, up, down, left}});
    // The handlers are in place before the two SetValue calls below, so a Click raised by the
    // program's own setting would land in clicks and break the exact comparisons. Each lambda
    // keeps only the pointer, which stays good because it points to a string literal.
    for (const char* name : {"Match", "Whole", "Up", "Down", "Left"}) {
      app.On("W", name, Event::Click, [this, name] { clicks.push_back(name); });
    }
    // Both groups start with a choice, Down in group 1 and Left in group 2. The option cases count
    // on this, for example when Space on Up has to clear Down.
    W("Down").SetValue(1);
    W("Left").SetValue(1);
  }
  // Dereferences window, so it works only once ShowWindow has returned in SetUp.
  Control& W(const char* name) { return (*window)[name]; }
  Window* window = nullptr;
  std::vector<std::string> clicks;
};

struct ToggleCase {
  const char* label;
  // True for the key that reaches the box only through the focus. The mouse and access key cases
  // leave it false and so also show that the event itself moves the focus to Match.
  bool focusFirst;
  InputEvent event;
};
// GoogleTest finds this through the argument's type and prints the label when a case fails,
// instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ToggleCase& c) { return out << c.label; }

// The leading :: matters: inside brix::forms::testing a plain testing would find this namespace
// and not GoogleTest's.
class CheckBoxToggle : public MarkTest, public ::testing::WithParamInterface<ToggleCase> {};

// The same event goes in twice, so Match runs 0, 1, 0 and leaves two Clicks. Whole is read in
// between to catch an event that reaches the wrong box.
TEST_P(CheckBoxToggle, TurnsItOverAndBackAndRaisesClickEachTime) {
  const ToggleCase& c = GetParam();
  if (c.focusFirst) W("Match").SetFocus();
  app.Dispatch(c.event);
  EXPECT_EQ(W("Match").Value(), 1) << c.label;
  EXPECT_EQ(W("Whole").Value(), 0) << c.label;
  app.Dispatch(c.event);
  EXPECT_EQ(W("Match").Value(), 0) << c.label;
  EXPECT_EQ(clicks, (std::vector<std::string>{"Match", "Match"})) << c.label;
  EXPECT_EQ(window->Focused(), &W("Match")) << c.label;
}

TEST_P(CheckBoxToggle, DisabledDoesNothing) {
  const ToggleCase& c = GetParam();
  if (c.focusFirst) W("Match").SetFocus();
  W("Match").SetEnabled(false);
  app.Dispatch(c.event);
  EXPECT_EQ(W("Match").Value(), 0) << c.label;
  // Only Match is counted, so a Click from another control does not fail this test.
  EXPECT_EQ(std::count(clicks.begin(), clicks.end(), "Match"), 0) << c.label;
}

// Row 2 is Match's row. Column 4 is the cell between the brackets, and column 12 is the blank
// between the two words of the caption.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckBoxToggle,
    ::testing::Values(
        ToggleCase{"Space while focused", true, InputEvent::Char(' ')},
        ToggleCase{"a click on the mark", false, InputEvent::Mouse(MouseAction::Click, 4, 2)},
        ToggleCase{"a click on the caption", false, InputEvent::Mouse(MouseAction::Click, 12, 2)},
        ToggleCase{"its access key", false, InputEvent::Char('c', true)},
        ToggleCase{"its access key in capitals", false, InputEvent::Char('C', true)}));

// None of x, Enter, Down and an access key that no caption has may toggle the box. The whole of
// clicks must be empty, so a neighbour pressed by mistake fails too.
TEST_F(MarkTest, OtherKeysLeaveACheckBoxAlone) {
  W("Match").SetFocus();
  Type("x\r");
  Key(Key::Down);
  Alt('z');
  EXPECT_EQ(W("Match").Value(), 0);
  EXPECT_TRUE(clicks.empty());
}

// The text starts at column 3, which puts the mark at column 4, the M of the caption at 7 and the
// access key c at 13. Cell 12 is the plain blank before the key, and cell 8 is an ordinary letter
// that shows the highlight and the dimming.
TEST_F(MarkTest, CheckBoxShowsItsStateAndFocus) {
  EXPECT_EQ(ScreenText(3, 2, 16), "[ ] Match case  ");
  W("Match").SetValue(1);
  app.Redraw();
  EXPECT_EQ(ScreenText(3, 2, 16), "[X] Match case  ");
  EXPECT_TRUE(clicks.empty());  // set by the program: no Click
  // The access key stands out; the focused caption is highlighted and the caret is on the mark.
  EXPECT_NE(display.CellAt(13, 2).fg, display.CellAt(12, 2).fg);
  EXPECT_FALSE(display.CellAt(8, 2).reverse);
  W("Match").SetFocus();
  app.Redraw();
  EXPECT_TRUE(display.CellAt(8, 2).reverse);
  EXPECT_EQ(display.LastCursor(), (CursorPos{4, 2}));
  W("Match").SetEnabled(false);
  app.Redraw();
  EXPECT_TRUE(display.CellAt(8, 2).dim);
}

// The option buttons of group 1: which is chosen after the event, and the Clicks raised.
struct OptionCase {
  const char* label;
  const char* focus;  // focused first, or nullptr
  InputEvent event;
  const char* chosen;
  // Empty when the event must leave the choice as it was.
  std::vector<std::string> clicks;
};
std::ostream& operator<<(std::ostream& out, const OptionCase& c) { return out << c.label; }

class OptionChoice : public MarkTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(OptionChoice, ChoosesOneOfTheGroupAndClearsTheOther) {
  const OptionCase& c = GetParam();
  if (c.focus != nullptr) W(c.focus).SetFocus();
  app.Dispatch(c.event);
  const std::string chosen = c.chosen;
  EXPECT_EQ(W("Up").Value(), chosen == "Up" ? 1 : 0) << c.label;
  EXPECT_EQ(W("Down").Value(), chosen == "Down" ? 1 : 0) << c.label;
  EXPECT_EQ(clicks, c.clicks) << c.label;
  // Another group is not touched.
  EXPECT_EQ(W("Left").Value(), 1) << c.label;
  // Without a Click the focus and the choice can differ: the Enter case puts the focus on Up while
  // Down is still chosen.
  if (!c.clicks.empty()) {
    EXPECT_EQ(window->Focused(), &W(c.chosen)) << c.label;
  }
}

// Space on the button already chosen still raises a Click. In a group of two, Down from Down and
// Left from Up both run past an end and come out at the other button.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionChoice,
    ::testing::Values(
        OptionCase{"Space on Up", "Up", InputEvent::Char(' '), "Up", {"Up"}},
        OptionCase{"Space on the chosen one", "Down", InputEvent::Char(' '), "Down", {"Down"}},
        OptionCase{
            "a click on Up", nullptr, InputEvent::Mouse(MouseAction::Click, 5, 5), "Up", {"Up"}},
        OptionCase{"Up's access key", nullptr, InputEvent::Char('u', true), "Up", {"Up"}},
        OptionCase{"Up arrow from Down", "Down", InputEvent::Special(Key::Up), "Up", {"Up"}},
        OptionCase{
            "Down arrow from Down wraps", "Down", InputEvent::Special(Key::Down), "Up", {"Up"}},
        OptionCase{
            "Left arrow from Up wraps", "Up", InputEvent::Special(Key::Left), "Down", {"Down"}},
        OptionCase{"Enter is not for it", "Up", InputEvent::Char('\r'), "Down", {}}));

// The arrow comes back to Left itself. Unlike Space on a chosen button, this raises no Click.
TEST_F(MarkTest, ArrowInAGroupOfOneStaysPut) {
  W("Left").SetFocus();
  Key(Key::Down);
  EXPECT_EQ(W("Left").Value(), 1);
  EXPECT_EQ(window->Focused(), &W("Left"));
  EXPECT_TRUE(clicks.empty());
}

TEST_F(MarkTest, ArrowSkipsADisabledButton) {
  // clang-format off
  ControlTemplate a{.name = "A", .kind = kOptionButton, .caption = "A", .left = 0, .top = 0, .width = 5};
  ControlTemplate b{.name = "B", .kind = kOptionButton, .caption = "B", .left = 0, .top = 1, .width = 5, .tabIndex = 1};
  ControlTemplate c{.name = "C", .kind = kOptionButton, .caption = "C", .left = 0, .top = 2, .width = 5, .tabIndex = 2};
  // clang-format on
  Window& three = ShowWindow(
      WindowTemplate{.name = "Three", .left = 40, .width = 20, .height = 6, .controls = {a, b, c}});
  // The three buttons name no group and so share the default one. With B disabled, Down from A
  // must land on C and take both the choice and the focus there.
  three["B"].SetEnabled(false);
  three["A"].SetFocus();
  Key(Key::Down);
  EXPECT_EQ(three["C"].Value(), 1);
  EXPECT_EQ(three["A"].Value(), 0);
  EXPECT_EQ(three.Focused(), &three["C"]);
}

TEST_F(MarkTest, OptionButtonShowsWhichIsChosen) {
  app.Redraw();
  EXPECT_EQ(ScreenText(3, 5, 8), "( ) Up  ");
  EXPECT_EQ(ScreenText(3, 6, 8), "(•) Down");
  W("Up").SetValue(1);
  app.Redraw();
  EXPECT_EQ(ScreenText(3, 5, 8), "(•) Up  ");
  EXPECT_EQ(ScreenText(3, 6, 8), "( ) Down");
  W("Up").SetValue(0);
  EXPECT_EQ(W("Down").Value(), 0);  // clearing one chooses none
}

// Tab and Shift+Tab from the text box, and where each press lands: an option group is one
// stop, entered at its chosen button (or its first when none is chosen or the chosen one is
// disabled), and the arrows move the choice within it.
TEST_F(MarkTest, AnOptionGroupIsOneTabStop) {
  struct Case {
    const char* label;
    const char* chosen;    // chosen in group 1 first ("" none)
    const char* disabled;  // "" none
    bool back;
    // Five stops for six controls, since group 1 counts once; the closing Text shows that the
    // order wraps round.
    std::vector<std::string> stops;
  };
  const Case cases[] = {
      {"forward, Down chosen", "Down", "", false, {"Match", "Whole", "Down", "Left", "Text"}},
      {"forward, Up chosen", "Up", "", false, {"Match", "Whole", "Up", "Left", "Text"}},
      {"backward, Down chosen", "Down", "", true, {"Left", "Down", "Whole", "Match", "Text"}},
      {"none chosen: the first", "", "", false, {"Match", "Whole", "Up", "Left", "Text"}},
      {"the chosen one disabled", "Down", "Down", false, {"Match", "Whole", "Up", "Left", "Text"}},
  };
  for (const Case& c : cases) {
    // The cases share one window, so the choice and the disabled state left by the case before are
    // undone first. Without this the case with no choice would start with a button still chosen.
    W("Up").SetValue(0);
    W("Down").SetValue(0);
    W("Up").SetEnabled(true);
    W("Down").SetEnabled(true);
    if (*c.chosen) W(c.chosen).SetValue(1);
    if (*c.disabled) W(c.disabled).SetEnabled(false);
    W("Text").SetFocus();
    std::vector<std::string> stops;
    for (std::size_t i = 0; i < c.stops.size(); ++i) {
      Key(c.back ? Key::BackTab : Key::Tab, c.back);
      stops.push_back(window->Focused()->Name());
    }
    EXPECT_EQ(stops, c.stops) << c.label;
  }
  // Tab from Whole enters the group at Down, and the Up arrow moves choice and focus to Up. Tab
  // goes on to Left, and Shift+Tab must then return to Up, not to Down where the group was first
  // entered.
  W("Down").SetEnabled(true);
  W("Down").SetValue(1);
  W("Whole").SetFocus();
  Key(Key::Tab);
  Key(Key::Up);  // the arrow moves the choice, and with it the group's stop
  Key(Key::Tab);
  Key(Key::BackTab, true);
  EXPECT_EQ(window->Focused(), &W("Up"));
  EXPECT_EQ(W("Up").Value(), 1);
}

// Reading the value of a text box gives 0, while setting it throws.
TEST_F(MarkTest, OtherKindsHaveNoValue) {
  EXPECT_EQ(W("Text").Value(), 0);
  EXPECT_THROW(W("Text").SetValue(1), std::logic_error);
}

}  // namespace
}  // namespace brix::forms::testing
