/*
 * Checks a combo box both closed and with its list dropped: opening, choosing, typing, and the
 * program's changes to text, index and items. ComboTest fills the box with three items, gives it
 * the focus and counts its Clicks, so most tests send keys and compare text, list index and count.
 * The rule running through them is that choosing an item or setting a valid index raises Click,
 * while typing, setting the text and closing without a choice do not.
 */
#include "forms/combo_box.hpp"

#include <gtest/gtest.h>

#include "forms_support.hpp"

namespace brix::forms::testing {
namespace {

// Combo at screen columns 3..12 of row 2, its arrow at column 12; a text box below it.
class ComboTest : public FormsTest {
 protected:
  void SetUp() override {
    // clang-format off
    ControlTemplate combo{.name = "Combo", .kind = kComboBox, .left = 2, .top = 1, .width = 10};
    ControlTemplate below{.name = "Below", .kind = kTextBox, .caption = "UNDERNEATH", .left = 2, .top = 3, .width = 10, .tabIndex = 1};
    // clang-format on
    window = &ShowWindow(WindowTemplate{
        .name = "W", .left = 0, .top = 0, .width = 40, .height = 12, .controls = {combo, below}});
    for (const char* item : {"Alpha", "Beta", "Gamma"}) (*window)["Combo"].AddItem(item);
    app.On("W", "Combo", Event::Click, [this] { ++clicks; });
    (*window)["Combo"].SetFocus();
  }
  // The cast is unchecked; it holds because SetUp creates Combo with kind kComboBox.
  ComboBox& Combo() { return static_cast<ComboBox&>((*window)["Combo"]); }

  Window* window = nullptr;
  int clicks = 0;
};

struct OpenCase {
  const char* label;
  InputEvent event;
};
std::ostream& operator<<(std::ostream& out, const OpenCase& c) { return out << c.label; }

class ComboOpening : public ComboTest, public ::testing::WithParamInterface<OpenCase> {};

// The list covers rows 3 to 7, five rows for three items and the frame, and so hides the text box
// on row 4. The frame takes two of the ten columns, leaving eight for each item.
TEST_P(ComboOpening, DropsTheListOverTheControlsBelow) {
  // Holds whichever opening event the case carries, not just Alt+Down.
  InputEvent altDown = GetParam().event;
  app.Dispatch(altDown);
  ASSERT_TRUE(Combo().OverlayOpen()) << GetParam().label;
  // The list's frame starts one row below the combo; items follow inside it.
  EXPECT_EQ(ScreenText(3, 3, 10), "┌────────┐");
  EXPECT_EQ(ScreenText(3, 4, 10), "│Alpha   │");
  EXPECT_EQ(ScreenText(3, 5, 10), "│Beta    │");
  EXPECT_EQ(ScreenText(3, 6, 10), "│Gamma   │");
  EXPECT_EQ(ScreenText(3, 7, 10), "└────────┘");
  EXPECT_EQ(clicks, 0);
}

InputEvent AltDown() {
  InputEvent e = InputEvent::Special(Key::Down);
  e.alt = true;
  return e;
}

INSTANTIATE_TEST_SUITE_P(Cases, ComboOpening,
                         ::testing::Values(OpenCase{"F4", InputEvent::Special(Key::F4)},
                                           OpenCase{"Alt+Down", AltDown()},
                                           OpenCase{"click on the arrow",
                                                    InputEvent::Mouse(MouseAction::Click, 12, 2)}));

TEST_F(ComboTest, ArrowCellShowsTheDownArrow) { EXPECT_EQ(ScreenText(12, 2, 1), "↓"); }

// Nothing is selected at first, and the highlight starts on Alpha, so one Down reaches Beta.
// Moving the highlight raises nothing; the single Click comes with Enter. Row 4 shows the text box
// again once the list is gone.
TEST_F(ComboTest, EnterChoosesTheHighlightedItemAndRaisesClick) {
  Key(Key::F4);
  Key(Key::Down);
  Type("\r");
  EXPECT_FALSE(Combo().OverlayOpen());
  EXPECT_EQ(Combo().Text(), "Beta");
  EXPECT_EQ(Combo().ListIndex(), 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ScreenText(3, 4, 10), "UNDERNEATH");
}

// The highlight has moved by the time Esc arrives, yet the typed text and the index of -1 must
// survive.
TEST_F(ComboTest, EscClosesWithoutAChange) {
  Combo().SetText("typed");
  Key(Key::F4);
  Key(Key::Down);
  Type("\x1b");
  EXPECT_FALSE(Combo().OverlayOpen());
  EXPECT_EQ(Combo().Text(), "typed");
  EXPECT_EQ(Combo().ListIndex(), -1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ComboTest, ClickOnAnItemChoosesIt) {
  Click(12, 2);
  // Items start on row 4, so row 6 holds the third.
  Click(5, 6);  // "Gamma"
  EXPECT_FALSE(Combo().OverlayOpen());
  EXPECT_EQ(Combo().Text(), "Gamma");
  EXPECT_EQ(clicks, 1);
}

TEST_F(ComboTest, ClickOutsideTheListClosesIt) {
  Key(Key::F4);
  Click(30, 9);
  EXPECT_FALSE(Combo().OverlayOpen());
  EXPECT_EQ(clicks, 0);
}

// The index runs from -1 to 0, 1 and 2, one Click for each step, and then back to 1.
TEST_F(ComboTest, UpAndDownInTheClosedBoxChooseItems) {
  Key(Key::Down);
  EXPECT_EQ(Combo().Text(), "Alpha");
  Key(Key::Down);
  Key(Key::Down);
  EXPECT_EQ(Combo().Text(), "Gamma");
  EXPECT_EQ(clicks, 3);
  Key(Key::Down);  // already the last: no change, no Click
  EXPECT_EQ(clicks, 3);
  Key(Key::Up);
  EXPECT_EQ(Combo().Text(), "Beta");
  EXPECT_EQ(clicks, 4);
}

// The index follows the text after every key: Be matches no item, Beta is item 1, and Bet after
// the Backspace matches none again.
TEST_F(ComboTest, TypingEditsWithoutClick) {
  Type("Be");
  EXPECT_EQ(Combo().Text(), "Be");
  Type("ta");
  EXPECT_EQ(Combo().ListIndex(), 1);  // the text names an item
  EXPECT_EQ(clicks, 0);
  Key(Key::Backspace);
  EXPECT_EQ(Combo().ListIndex(), -1);
  EXPECT_EQ(clicks, 0);
}

// Setting the same index again raises a second Click, unlike a key press that cannot move. The
// accepted range for three items is -1 to 2, and -1 empties the text silently.
TEST_F(ComboTest, SettingTheIndexPutsTheTextAndRaisesClick) {
  Combo().SetListIndex(2);
  EXPECT_EQ(Combo().Text(), "Gamma");
  EXPECT_EQ(clicks, 1);
  Combo().SetListIndex(2);
  EXPECT_EQ(clicks, 2);
  Combo().SetListIndex(-1);
  EXPECT_EQ(Combo().Text(), "");
  EXPECT_EQ(clicks, 2);
  EXPECT_THROW(Combo().SetListIndex(3), std::out_of_range);
  EXPECT_THROW(Combo().SetListIndex(-2), std::out_of_range);
}

TEST_F(ComboTest, SettingTheTextSelectsTheMatchingItemWithoutClick) {
  Combo().SetText("Beta");
  EXPECT_EQ(Combo().ListIndex(), 1);
  Key(Key::Down);
  EXPECT_EQ(Combo().Text(), "Gamma");
  EXPECT_EQ(clicks, 1);
  Combo().SetText("beta");  // exact comparison
  EXPECT_EQ(Combo().ListIndex(), -1);
}

// Two Tabs go to the text box and back. Coming in by Tab selects the whole text, so X replaces
// Beta instead of being added to it.
TEST_F(ComboTest, TabEntrySelectsTheEditText) {
  Combo().SetText("Beta");
  Key(Key::Tab);
  Key(Key::Tab);
  ASSERT_EQ(window->Focused(), &Combo());
  Type("X");
  EXPECT_EQ(Combo().Text(), "X");
}

// Removing Alpha shifts Gamma from 2 to 1 and the index goes with it. Removing Gamma itself leaves
// -1. With one item left, RemoveItem(1) throws, but List with an index past the end gives an empty
// string.
TEST_F(ComboTest, RemovingItemsKeepsTheIndexOnItsItem) {
  Combo().SetListIndex(2);
  Combo().RemoveItem(0);
  EXPECT_EQ(Combo().ListIndex(), 1);
  EXPECT_EQ(Combo().List(1), "Gamma");
  Combo().RemoveItem(1);
  EXPECT_EQ(Combo().ListIndex(), -1);
  EXPECT_EQ(Combo().ListCount(), 1);
  EXPECT_THROW(Combo().RemoveItem(1), std::out_of_range);
  EXPECT_EQ(Combo().List(5), "");
}

// Below the combo the five rows would be 23 to 27; they are put at 17 to 21 instead, ending just
// above it.
TEST_F(ComboTest, ListNearTheFootOfTheScreenOpensAbove) {
  window->SetTop(20);
  app.Redraw();  // the combo is now on screen row 22
  Key(Key::F4);
  EXPECT_EQ(ScreenText(3, 17, 10), "┌────────┐");
  EXPECT_EQ(ScreenText(3, 18, 10), "│Alpha   │");
  EXPECT_EQ(ScreenText(3, 21, 10), "└────────┘");
}

}  // namespace
}  // namespace brix::forms::testing
