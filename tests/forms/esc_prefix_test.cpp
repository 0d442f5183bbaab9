/*
 * Checks the rule that Esc followed soon by a letter or digit stands for Alt with that key. The
 * first test feeds timed events straight to an EscPrefix and compares what comes out of each Feed
 * call, where nothing means the event was held back. EscPrefixWindow then repeats the rule through
 * a whole application with a clock the test moves by hand, and checks that Esc still acts at once
 * on open lists, message boxes and windows that did not ask for the prefix.
 */
#include "forms/esc_prefix.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms_support.hpp"

namespace brix::forms {
namespace {

using std::chrono::milliseconds;

struct Step {
  InputEvent event;
  int atMs;          // arrival, from the start of the case
  // Passed to Feed with each event; when true, an Esc comes straight out and begins no pair.
  bool escAnswered;  // where the event goes, Esc means something
  std::string expected;
};

// An event as a short text: "Esc", "a", "Alt+a", "Tab", "Click", "-" for nothing.
std::string Shown(const std::optional<InputEvent>& e) {
  // An empty result means Feed kept the event, as it does with an Esc that may begin a pair.
  if (!e) return "-";
  if (e->kind == InputEvent::Kind::Mouse) return "Click";
  if (e->kind == InputEvent::Kind::Resize) return "Resize";
  if (e->key == Key::Tab) return "Tab";
  if (e->key != Key::Char) return "Key";
  std::string s = e->ch == kKeyEscape ? "Esc" : std::string(1, static_cast<char>(e->ch));
  // Ctrl goes on before Alt, so Alt would stand first if both were set.
  if (e->ctrl) s = "Ctrl+" + s;
  if (e->alt) s = "Alt+" + s;
  return s;
}

// The cast keeps a char above 127 from turning into a negative number on its way to a wider type.
InputEvent Ch(char c) { return InputEvent::Char(static_cast<std::uint8_t>(c)); }
InputEvent Esc() { return InputEvent::Char(kKeyEscape); }
// Ctrl+S arrives as control code 19 with the ctrl flag set, so Shown gives the raw byte 0x13 after
// the prefix.
InputEvent CtrlS() {
  InputEvent e = InputEvent::Char(19);
  e.ctrl = true;
  return e;
}

TEST(EscPrefix, SequencesOfKeys) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // The limit is inclusive: a gap of 1000 ms makes a pair and 1001 ms does not. It is counted from
  // the latest Esc, so with Esc at 0 and 900 a q at 1800 is 900 ms late and still becomes Alt+q.
  // In the cases where Esc is held, a key that makes no pair comes out alone, without the Esc
  // before it.
  const std::vector<Case> cases = {
      {"Esc then a letter soon is Alt+letter",
       {{Esc(), 0, false, "-"}, {Ch('q'), 300, false, "Alt+q"}}},
      {"capital letters and digits too",
       {{Esc(), 0, false, "-"},
        {Ch('V'), 10, false, "Alt+V"},
        {Esc(), 20, false, "-"},
        {Ch('3'), 30, false, "Alt+3"}}},
      {"exactly one second still counts",
       {{Esc(), 0, false, "-"}, {Ch('q'), 1000, false, "Alt+q"}}},
      {"later than a second the letter is typed",
       {{Esc(), 0, false, "-"}, {Ch('q'), 1001, false, "q"}}},
      {"only the next key: the one after is typed",
       {{Esc(), 0, false, "-"}, {Ch('a'), 10, false, "Alt+a"}, {Ch('b'), 20, false, "b"}}},
      {"a letter without an Esc before is typed", {{Ch('q'), 0, false, "q"}}},
      {"Esc Esc: the second may start a pair afresh",
       {{Esc(), 0, false, "-"}, {Esc(), 900, false, "-"}, {Ch('q'), 1800, false, "Alt+q"}}},
      {"a key that is no letter ends the pair and passes",
       {{Esc(), 0, false, "-"},
        {InputEvent::Special(Key::Tab), 10, false, "Tab"},
        {Ch('q'), 20, false, "q"}}},
      {"punctuation and space pass as they are",
       {{Esc(), 0, false, "-"},
        {Ch('['), 10, false, "["},
        {Esc(), 20, false, "-"},
        {Ch(' '), 30, false, " "}}},
      {"Ctrl keys pass", {{Esc(), 0, false, "-"}, {CtrlS(), 10, false, "Ctrl+\x13"}}},
      {"a click ends the pair",
       {{Esc(), 0, false, "-"},
        {InputEvent::Mouse(MouseAction::Click, 1, 1), 10, false, "Click"},
        {Ch('q'), 20, false, "q"}}},
      {"a resize ends the pair",
       {{Esc(), 0, false, "-"},
        {InputEvent::Resized(), 10, false, "Resize"},
        {Ch('q'), 20, false, "q"}}},
      {"where Esc is answered it passes at once, starting nothing",
       {{Esc(), 0, true, "Esc"}, {Ch('q'), 10, false, "q"}}},
      {"Alt+letter itself passes",
       {{Ch('q'), 0, false, "q"}, {InputEvent::Char('q', true), 5, false, "Alt+q"}}},
      {"Alt+Esc passes", {{InputEvent::Char(kKeyEscape, true), 0, false, "Alt+Esc"}}},
  };
  const EscPrefix::Clock::time_point start{};
  for (const Case& c : cases) {
    // A fresh object for each case, so that an Esc left waiting cannot pair with the next case's
    // first key.
    EscPrefix prefix;
    std::vector<std::string> got, expected;
    for (const Step& s : c.steps) {
      got.push_back(Shown(prefix.Feed(s.event, start + milliseconds(s.atMs), s.escAnswered)));
      expected.push_back(s.expected);
    }
    EXPECT_EQ(got, expected) << c.name;
  }
}

// A main window as Form1 is one: Esc alone does nothing there. Its clock is the test's.
class EscPrefixWindow : public testing::FormsTest {
 protected:
  // Here testing means brix::forms::testing, which is found before GoogleTest's namespace. Name
  // comes first in tab order, so letters typed without a pair end up in its text.
  void SetUp() override {
    using testing::kButton;
    using testing::kComboBox;
    using testing::kTextBox;
    // clang-format off
    const std::vector<ControlTemplate> controls = {
        {.name = "Name", .kind = kTextBox, .left = 2, .top = 1, .width = 20, .tabIndex = 0},
        {.name = "Kind", .kind = kComboBox, .left = 2, .top = 3, .width = 20, .tabIndex = 1},
        {.name = "Quit", .kind = kButton, .caption = "&Quit", .left = 30, .top = 1, .width = 10, .height = 3, .tabIndex = 2},
        {.name = "Save", .kind = kButton, .caption = "Sa&ve", .left = 30, .top = 4, .width = 10, .height = 3, .tabIndex = 3},
    };
    // clang-format on
    window = &ShowWindow(WindowTemplate{
        .name = "Main", .left = 0, .top = 0, .width = 60, .height = 20, .controls = controls});
    (*window)["Kind"].AddItem("Message");
    (*window)["Kind"].AddItem("File");
    app.UseEscAsAltPrefix("Main");
    // The application reads the time through this lambda, so After can move it on without any real
    // waiting.
    app.SetClock([this] { return now; });
    app.On("Main", "Quit", Event::Click, [this] { ++quits; });
    // MessageBox returns only when the box is closed, so saves goes up after that and not when the
    // button is pressed.
    app.On("Main", "Save", Event::Click, [this] {
      app.MessageBox("Database updated.");
      ++saves;
    });
  }
  void After(int ms) { now += std::chrono::milliseconds(ms); }
  void Esc() { app.Dispatch(InputEvent::Char(kKeyEscape)); }

  Window* window = nullptr;
  EscPrefix::Clock::time_point now{};
  int quits = 0;
  int saves = 0;
};

// 400 ms is within the limit, so q becomes Alt+Q and presses Quit. The empty text shows that the
// letter was used up by the pair.
TEST_F(EscPrefixWindow, EscThenALetterPressesItsControl) {
  Esc();
  After(400);
  Type("q");
  EXPECT_EQ(quits, 1);
  EXPECT_EQ((*window)["Name"].Text(), "") << "the letter was typed as well";
}

// 1200 ms is past the limit, so the Esc is dropped and q is plain typing.
TEST_F(EscPrefixWindow, EscThenALetterTooLateIsTyped) {
  Esc();
  After(1200);
  Type("q");
  EXPECT_EQ(quits, 0);
  EXPECT_EQ((*window)["Name"].Text(), "q");
}

TEST_F(EscPrefixWindow, EscAloneChangesNothing) {
  Type("ab");
  app.Redraw();
  // Taken by value, so the later Redraw cannot change it. Row 2 is the one that shows Name.
  const CellGrid before = display.LastFrame();
  Esc();
  app.Redraw();
  EXPECT_EQ(display.LastFrame().RowText(2), before.RowText(2));
  EXPECT_EQ((*window)["Name"].Text(), "ab");
  EXPECT_EQ(app.ActiveWindow(), window);
}

// Tab moves from Name to Kind, and F4 drops its list. An open list answers Esc, so the key must
// not be held back for a possible pair.
TEST_F(EscPrefixWindow, EscClosesAnOpenListAtOnce) {
  Key(Key::Tab);
  Key(Key::F4);
  ASSERT_TRUE((*window)["Kind"].OverlayOpen());
  Esc();
  EXPECT_FALSE((*window)["Kind"].OverlayOpen()) << "Esc waited for a letter";
  After(100);
  Type("q");  // no pair: the list's own initial-letter search, never Alt+Q
  EXPECT_EQ(quits, 0);
}

TEST_F(EscPrefixWindow, EscClosesAMessageBoxAtOnce) {
  // The box waits for keys itself; Esc closes it, and the q after it is typed in the window.
  display.Push(InputEvent::Char(kKeyEscape));
  // The Esc has to be queued before this call, since the box takes its keys from the display while
  // Alt('v') is still running.
  Alt('v');
  EXPECT_EQ(saves, 1);
  // One waited frame: the single queued Esc was enough to close the box.
  EXPECT_EQ(display.waitedFrames.size(), 1u);
  (*window)["Name"].SetFocus();
  After(100);
  Type("q");
  EXPECT_EQ(quits, 0);
  EXPECT_EQ((*window)["Name"].Text(), "q");
}

TEST_F(EscPrefixWindow, ADialogGetsEscAtOnce) {
  // A window that did not choose the prefix, in front: its control sees Esc and closes it.
  ShowWindow(WindowTemplate{
      .name = "Dialog",
      .left = 10,
      .top = 5,
      .width = 30,
      .height = 6,
      .controls = {
          {.name = "Answer", .kind = testing::kTextBox, .left = 1, .top = 1, .width = 20}}});
  // The handler unloads the window whose key is being handled. It sees Esc as 27 in keyAscii,
  // which can happen at this point only if the Esc was not held back.
  app.OnKeyPress("Dialog", "Answer", [this](int& keyAscii) {
    if (keyAscii == kKeyEscape) app.Unload("Dialog");
  });
  Esc();
  EXPECT_FALSE(app.IsLoaded("Dialog")) << "Esc waited for a letter";
  EXPECT_EQ(app.ActiveWindow(), window);
  After(100);
  Type("q");  // the Esc started nothing: q is typed in the main window
  EXPECT_EQ(quits, 0);
  EXPECT_EQ((*window)["Name"].Text(), "q");
}

}  // namespace
}  // namespace brix::forms
