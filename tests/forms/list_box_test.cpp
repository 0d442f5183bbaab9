/*
 * Drives a list box by keys, mouse and calls, then reads back its selection, its top index and the
 * drawn cells. The fixture shows the list with a text box that can take the focus from it, adds
 * six items and focuses the list. A dispatched key redraws the screen; after changes made by
 * calls, the tests call app.Redraw() or send a key before reading cells. Screen row 2 + n shows
 * item TopIndex() + n.
 */
#include "forms/list_box.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "forms_support.hpp"

namespace brix::forms::testing {
namespace {

// A four-row list at screen columns 3..12, rows 2..5.
class ListTest : public FormsTest {
 protected:
  void SetUp() override {
    // clang-format off
    ControlTemplate list{.name = "List", .kind = kListBox, .left = 2, .top = 1, .width = 10, .height = 4};
    // Tab moves the focus here. It lies on screen row 7, so only five rows of a taller list can be
    // seen.
    ControlTemplate other{.name = "Other", .kind = kTextBox, .left = 2, .top = 6, .width = 10, .tabIndex = 1};
    // clang-format on
    window = &ShowWindow(WindowTemplate{
        .name = "W", .left = 0, .top = 0, .width = 40, .height = 12, .controls = {list, other}});
    // Two names start with B, so a repeated letter has a second item to move to. Adding selects
    // nothing: the index stays -1.
    for (const char* item : {"Apple", "Banana", "Blueberry", "Cherry", "Date", "Elder"}) {
      List().AddItem(item);
    }
    List().SetFocus();
    app.On("W", "List", Event::DblClick, [this] { ++doubleClicks; });
  }
  ListBox& List() { return static_cast<ListBox&>((*window)["List"]); }

  Window* window = nullptr;
  int doubleClicks = 0;
};

struct MoveCase {
  int from;
  InputEvent key;
  int to;
};
// The character is printed as a number, since '\r' would break up the message where 13 can be
// read.
std::ostream& operator<<(std::ostream& out, const MoveCase& c) {
  return out << "from " << c.from << " key " << static_cast<int>(c.key.key) << " ch "
             << static_cast<int>(c.key.ch);
}

class ListKeys : public ListTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ListKeys, MoveTheSelection) {
  const MoveCase& c = GetParam();
  List().SetListIndex(c.from);
  app.Dispatch(c.key);
  EXPECT_EQ(List().ListIndex(), c.to) << ::testing::PrintToString(c);
}

InputEvent K(Key key) { return InputEvent::Special(key); }
InputEvent C(unsigned char ch) { return InputEvent::Char(ch); }

// Page keys move by the height less one: PageDown from 0 lands on 3, and from 4 it stops at 5. A
// letter finds the next item starting with it, in either case, and wraps: b goes from 1 to 2, B
// from 2 back to 1. Without a match, as for z, the selection stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListKeys,
    ::testing::Values(MoveCase{-1, K(Key::Down), 0}, MoveCase{0, K(Key::Down), 1},
                      MoveCase{5, K(Key::Down), 5}, MoveCase{0, K(Key::Up), 0},
                      MoveCase{3, K(Key::Up), 2}, MoveCase{1, K(Key::End), 5},
                      MoveCase{4, K(Key::Home), 0}, MoveCase{0, K(Key::PageDown), 3},
                      MoveCase{4, K(Key::PageDown), 5}, MoveCase{5, K(Key::PageUp), 2},
                      MoveCase{-1, C('b'), 1}, MoveCase{1, C('b'), 2}, MoveCase{2, C('B'), 1},
                      MoveCase{3, C('a'), 0}, MoveCase{3, C('z'), 3}, MoveCase{2, C('\r'), 2},
                      MoveCase{2, C(' '), 2}));

TEST_F(ListTest, SelectedItemIsHighlightedAndTheListScrolls) {
  List().SetListIndex(1);
  app.Redraw();
  EXPECT_EQ(ScreenText(3, 2, 10), "Apple     ");
  EXPECT_TRUE(display.CellAt(3, 3).reverse);
  EXPECT_EQ(display.CellAt(3, 3).bg, 1);
  EXPECT_FALSE(display.CellAt(3, 2).reverse);
  EXPECT_EQ(*display.LastCursor(), (CursorPos{3, 3}));
  Key(Key::End);
  // End selects item 5, and four rows can show it only with the top at 2 or later.
  EXPECT_EQ(List().TopIndex(), 2);
  EXPECT_EQ(ScreenText(3, 2, 10), "Blueberry ");
  EXPECT_EQ(ScreenText(3, 5, 10), "Elder     ");
  // Without the focus the selection stays visible, in a quieter colour, and underlined
  // instead of reversed: it must not look like the focus.
  Key(Key::Tab);
  EXPECT_FALSE(display.CellAt(3, 5).reverse);
  EXPECT_TRUE(display.CellAt(3, 5).underline);
  EXPECT_EQ(display.CellAt(3, 5).bg, 8);
}

TEST_F(ListTest, WheelScrollsWithoutMovingTheSelection) {
  List().SetListIndex(0);
  app.Dispatch(InputEvent::Mouse(MouseAction::WheelDown, 5, 3));
  // Six items less four rows make 2 the furthest top, and one turn of the wheel reaches it.
  EXPECT_EQ(List().TopIndex(), 2);
  EXPECT_EQ(List().ListIndex(), 0);
  app.Dispatch(InputEvent::Mouse(MouseAction::WheelUp, 5, 3));
  EXPECT_EQ(List().TopIndex(), 0);
}

TEST_F(ListTest, ClickSelectsAndDoubleClickRaisesDblClick) {
  int clicks = 0;
  app.On("W", "List", Event::Click, [&] { ++clicks; });
  Click(5, 4);
  EXPECT_EQ(List().ListIndex(), 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(doubleClicks, 0);
  DoubleClick(5, 3);
  EXPECT_EQ(List().ListIndex(), 1);
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_EQ(List().Text(), "Banana");
}

TEST_F(ListTest, DoubleClickBelowTheLastItemDoesNothing) {
  // Removed from the back, so each index still names the item meant. The three left fill rows
  // 2..4, and the click falls on blank row 5.
  List().RemoveItem(5);
  List().RemoveItem(4);
  List().RemoveItem(3);
  DoubleClick(5, 5);
  EXPECT_EQ(doubleClicks, 0);
  EXPECT_EQ(List().ListIndex(), -1);
}

TEST_F(ListTest, KeyPressSeesEveryCharacterKeyFirst) {
  std::vector<int> codes;
  app.OnKeyPress("W", "List", [&](int& key) { codes.push_back(key); });
  Type("\rb");
  Key(Key::Down);
  Key(Key::F5);
  Key(Key::Backspace);
  // Enter arrives as 13 and Backspace as 8; Down and F5 do not reach the handler.
  EXPECT_EQ(codes, (std::vector<int>{13, 'b', 8}));
}

TEST_F(ListTest, KeyPressHandlerMayChangeOrSwallowTheCode) {
  app.OnKeyPress("W", "List", [](int& key) {
    // The list acts on the code the handler leaves: x becomes c and selects Cherry, while 0 drops
    // the key.
    if (key == 'x') key = 'c';
    if (key == 'b') key = 0;
  });
  Type("b");
  EXPECT_EQ(List().ListIndex(), -1);
  Type("x");
  EXPECT_EQ(List().ListIndex(), 3);
}

TEST_F(ListTest, RemovingItemsKeepsTheSelectionOnItsItem) {
  List().SetListIndex(3);
  // Cherry moves from 3 to 2 and the index follows. Removing the selected item itself leaves no
  // selection instead of passing it to a neighbour.
  List().RemoveItem(0);
  EXPECT_EQ(List().ListIndex(), 2);
  EXPECT_EQ(List().Text(), "Cherry");
  List().RemoveItem(2);
  EXPECT_EQ(List().ListIndex(), -1);
  EXPECT_EQ(List().Text(), "");
  while (List().ListCount() > 0) List().RemoveItem(0);
  EXPECT_THROW(List().RemoveItem(0), std::out_of_range);
  EXPECT_THROW(List().SetListIndex(0), std::out_of_range);
  // -1 is accepted on an empty list, where even 0 is out of range.
  List().SetListIndex(-1);
}

TEST_F(ListTest, RemovingItemsAtTheEndScrollsBack) {
  Key(Key::End);
  ASSERT_EQ(List().TopIndex(), 2);
  // The four items left fill the four rows exactly, so the top has to return from 2 to 0.
  List().RemoveItem(5);
  List().RemoveItem(4);
  EXPECT_EQ(List().TopIndex(), 0);
  app.Redraw();
  EXPECT_EQ(ScreenText(3, 2, 10), "Apple     ");
  EXPECT_EQ(ScreenText(3, 5, 10), "Cherry    ");
}

TEST_F(ListTest, ClearEmptiesTheListAndItsSelectionAtOnce) {
  Key(Key::End);
  ASSERT_EQ(List().TopIndex(), 2);
  List().Clear();
  // Checked before any redraw: the state must be right as soon as Clear returns.
  EXPECT_EQ(List().ListCount(), 0);
  EXPECT_EQ(List().ListIndex(), -1);
  EXPECT_EQ(List().TopIndex(), 0);
  EXPECT_EQ(List().Text(), "");
  app.Redraw();
  for (int row = 2; row <= 5; ++row) EXPECT_EQ(ScreenText(3, row, 10), "          ") << row;
  // Filled again, it starts from the top like a new list.
  List().AddItem("Fig");
  List().AddItem("Grape");
  app.Redraw();
  EXPECT_EQ(ScreenText(3, 2, 10), "Fig       ");
  EXPECT_EQ(ScreenText(3, 3, 10), "Grape     ");
  EXPECT_EQ(List().ListIndex(), -1);
}

TEST_F(ListTest, ItemsWiderThanTheListAreCut) {
  List().AddItem("A very long item name");
  List().SetListIndex(6);
  Key(Key::Tab);
  // Reads one cell more than the list is wide; the blank at the end shows that the name does not
  // run on past column 12.
  EXPECT_EQ(ScreenText(3, 5, 11), "A very lon ");
}

// Scrolled to its end and then made taller, the list shows as many items as fit instead of
// rows left blank below its last item; made shorter, it keeps the selection in view.
TEST_F(ListTest, AResizedListStaysFull) {
  struct Case {
    const char* label;
    int selected;
    int height;
    int top;
  };
  // Grown to 5 rows, the top becomes 6 - 5 = 1; shrunk to 2 rows with item 5 selected, it becomes
  // 4.
  const Case cases[] = {
      {"scrolled to the end, grown by one", 5, 5, 1},
      {"scrolled to the end, grown past every item", 5, 9, 0},
      {"at the top, grown", 0, 6, 0},
      {"shrunk under the selection", 5, 2, 4},
  };
  for (const Case& c : cases) {
    List().SetHeight(4);
    // Brings the top back to 0, so each case scrolls from the same place whatever the one before
    // left.
    List().SetListIndex(0);
    List().SetListIndex(c.selected);
    List().SetHeight(c.height);
    EXPECT_EQ(List().TopIndex(), c.top) << c.label;
    app.Redraw();
    // Rows from the sixth on lie under the text box below the list.
    const int shown = std::min({c.height, 6 - c.top, 5});
    for (int row = 0; row < shown; ++row) {
      EXPECT_EQ(ScreenText(3, 2 + row, 1), std::string(1, List().List(c.top + row)[0]))
          << c.label << ", row " << row;
    }
  }
}

// The shown item carries a mark at the right end of its row, apart from the selection bar:
// the mark stays with its item as the selection and the focus move, and with the item's
// place when items before it go.
TEST_F(ListTest, TheShownItemIsMarkedApartFromTheSelection) {
  List().SetShownIndex(2);  // Blueberry
  List().SetListIndex(0);
  app.Redraw();
  const auto markAt = [&](int row) { return ScreenText(12, 2 + row, 1) == "\u25C4"; };
  EXPECT_TRUE(markAt(2));
  EXPECT_FALSE(markAt(0)) << "the selection is not the shown item";
  EXPECT_FALSE(display.CellAt(4, 4).reverse) << "the shown item is not drawn as selected";
  EXPECT_TRUE(display.CellAt(4, 2).reverse);
  (*window)["Other"].SetFocus();
  app.Redraw();
  EXPECT_TRUE(markAt(2));
  // Blueberry moves from 2 to 1 when Apple goes. Removing it there takes the mark away instead of
  // handing it to Cherry.
  List().RemoveItem(0);
  EXPECT_EQ(List().ShownIndex(), 1);
  List().RemoveItem(1);
  EXPECT_EQ(List().ShownIndex(), -1);
  app.Redraw();
  for (int row = 0; row < 4; ++row) EXPECT_FALSE(markAt(row)) << row;
}

}  // namespace
}  // namespace brix::forms::testing
