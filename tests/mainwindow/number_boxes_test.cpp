// The number boxes take numbers and show what they hold: a character that would make the
// text no number is refused with a word on the status line, a paste as a whole; a text that
// fills its box is shown whole; a cut one carries a mark; a click selects the value. What
// reaches Save converts exactly as before.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/window.hpp"
#include "mainwindow/base_fixture.hpp"
#include "test_support/fixture_board.hpp"

namespace brix::testing {
namespace {

using namespace mainwindow;  // the window's control handles
using forms::InputEvent;
using forms::Key;

std::string RecordOf(const std::string& file, int n) {
  return file.substr(static_cast<std::size_t>(n - 1) * 131, 131);
}

class NumberBoxTest : public ::testing::Test {
 protected:
  void Open(const std::vector<records::MessageBaseRecord>& bases = fixture::Bases()) {
    fixture::Write(f.Board());
    f.WriteBases(bases);
    ASSERT_EQ(f.Start(), std::nullopt);
  }
  // Gives the box the focus as Tab would: its text selected.
  void Enter(const forms::ControlRef& box) {
    f.Form().FocusControl(f.Ctl(box), forms::FocusReason::Tab);
  }
  void Type(std::string_view text) {
    for (unsigned char c : text) f.Char(c);
  }
  void Paste(std::string text) { f.App().Dispatch(InputEvent::Pasted(std::move(text))); }
  std::string Status() { return f.Row(f.App().ScreenRows() - 1); }
  // The box's text cells on the screen (inside its frame cells), and their first column.
  int TextX(const forms::ControlRef& box) { return f.Form().InnerLeft() + f.Ctl(box).Left() + 1; }
  int Y(const forms::ControlRef& box) { return f.Form().InnerTop() + f.Ctl(box).Top(); }
  std::string Shown(const forms::ControlRef& box) {
    f.App().Redraw();
    forms::CellGrid cells(f.Ctl(box).Width() - 2, 1);
    for (int i = 0; i < cells.Width(); ++i)
      cells.Put(i, 0, f.App().Screen().At(TextX(box) + i, Y(box)));
    return cells.RowText(0);
  }

  ShowSaveFixture f;
};

TEST_F(NumberBoxTest, EachNumberBoxRefusesWhatCannotBeANumberAndSaysWhatItTakes) {
  Open();
  f.ShowItem(fixture::kAlphaItem, 0);  // a Message base: every number box is enabled
  struct Box {
    forms::ControlRef box;
    const char* caption;
  };
  const Box boxes[] = {
      {kDbRes, "dbres"}, {kMaxNo, "Max No"}, {kReadSL, "Read SL"},       {kWriteSL, "Write SL"},
      {kAge, "Age"},     {kTag, "Tag"},      {kQwkNumber, "QWK Number"}, {kCo, "Co"},
  };
  struct Typing {
    const char* before;  // typed first into the emptied box, all taken
    char typed;
    bool refused;
  };
  const Typing typings[] = {
      {"", 'x', true},     {"12", 'a', true}, {"-1.5e+", '2', false}, {"1.2", '.', true},
      {"&H1", 'F', false}, {"&H", 'G', true}, {"&O7", '8', true},     {" 1 ", '2', false},
      {"", 'e', true},     {"", '+', false},  {"1e5", '.', true},     {"7", 'd', false},
  };
  for (const Box& b : boxes) {
    for (const Typing& t : typings) {
      const std::string where = std::string(b.caption) + ": " + t.before + " then " + t.typed;
      Enter(b.box);
      f.Key(Key::Delete);
      Type(t.before);
      ASSERT_EQ(f.Ctl(b.box).Text(), t.before) << where;
      Type(std::string(1, t.typed));
      EXPECT_EQ(f.Ctl(b.box).Text(),
                t.refused ? std::string(t.before) : t.before + std::string(1, t.typed))
          << where;
      const std::string says = std::string(b.caption) + " takes a number from -32768 to 32767";
      EXPECT_EQ(Status().find(says) != std::string::npos, t.refused) << where << ": " << Status();
    }
    // A paste is refused whole, or taken whole.
    Enter(b.box);
    Type("4");
    Paste("2x");
    EXPECT_EQ(f.Ctl(b.box).Text(), "4") << b.caption;
    Paste("25");
    EXPECT_EQ(f.Ctl(b.box).Text(), "425") << b.caption;
  }
  // The other boxes take any text.
  Enter(kLongName);
  Type("x1");
  EXPECT_EQ(f.Ctl(kLongName).Text(), "x1");
}

// What is typed reaches Save as text and converts as it always did: rounded half to even,
// blanks skipped, an empty box 0, hexadecimal.
TEST_F(NumberBoxTest, TypedTextConvertsAtSaveAsBefore) {
  Open();
  struct Case {
    forms::ControlRef box;
    const char* typed;  // "" empties the box
    std::size_t offset;
    std::string bytes;
  };
  const Case cases[] = {
      {kMaxNo, "12.5", 75, {12, 0}}, {kMaxNo, "13.5", 75, {14, 0}},
      {kTag, "", 87, {0, 0}},        {kWriteSL, " 1 2 ", 79, {12, 0}},
      {kAge, "&H1F", 81, {31, 0}},   {kCo, "-2", 95, {'\xFE', '\xFF'}},
  };
  for (const Case& c : cases) {
    f.ShowItem(fixture::kFileItem, 0);
    Enter(c.box);
    Type(c.typed);
    if (*c.typed == '\0') f.Key(Key::Delete);
    EXPECT_NE(f.Save().find("Database updated."), std::string::npos) << c.typed;
    const std::string record = RecordOf(f.Board().Read("database.cfg"), fixture::kUploads);
    EXPECT_EQ(Visible(record.substr(c.offset, c.bytes.size())), Visible(c.bytes)) << c.typed;
  }
}

TEST_F(NumberBoxTest, AValueThatFillsTheBoxIsShownWholeAndACutOneIsMarked) {
  std::vector<records::MessageBaseRecord> bases = fixture::Bases();
  bases[fixture::kUploads - 1].SetNumber(records::BaseField::MaxNo, -32768);
  bases[fixture::kUploads - 1].SetNumber(records::BaseField::ReadSL, 1000);
  bases[fixture::kUploads - 1].SetText(records::BaseField::Path, "C:\\BBS\\FILES\\UPLOADS");
  bases[fixture::kLocal - 1].SetText(records::BaseField::Path, std::string(32, 'P'));
  Open(bases);
  f.ShowItem(fixture::kFileItem, 0);
  // Stored values: the 5-cell Max No and the 3-cell Read SL cut on the right; a path whose
  // 32 bytes end in blanks is no cut text.
  EXPECT_EQ(Shown(kMaxNo), "-327►");
  EXPECT_EQ(Shown(kReadSL), "10►");
  EXPECT_EQ(Shown(kPath).find("►"), std::string::npos) << Shown(kPath);
  // Typed: 150 fills the 3-cell Read SL and stays whole, the caret on its last cell.
  Enter(kReadSL);
  Type("150");
  EXPECT_EQ(Shown(kReadSL), "150");
  EXPECT_EQ(f.Display().LastCursor(), (forms::CursorPos{TextX(kReadSL) + 2, Y(kReadSL)}));
  Type("7");
  EXPECT_EQ(Shown(kReadSL), "◄7 ");
  f.Key(Key::Backspace);
  EXPECT_EQ(Shown(kReadSL), "150");
  EXPECT_NE(f.Save().find("Database updated."), std::string::npos);
  EXPECT_EQ(Visible(RecordOf(f.Board().Read("database.cfg"), fixture::kUploads).substr(77, 2)),
            Visible(std::string{static_cast<char>(150), 0}));
  // A path of 32 characters without blanks is cut, and says so.
  f.ShowItem(fixture::kLocalItem, 0);
  EXPECT_EQ(Shown(kPath), std::string(28, 'P') + "►");
}

// Read SL shows 10; a click between its digits and 15 typed stores 15, as after Tab, where it
// once stored 1150. A second click in the focused box places the caret.
TEST_F(NumberBoxTest, AClickSelectsTheNumber) {
  Open();
  f.ShowItem(fixture::kAlphaItem, 0);
  ASSERT_EQ(f.Ctl(kReadSL).Text(), "10");
  const auto click = [&] {
    f.App().Dispatch(InputEvent::Mouse(forms::MouseAction::Click, TextX(kReadSL) + 1, Y(kReadSL)));
  };
  click();
  Type("15");
  EXPECT_EQ(f.Ctl(kReadSL).Text(), "15");
  click();
  Type("0");
  EXPECT_EQ(f.Ctl(kReadSL).Text(), "105");
  EXPECT_NE(f.Save().find("Database updated."), std::string::npos);
  EXPECT_EQ(Visible(RecordOf(f.Board().Read("database.cfg"), fixture::kGeneral).substr(77, 2)),
            Visible(std::string{105, 0}));
}

}  // namespace
}  // namespace brix::testing
