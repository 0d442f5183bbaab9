/*
 * Checks that locked text boxes and a locked combo box keep their contents under keys, pastes and
 * clicks, and that the application is told of refused attempts. The fixture fills three controls,
 * locks them and counts the calls to its OnLockedInput handler. Each case focuses one control,
 * dispatches its events in order, then compares all three contents and the count.
 */
#include <gtest/gtest.h>

#include "forms/combo_box.hpp"
#include "forms/text_box.hpp"
#include "forms_support.hpp"

namespace brix::forms::testing {
namespace {

// Screen cells: Line at row 2, Lines at rows 4..8, Choice at row 10 with its arrow at column 12.
WindowTemplate LockedWindow() {
  // clang-format off
  ControlTemplate line{.name = "Line", .kind = kTextBox, .left = 2, .top = 1, .width = 12};
  ControlTemplate lines{.name = "Lines", .kind = kTextBox, .left = 2, .top = 3, .width = 20, .height = 5, .tabIndex = 1, .multiLine = true};
  ControlTemplate choice{.name = "Choice", .kind = kComboBox, .left = 2, .top = 9, .width = 10, .tabIndex = 2};
  // clang-format on
  return WindowTemplate{.name = "W",
                        .left = 0,
                        .top = 0,
                        .width = 40,
                        .height = 14,
                        .controls = {line, lines, choice}};
}

InputEvent K(Key key, bool shift = false) { return InputEvent::Special(key, shift); }
InputEvent C(unsigned char ch, bool alt = false) { return InputEvent::Char(ch, alt); }
InputEvent AltDown() {
  InputEvent event = InputEvent::Special(Key::Down);
  event.alt = true;
  return event;
}

struct LockedCase {
  const char* label;
  const char* control;
  std::vector<InputEvent> input;
  int refusals;  // how often the application was told
};
std::ostream& operator<<(std::ostream& out, const LockedCase& c) { return out << c.label; }

class LockedControl : public FormsTest, public ::testing::WithParamInterface<LockedCase> {
 protected:
  void SetUp() override {
    window = &ShowWindow(LockedWindow());
    (*window)["Line"].SetText("abc");
    (*window)["Lines"].SetText("one\r\ntwo");
    // The contents go in before the lock, so the tests do not rest on what a locked box does with
    // changes made by code.
    for (const char* item : {"Alpha", "Beta", "Gamma"}) (*window)["Choice"].AddItem(item);
    (*window)["Choice"].SetListIndex(0);
    for (const char* name : {"Line", "Lines", "Choice"}) (*window)[name].SetLocked(true);
    app.OnLockedInput([this] { ++refusals; });
  }
  Window* window = nullptr;
  int refusals = 0;
};

TEST_P(LockedControl, NothingTheOperatorDoesChangesIt) {
  const LockedCase& c = GetParam();
  (*window)[c.control].SetFocus();
  for (const InputEvent& event : c.input) app.Dispatch(event);
  // All three are compared in each case, so input that strays to a control without the focus is
  // caught too.
  EXPECT_EQ((*window)["Line"].Text(), "abc");
  EXPECT_EQ((*window)["Lines"].Text(), "one\r\ntwo");
  EXPECT_EQ((*window)["Choice"].Text(), "Alpha");
  EXPECT_FALSE((*window)["Choice"].OverlayOpen());
  EXPECT_EQ(refusals, c.refusals);
}

// Moving and selecting count nothing. A paste into a text box is one refusal, and so is typing
// over a selection; the combo box's edit part counts 2 for "Be", one for each character. End and
// Home come before Backspace and Delete so that each has something to remove.
INSTANTIATE_TEST_SUITE_P(
    Cases, LockedControl,
    ::testing::Values(
        LockedCase{"typing", "Line", {C('x'), C('y')}, 2},
        LockedCase{"Backspace and Delete",
                   "Line",
                   {K(Key::End), K(Key::Backspace), K(Key::Home), K(Key::Delete)},
                   2},
        LockedCase{"typing over the selection", "Line", {K(Key::End, true), C('z')}, 1},
        LockedCase{"a paste", "Line", {InputEvent::Pasted("pasted")}, 1},
        LockedCase{"moving and selecting",
                   "Line",
                   {K(Key::End), K(Key::Left), K(Key::Home, true), K(Key::Insert)},
                   0},
        LockedCase{"Enter in many lines", "Lines", {K(Key::End), C('\r')}, 1},
        LockedCase{"moving between lines", "Lines", {K(Key::Down), K(Key::Up), K(Key::End)}, 0},
        LockedCase{"a paste of lines", "Lines", {InputEvent::Pasted("a\nb")}, 1},
        LockedCase{"stepping through the items", "Choice", {K(Key::Down), K(Key::Up)}, 2},
        LockedCase{"opening the list", "Choice", {AltDown(), K(Key::F4)}, 2},
        LockedCase{"typing into the edit part", "Choice", {C('Q')}, 1},
        LockedCase{
            "clicking the arrow", "Line", {InputEvent::Mouse(MouseAction::Click, 12, 10)}, 1},
        LockedCase{
            "clicking the text", "Choice", {InputEvent::Mouse(MouseAction::Click, 5, 10)}, 0},
        LockedCase{"a paste into the edit part", "Choice", {InputEvent::Pasted("Be")}, 2}));

// The fixture takes parameters but a TEST_F gets none, so GetParam() must not be called here.
TEST_F(LockedControl, MovesTheCaretAsEver) {
  auto& line = static_cast<TextBox&>((*window)["Line"]);
  line.SetFocus();
  // Inside the fixture plain Key names a method, hence forms::Key for the type. End puts the caret
  // at 3, after "abc", and Left takes it to 2.
  for (forms::Key key : {forms::Key::End, forms::Key::Left}) app.Dispatch(K(key));
  EXPECT_EQ(line.Editor().Caret(), 2u);
}

TEST_F(LockedControl, AnUnlockedBoxTakesTypingAgain) {
  (*window)["Line"].SetLocked(false);
  (*window)["Line"].SetFocus();
  // Moves behind "abc", so that d is added at the end.
  app.Dispatch(K(Key::End));
  app.Dispatch(C('d'));
  EXPECT_EQ((*window)["Line"].Text(), "abcd");
  EXPECT_EQ(refusals, 0);
}

}  // namespace
}  // namespace brix::forms::testing
