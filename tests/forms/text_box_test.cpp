#include "forms/text_box.hpp"

#include <gtest/gtest.h>

#include "forms_support.hpp"

namespace brix::forms::testing {
namespace {

// Window at the screen's top-left: inner area from screen cell (1, 1).
WindowTemplate EditWindow() {
  // clang-format off
  ControlTemplate one{.name = "Text1", .kind = kTextBox, .left = 2, .top = 1, .width = 12, .borderStyle = kBorderSingle};
  ControlTemplate two{.name = "Text2", .kind = kTextBox, .left = 2, .top = 3, .width = 10, .tabIndex = 1, .borderStyle = kBorderSingle};
  ControlTemplate multi{.name = "Text3", .kind = kTextBox, .left = 2, .top = 5, .width = 20, .height = 5, .tabIndex = 2, .borderStyle = kBorderSingle, .multiLine = true};
  // clang-format on
  return WindowTemplate{
      .name = "W", .left = 0, .top = 0, .width = 40, .height = 14, .controls = {one, two, multi}};
}

struct EditCase {
  const char* label;
  std::string start;
  std::vector<InputEvent> keys;
  std::string text;
  std::size_t caret;
};

std::ostream& operator<<(std::ostream& out, const EditCase& c) { return out << c.label; }

InputEvent K(Key key) { return InputEvent::Special(key); }
InputEvent C(unsigned char ch) { return InputEvent::Char(ch); }

class TextBoxEditing : public FormsTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(TextBoxEditing, KeysEditTheText) {
  const EditCase& c = GetParam();
  Window& w = ShowWindow(EditWindow());
  auto& box = static_cast<TextBox&>(w["Text1"]);
  box.SetText(c.start);
  box.SetFocus();
  for (const InputEvent& key : c.keys) app.Dispatch(key);
  EXPECT_EQ(box.Text(), c.text) << c.label;
  EXPECT_EQ(box.Editor().Caret(), c.caret) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextBoxEditing,
    ::testing::Values(
        EditCase{"typing into an empty box", "", {C('a'), C('b'), C('c')}, "abc", 3},
        EditCase{"End then Backspace", "abc", {K(Key::End), K(Key::Backspace)}, "ab", 2},
        EditCase{"Home then Delete", "abc", {K(Key::End), K(Key::Home), K(Key::Delete)}, "bc", 0},
        EditCase{"Right then insert", "abc", {K(Key::Right), C('X')}, "aXbc", 2},
        EditCase{"Left twice from the end, Backspace",
                 "abc",
                 {K(Key::End), K(Key::Left), K(Key::Left), K(Key::Backspace)},
                 "bc",
                 0},
        EditCase{"Backspace at the start does nothing", "abc", {K(Key::Backspace)}, "abc", 0},
        EditCase{"Delete at the end does nothing", "abc", {K(Key::End), K(Key::Delete)}, "abc", 3},
        EditCase{"Left at the start stays", "ab", {K(Key::Left), K(Key::Left)}, "ab", 0},
        EditCase{"Right past the end stays",
                 "ab",
                 {K(Key::Right), K(Key::Right), K(Key::Right)},
                 "ab",
                 2},
        EditCase{"Insert toggles overwrite", "abc", {K(Key::Insert), C('X'), C('Y')}, "XYc", 2},
        EditCase{"overwrite at the end appends",
                 "abc",
                 {K(Key::End), K(Key::Insert), C('Z')},
                 "abcZ",
                 4},
        EditCase{"Insert twice is insert mode again",
                 "abc",
                 {K(Key::Insert), K(Key::Insert), C('X')},
                 "Xabc",
                 1},
        EditCase{"Enter and Esc do not edit a single-line box", "abc", {C('\r'), C(27)}, "abc", 0},
        EditCase{"code page bytes are typed as they are", "", {C(0x82), C(0xE1)}, "\x82\xE1", 2},
        EditCase{"a CR LF in a single-line box is two ordinary bytes",
                 "a\r\nb",
                 {K(Key::Right), K(Key::Right), K(Key::Delete)},
                 "a\rb",
                 2}));

TEST_F(FormsTest, TabEntrySelectsTheWholeTextAndTypingReplacesIt) {
  Window& w = ShowWindow(EditWindow());
  w["Text2"].SetText("OLDNAME");
  w["Text1"].SetFocus();
  Key(Key::Tab);
  ASSERT_EQ(w.Focused(), &w["Text2"]);
  Type("N");
  EXPECT_EQ(w["Text2"].Text(), "N");

  w["Text1"].SetText("FIRST");
  Key(Key::BackTab);
  ASSERT_EQ(w.Focused(), &w["Text1"]);
  Type("x");
  EXPECT_EQ(w["Text1"].Text(), "x");
}

TEST_F(FormsTest, ArrowAfterTabEntryDropsTheSelection) {
  Window& w = ShowWindow(EditWindow());
  w["Text2"].SetText("ABC");
  w["Text1"].SetFocus();
  Key(Key::Tab);
  Key(Key::Home);
  Type("x");
  EXPECT_EQ(w["Text2"].Text(), "xABC");
}

TEST_F(FormsTest, SelectedTextIsShownReversed) {
  Window& w = ShowWindow(EditWindow());
  w["Text2"].SetText("ABC");
  w["Text1"].SetFocus();
  Key(Key::Tab);
  // Text2's first text cell: inner (2 + 1, 3) is screen (4, 4).
  EXPECT_TRUE(display.CellAt(4, 4).reverse);
  Key(Key::End);
  EXPECT_FALSE(display.CellAt(4, 4).reverse);
}

TEST_F(FormsTest, ClickPlacesTheCursorWithoutSelecting) {
  Window& w = ShowWindow(EditWindow());
  w["Text2"].SetText("abcdef");
  // Text2's text starts at screen column 4, row 4.
  Click(6, 4);
  ASSERT_EQ(w.Focused(), &w["Text2"]);
  EXPECT_EQ(static_cast<TextBox&>(w["Text2"]).Editor().Caret(), 2u);
  Type("X");
  EXPECT_EQ(w["Text2"].Text(), "abXcdef");
  // A click past the end of the text puts the cursor at the end.
  Click(11, 4);
  Type("Z");
  EXPECT_EQ(w["Text2"].Text(), "abXcdefZ");
}

TEST_F(FormsTest, FramedOneRowBoxShowsTwoCellsLessThanItsWidth) {
  // clang-format off
  ControlTemplate fileName{.name = "FileName", .kind = kTextBox, .caption = "FILENAME", .left = 0, .top = 0, .width = 10, .borderStyle = kBorderSingle};
  ControlTemplate longName{.name = "LongName", .kind = kTextBox, .caption = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", .left = 0, .top = 1, .width = 34, .tabIndex = 1, .borderStyle = kBorderSingle};
  ControlTemplate bare{.name = "Bare", .kind = kTextBox, .caption = "WXYZ", .left = 0, .top = 2, .width = 4, .tabIndex = 2};
  // clang-format on
  ShowWindow(WindowTemplate{.name = "W",
                            .left = 0,
                            .top = 0,
                            .width = 40,
                            .height = 6,
                            .controls = {fileName, longName, bare}});
  EXPECT_EQ(ScreenText(1, 1, 10), "│FILENAME│");
  EXPECT_EQ(ScreenText(1, 2, 34), "│ABCDEFGHIJKLMNOPQRSTUVWXYZ012345│");
  EXPECT_EQ(ScreenText(1, 3, 5), "WXYZ ");
}

TEST_F(FormsTest, LongTextScrollsToKeepTheCursorInView) {
  // clang-format off
  ControlTemplate box{.name = "Box", .kind = kTextBox, .caption = "ABCDEFGHIJKL", .left = 0, .top = 0, .width = 10, .borderStyle = kBorderSingle};
  // clang-format on
  Window& w = ShowWindow(WindowTemplate{
      .name = "W", .left = 0, .top = 0, .width = 40, .height = 6, .controls = {box}});
  w["Box"].SetFocus();
  app.Redraw();
  // The side that is cut carries a mark.
  EXPECT_EQ(ScreenText(1, 1, 10), "│ABCDEFG►│");
  Key(Key::End);
  EXPECT_EQ(ScreenText(1, 1, 10), "│◄GHIJKL │");
  ASSERT_TRUE(display.LastCursor().has_value());
  EXPECT_EQ(*display.LastCursor(), (CursorPos{9, 1}));
  Key(Key::Home);
  EXPECT_EQ(ScreenText(1, 1, 10), "│ABCDEFG►│");
  EXPECT_EQ(*display.LastCursor(), (CursorPos{2, 1}));
}

TEST_F(FormsTest, BoxLeftScrolledShowsItsStartAgain) {
  // clang-format off
  ControlTemplate box{.name = "Box", .kind = kTextBox, .caption = "ABCDEFGHIJKL", .left = 0, .top = 0, .width = 10, .borderStyle = kBorderSingle};
  ControlTemplate other{.name = "Other", .kind = kTextBox, .left = 0, .top = 2, .width = 10, .tabIndex = 1};
  // clang-format on
  Window& w = ShowWindow(WindowTemplate{
      .name = "W", .left = 0, .top = 0, .width = 40, .height = 6, .controls = {box, other}});
  w["Box"].SetFocus();
  Key(Key::End);
  Key(Key::Tab);
  EXPECT_EQ(ScreenText(1, 1, 10), "│ABCDEFG►│");
}

TEST_F(FormsTest, MultiLineBoxMovesBetweenCrLfLines) {
  Window& w = ShowWindow(EditWindow());
  auto& box = static_cast<TextBox&>(w["Text3"]);
  box.SetText("one\r\ntwo\r\nthree\r\nfour");
  box.SetFocus();
  app.Redraw();
  // Text3's frame is at inner (2, 5): its text rows start at screen (4, 7).
  EXPECT_EQ(ScreenText(4, 7, 5), "one  ");
  EXPECT_EQ(ScreenText(4, 9, 5), "three");
  Key(Key::Down);
  Key(Key::Down);
  Key(Key::Down);
  EXPECT_EQ(ScreenText(4, 7, 5), "two  ");
  EXPECT_EQ(ScreenText(4, 9, 5), "four ");
  EXPECT_EQ(*display.LastCursor(), (CursorPos{4, 9}));
  Key(Key::End);
  Key(Key::Up);  // "three" is longer: the column is kept
  EXPECT_EQ(box.Editor().Caret(), 14u);
  Key(Key::Home);
  Key(Key::Left);  // across the CR LF pair in one step
  EXPECT_EQ(box.Editor().Caret(), 8u);
  Key(Key::PageUp);  // a page is the box's three rows; the column stays
  EXPECT_EQ(box.Editor().Caret(), 3u);
  Key(Key::PageDown);
  EXPECT_EQ(box.Editor().Caret(), 20u);
}

TEST_F(FormsTest, EnterInsertsCrLfAndBackspaceJoinsTheLines) {
  Window& w = ShowWindow(EditWindow());
  auto& box = w["Text3"];
  box.SetText("ab");
  box.SetFocus();
  Key(Key::Right);
  Type("\r");
  EXPECT_EQ(box.Text(), "a\r\nb");
  Type("x");
  EXPECT_EQ(box.Text(), "a\r\nxb");
  Key(Key::Left);
  Key(Key::Backspace);
  EXPECT_EQ(box.Text(), "axb");
  Key(Key::End);
  Type("\r");
  Key(Key::Left);
  Key(Key::Delete);
  EXPECT_EQ(box.Text(), "axb");
}

// Edits that make, split or join CR LF pairs, and what the three rows of the box then show.
struct LineCase {
  const char* label;
  std::string start;
  std::vector<InputEvent> keys;
  std::string text;
  std::vector<std::string> rows;  // the first five columns of each text row
};

std::ostream& operator<<(std::ostream& out, const LineCase& c) { return out << c.label; }

class MultiLineEditing : public FormsTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(MultiLineEditing, LinesFollowTheEdits) {
  const LineCase& c = GetParam();
  Window& w = ShowWindow(EditWindow());
  w["Text3"].SetText(c.start);
  w["Text3"].SetFocus();
  for (const InputEvent& key : c.keys) app.Dispatch(key);
  EXPECT_EQ(w["Text3"].Text(), c.text);
  app.Redraw();
  for (std::size_t row = 0; row < c.rows.size(); ++row) {
    EXPECT_EQ(ScreenText(4, 7 + static_cast<int>(row), 5), c.rows[row]) << "row " << row;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MultiLineEditing,
    ::testing::Values(
        LineCase{"deleting the byte between a lone CR and a lone LF makes them a break",
                 "A\rX\nB",
                 {K(Key::Right), K(Key::Right), K(Key::Delete)},
                 "A\r\nB",
                 {"A    ", "B    ", "     "}},
        LineCase{"Backspace over that byte does the same",
                 "A\rX\nB",
                 {K(Key::Right), K(Key::Right), K(Key::Right), K(Key::Backspace)},
                 "A\r\nB",
                 {"A    ", "B    ", "     "}},
        LineCase{"Enter after a lone CR leaves it on its line",
                 "A\r",
                 {K(Key::End), C('\r'), C('b')},
                 "A\r\r\nb",
                 {"A♪   ", "b    ", "     "}},
        LineCase{"Enter before a lone LF leaves it on the next line",
                 "A\nB",
                 {K(Key::Right), C('\r')},
                 "A\r\n\nB",
                 {"A    ", "◙B   ", "     "}},
        LineCase{"a break typed into a middle line moves the lines below",
                 "one\r\ntwo\r\nthree",
                 {K(Key::Down), K(Key::End), C('X'), C('\r'), C('Y'), K(Key::Down)},
                 "one\r\ntwoX\r\nY\r\nthree",
                 {"twoX ", "Y    ", "three"}},
        LineCase{"Delete at a line's end joins the next line",
                 "ab\r\ncd\r\nef",
                 {K(Key::End), K(Key::Delete), K(Key::Down), K(Key::Home), C('x')},
                 "abcd\r\nxef",
                 {"abcd ", "xef  ", "     "}},
        LineCase{"overwrite stops at the break and then inserts",
                 "ab\r\ncd",
                 {K(Key::Insert), C('X'), C('Y'), C('Z')},
                 "XYZ\r\ncd",
                 {"XYZ  ", "cd   ", "     "}},
        LineCase{"typing over the whole text selected on entry",
                 "old\r\nlist",
                 {K(Key::BackTab), K(Key::Tab), C('n'), C('\r'), C('e'), C('w')},
                 "n\r\new",
                 {"n    ", "ew   ", "     "}}));

TEST_F(FormsTest, MultiLineBoxShowsLoneLineBytesAsGlyphs) {
  Window& w = ShowWindow(EditWindow());
  w["Text3"].SetText("a\nb\rc");
  app.Redraw();
  EXPECT_EQ(ScreenText(4, 7, 5), "a◙b♪c");
  EXPECT_EQ(w["Text3"].Text(), "a\nb\rc");
}

TEST_F(FormsTest, DisabledBoxIsDimmedButReadableAndTakesNoKeys) {
  Window& w = ShowWindow(EditWindow());
  w["Text2"].SetText("ABC");
  w["Text2"].SetEnabled(false);
  w["Text1"].SetFocus();
  Key(Key::Tab);
  EXPECT_EQ(w.Focused(), &w["Text3"]);
  Click(5, 4);
  EXPECT_EQ(w.Focused(), &w["Text3"]);
  const Cell cell = display.CellAt(4, 4);
  EXPECT_EQ(cell.ch, 'A');
  EXPECT_TRUE(cell.dim);
  EXPECT_EQ(cell.fg, 8);
  EXPECT_EQ(cell.bg, 7);
}

}  // namespace
}  // namespace brix::forms::testing

namespace brix::forms::testing {
namespace {

TEST_F(FormsTest, KeyPressHandlerOfATextBoxChangesOrSwallowsTypedCharacters) {
  Window& w = ShowWindow(EditWindow());
  app.OnKeyPress("W", "Text1", [](int& key) {
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    if (key == '-') key = 0;
  });
  w["Text1"].SetFocus();
  Type("ab-c");
  EXPECT_EQ(w["Text1"].Text(), "ABC");
  // Another box's typing is its own.
  Key(Key::Tab);
  Type("x-");
  EXPECT_EQ(w["Text2"].Text(), "x-");
}

TEST_F(FormsTest, MultiLineBoxScrollsSidewaysToALongLine) {
  Window& w = ShowWindow(EditWindow());
  auto& box = w["Text3"];
  box.SetText("short\r\n" + std::string(25, 'x') + "END");
  box.SetFocus();
  Key(Key::Down);
  Key(Key::End);
  // 18 text columns: the caret after "END" is in the last one, every row scrolled alike, and
  // each row cut on the left says so.
  EXPECT_EQ(ScreenText(4, 8, 18), "◄" + std::string(13, 'x') + "END ");
  EXPECT_EQ(ScreenText(4, 7, 18), "◄" + std::string(17, ' '));
  EXPECT_EQ(*display.LastCursor(), (CursorPos{4 + 17, 8}));
}

// Text2 shows 8 cells, screen columns 4 to 11 of row 4, between its frame cells.
TEST_F(FormsTest, ATextThatFillsItsBoxIsShownWholeWithTheCaretOnTheLastCell) {
  Window& w = ShowWindow(EditWindow());
  w["Text2"].SetFocus();
  Type("ABCDEFGH");
  EXPECT_EQ(ScreenText(3, 4, 10), "│ABCDEFGH│") << "the first character scrolled away";
  EXPECT_EQ(*display.LastCursor(), (CursorPos{11, 4}));
  Type("I");  // one more than fits: the view moves on, and says what it cut
  EXPECT_EQ(ScreenText(3, 4, 10), "│◄DEFGHI │");
  EXPECT_EQ(*display.LastCursor(), (CursorPos{11, 4}));
  Key(Key::Backspace);
  EXPECT_EQ(ScreenText(3, 4, 10), "│ABCDEFGH│");
  EXPECT_EQ(*display.LastCursor(), (CursorPos{11, 4}));
  Key(Key::Left);  // inside the text the caret is where it is
  EXPECT_EQ(*display.LastCursor(), (CursorPos{11, 4}));
  Key(Key::Home);
  EXPECT_EQ(*display.LastCursor(), (CursorPos{4, 4}));
}

// A mark at the edge where text goes on out of sight, as stored or as typed; the blanks that
// fill a fixed-width field out to its end are no text.
TEST_F(FormsTest, ACutTextShowsAMarkAtTheCutEdge) {
  struct Case {
    const char* label;
    std::string text;
    const char* shown;
  };
  const Case cases[] = {
      {"fits", "ABC", "│ABC     │"},
      {"fills exactly", "ABCDEFGH", "│ABCDEFGH│"},
      {"longer", "ABCDEFGHIJ", "│ABCDEFG►│"},
      {"trailing blanks of a fixed field", "ABCDEFGH  ", "│ABCDEFGH│"},
      {"a 32-byte path", "C:\\FILES" + std::string(24, ' '), "│C:\\FILES│"},
      {"text after a blank", "ABCDEFGH x", "│ABCDEFG►│"},
      {"a number wider than its box", "123456789", "│1234567►│"},
  };
  Window& w = ShowWindow(EditWindow());
  for (const Case& c : cases) {
    w["Text2"].SetText(c.text);
    app.Redraw();
    EXPECT_EQ(ScreenText(3, 4, 10), c.shown) << c.label;
  }
  // Scrolled to the end, the other side is cut.
  w["Text2"].SetText("123456789");
  w["Text2"].SetFocus();
  Key(Key::End);
  EXPECT_EQ(ScreenText(3, 4, 10), "│◄456789 │");
}

// A filter that takes digits only, as a number box's would take the start of a number.
class FilteredBoxTest : public FormsTest {
 protected:
  void SetUp() override {
    window = &ShowWindow(EditWindow());
    Box().SetFilter(
        [](std::string_view text) {
          return text.find_first_not_of("0123456789") == std::string_view::npos;
        },
        [this] { ++refusals; });
    Box().SetText("10");
  }
  TextBox& Box() { return static_cast<TextBox&>((*window)["Text2"]); }
  void Paste(std::string text) { app.Dispatch(InputEvent::Pasted(std::move(text))); }
  Window* window = nullptr;
  int refusals = 0;
};

TEST_F(FilteredBoxTest, RefusedCharactersAndPastesLeaveTheTextAsItWas) {
  Box().SetFocus();
  Key(Key::End);
  Type("5a6");
  EXPECT_EQ(Box().Text(), "1056");
  EXPECT_EQ(refusals, 1);
  Paste("7x8");
  EXPECT_EQ(Box().Text(), "1056") << "a paste is refused whole";
  EXPECT_EQ(refusals, 2);
  Paste("78");
  EXPECT_EQ(Box().Text(), "105678");
  Key(Key::Backspace);  // deleting is never refused
  EXPECT_EQ(Box().Text(), "10567");
  Key(Key::Tab, true);
  Key(Key::Tab);  // back in by Tab: the whole text selected, a paste replaces it
  Paste("42\r\n99");
  EXPECT_EQ(Box().Text(), "42") << "a single line takes the paste's first line";
  EXPECT_EQ(refusals, 2);
}

TEST_F(FormsTest, APasteIsOneEditAndElsewhereTheKeysOfItsText) {
  Window& w = ShowWindow(EditWindow());
  w["Text3"].SetFocus();
  app.Dispatch(InputEvent::Pasted("one\r\ntwo\nthree\rfour"));
  EXPECT_EQ(w["Text3"].Text(), "one\r\ntwo\r\nthree\r\nfour");
  // A control that takes no paste gets the keys: here Enter presses the default button.
  ControlTemplate ok{.name = "Ok", .kind = kButton, .caption = "OK", .width = 6, .height = 1};
  ok.defaultButton = true;
  ControlTemplate list{
      .name = "L", .kind = kListBox, .top = 2, .width = 10, .height = 3, .tabIndex = 1};
  Window& d = ShowWindow(
      WindowTemplate{.name = "D", .left = 40, .width = 30, .height = 8, .controls = {ok, list}});
  for (const char* item : {"Apple", "Cherry"}) d["L"].AddItem(item);
  int pressed = 0;
  app.On("D", "Ok", Event::Click, [&] { ++pressed; });
  d["L"].SetFocus();
  app.Dispatch(InputEvent::Pasted("c\n"));
  EXPECT_EQ(d["L"].ListIndex(), 1);
  EXPECT_EQ(pressed, 1);
}

// A click into a box that selects all on a click: typing replaces the value, as after Tab;
// a second click places the caret.
TEST_F(FormsTest, AClickCanSelectTheWholeText) {
  struct Case {
    const char* label;
    bool selectsAll;
    int clicks;
    const char* text;
  };
  const Case cases[] = {
      {"plain box: the caret at the click", false, 1, "1150"},
      {"selects all: typing replaces", true, 1, "15"},
      {"selects all, clicked again: the caret", true, 2, "1150"},
  };
  for (const Case& c : cases) {
    Window& w = ShowWindow(EditWindow());
    auto& box = static_cast<TextBox&>(w["Text2"]);
    box.SetClickSelectsAll(c.selectsAll);
    box.SetText("10");
    w["Text1"].SetFocus();
    for (int i = 0; i < c.clicks; ++i) Click(5, 4);  // between 1 and 0
    Type("15");
    EXPECT_EQ(box.Text(), c.text) << c.label;
    app.Unload("W");
  }
}

}  // namespace
}  // namespace brix::forms::testing
