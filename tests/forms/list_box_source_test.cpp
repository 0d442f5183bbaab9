// A list box showing the items of a source kept elsewhere: a very long list drawn, scrolled
// and selected at its ends, a source whose count changes, and the list's own items refused
// while a source is shown.

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/item_source.hpp"
#include "forms/list_box.hpp"
#include "forms_support.hpp"

namespace brix::forms::testing {
namespace {

// "Item 0000000" and so on, made when asked for, each in the place of the one before; counts
// the texts asked for.
class NumberedItems : public ItemSource {
 public:
  explicit NumberedItems(int count) : count_(count) {}
  int Count() const override { return count_; }
  std::string_view At(int index) const override {
    if (index < 0 || index >= count_) throw std::out_of_range("no such item");
    ++asked_;
    std::snprintf(text_, sizeof text_, "Item %07d", index);
    return text_;
  }
  void SetCount(int count) { count_ = count; }
  int Asked() const { return asked_; }

 private:
  int count_;
  mutable char text_[16] = {};
  mutable int asked_ = 0;
};

std::string Item(int index) {
  char text[16];
  std::snprintf(text, sizeof text, "Item %07d", index);
  return text;
}

constexpr int kLong = 200'000;
constexpr int kLast = kLong - 1;

// A four-row list at screen columns 3..14, rows 2..5, over a source of kLong items.
class SourceListTest : public FormsTest {
 protected:
  void SetUp() override {
    // clang-format off
    ControlTemplate list{.name = "List", .kind = kListBox, .left = 2, .top = 1, .width = 12, .height = 4};
    // clang-format on
    window = &ShowWindow(WindowTemplate{
        .name = "W", .left = 0, .top = 0, .width = 40, .height = 12, .controls = {list}});
    List().SetSource(&items);
    List().SetFocus();
    app.On("W", "List", Event::Click, [this] { ++clicks; });
  }
  ListBox& List() { return static_cast<ListBox&>((*window)["List"]); }
  // The four rows as drawn, "" for a blank row.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int y = 2; y <= 5; ++y) {
      std::string row = ScreenText(3, y, 12);
      row.erase(row.find_last_not_of(' ') + 1);
      rows.push_back(row);
    }
    return rows;
  }

  NumberedItems items{kLong};
  Window* window = nullptr;
  int clicks = 0;
};

// Where the selection and the view stand after a key or the wheel from a starting selection,
// and the rows then drawn.
struct EndCase {
  const char* label;
  int from;
  InputEvent input;
  int index;
  int top;
  std::vector<int> rows;
};
std::ostream& operator<<(std::ostream& out, const EndCase& c) { return out << c.label; }

class SourceListEnds : public SourceListTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SourceListEnds, DrawScrollAndSelectAsAnyList) {
  const EndCase& c = GetParam();
  List().SetListIndex(c.from);
  app.Dispatch(c.input);
  EXPECT_EQ(List().ListIndex(), c.index);
  EXPECT_EQ(List().TopIndex(), c.top);
  EXPECT_EQ(List().Text(), Item(c.index));
  std::vector<std::string> expected;
  for (int index : c.rows) expected.push_back(Item(index));
  EXPECT_EQ(Rows(), expected);
}

InputEvent K(Key key) { return InputEvent::Special(key); }
InputEvent Wheel(MouseAction action) { return InputEvent::Mouse(action, 5, 3); }

INSTANTIATE_TEST_SUITE_P(
    Cases, SourceListEnds,
    ::testing::Values(
        EndCase{"End from the top",
                0,
                K(Key::End),
                kLast,
                kLast - 3,
                {kLast - 3, kLast - 2, kLast - 1, kLast}},
        EndCase{"Down at the last item stays",
                kLast,
                K(Key::Down),
                kLast,
                kLast - 3,
                {kLast - 3, kLast - 2, kLast - 1, kLast}},
        EndCase{"PageDown stops at the last item",
                kLast - 1,
                K(Key::PageDown),
                kLast,
                kLast - 3,
                {kLast - 3, kLast - 2, kLast - 1, kLast}},
        EndCase{"Up from the last item",
                kLast,
                K(Key::Up),
                kLast - 1,
                kLast - 3,
                {kLast - 3, kLast - 2, kLast - 1, kLast}},
        EndCase{"PageUp from the last item",
                kLast,
                K(Key::PageUp),
                kLast - 3,
                kLast - 3,
                {kLast - 3, kLast - 2, kLast - 1, kLast}},
        EndCase{"Home from the last item", kLast, K(Key::Home), 0, 0, {0, 1, 2, 3}},
        EndCase{"Up at the first item stays", 0, K(Key::Up), 0, 0, {0, 1, 2, 3}},
        EndCase{"the wheel stops at the end",
                kLast,
                Wheel(MouseAction::WheelDown),
                kLast,
                kLast - 3,
                {kLast - 3, kLast - 2, kLast - 1, kLast}},
        EndCase{"the wheel stops at the start", 1, Wheel(MouseAction::WheelUp), 1, 0, {0, 1, 2, 3}},
        EndCase{"a letter wraps from the last item to the first",
                kLast,
                InputEvent::Char('i'),
                0,
                0,
                {0, 1, 2, 3}},
        EndCase{"a click on a row at the end",
                kLast,
                InputEvent::Mouse(MouseAction::Click, 5, 4),
                kLast - 1,
                kLast - 3,
                {kLast - 3, kLast - 2, kLast - 1, kLast}}));

TEST_F(SourceListTest, DrawingAsksOnlyForTheRowsShown) {
  List().SetListIndex(kLast);
  const int before = items.Asked();
  app.Redraw();
  EXPECT_LE(items.Asked() - before, 4);
  EXPECT_EQ(Rows().back(), Item(kLast));
}

TEST_F(SourceListTest, TheShownMarkAndTheSelectionAtTheFarEnd) {
  List().SetListIndex(kLast);
  List().SetShownIndex(kLast - 1);
  app.Redraw();
  EXPECT_EQ(ScreenText(14, 4, 1), "\u25C4");
  EXPECT_TRUE(display.CellAt(3, 5).reverse);
  EXPECT_FALSE(display.CellAt(3, 4).reverse);
  EXPECT_EQ(List().List(kLast), Item(kLast));
  EXPECT_EQ(List().List(kLong), "") << "past the end";
  List().SetText(Item(2));
  EXPECT_EQ(List().ListIndex(), 2);
  EXPECT_EQ(List().TopIndex(), 2);
}

// The source changes its count; set again, the list starts over on the new items, whatever
// it stood on before, and draws no row of the old ones.
TEST_F(SourceListTest, ASourceWhoseCountChanges) {
  struct Case {
    const char* label;
    int count;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"shrunk below the view", 2, {Item(0), Item(1), "", ""}},
      {"emptied", 0, {"", "", "", ""}},
      {"grown back", kLong, {Item(0), Item(1), Item(2), Item(3)}},
  };
  for (const Case& c : cases) {
    List().SetListIndex(List().ListCount() - 1);
    List().SetShownIndex(List().ListCount() - 1);
    items.SetCount(c.count);
    List().SetSource(&items);
    EXPECT_EQ(List().ListCount(), c.count) << c.label;
    EXPECT_EQ(List().ListIndex(), -1) << c.label;
    EXPECT_EQ(List().TopIndex(), 0) << c.label;
    EXPECT_EQ(List().ShownIndex(), -1) << c.label;
    EXPECT_EQ(List().Text(), "") << c.label;
    app.Redraw();
    EXPECT_EQ(Rows(), c.rows) << c.label;
    // The first key lands on an item that exists.
    clicks = 0;
    Key(Key::End);
    EXPECT_EQ(List().ListIndex(), c.count - 1) << c.label;
    EXPECT_EQ(clicks > 0, c.count > 0) << c.label;
  }
}

TEST_F(SourceListTest, ItsOwnItemsAreRefusedUntilTheSourceIsLetGo) {
  EXPECT_THROW(List().AddItem("Apple"), std::logic_error);
  EXPECT_THROW(List().RemoveItem(0), std::logic_error);
  EXPECT_EQ(List().ListCount(), kLong);
  List().Clear();
  EXPECT_EQ(List().ListCount(), 0);
  List().AddItem("Apple");
  List().AddItem("Banana");
  List().RemoveItem(0);
  app.Redraw();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Banana", "", "", ""}));
  // A source shown again replaces the list's own items.
  List().SetSource(&items);
  EXPECT_EQ(List().ListCount(), kLong);
  app.Redraw();
  EXPECT_EQ(Rows()[0], Item(0));
}

}  // namespace
}  // namespace brix::forms::testing
