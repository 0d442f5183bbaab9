// Every action that would drop the window's edits asks first, naming the base and the fields
// changed: No (the default) leaves the window as it was, Yes goes on. Without edits nothing is
// asked.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mainwindow/everyday_fixture.hpp"

namespace brix::testing {
namespace {

using namespace mainwindow;  // the windows' control handles

using forms::InputEvent;
using forms::Key;

// What the window shows once the edits may go, whether after Yes or because there were none. A No
// answer ends the test before this is looked at.
enum class Effect { Quits, ShowsSysop, ShowsGeneralAgain };

// One way to lose the edits. Its place in kActions is its identity, since Case refers to it by
// index.
struct Action {
  const char* what;
  // Queues `answer` for the question, if one comes, and acts; may end the program.
  std::function<void(ShowSaveFixture&, const std::vector<InputEvent>& answer)> trigger;
  Effect effect;
};

// The keys wait in the display until something reads input, so they have to be queued before the
// step that raises the question.
void Queue(ShowSaveFixture& f, const std::vector<InputEvent>& keys) {
  for (const InputEvent& key : keys) f.Display().Push(key);
}

// Items count from 0: in the board shown here item 0 is the General base and item 1 the Sysop
// base. Moving the selection does not show a base yet; the actions below press Enter for that.
void FocusList(ShowSaveFixture& f, int item) {
  f.Ctl(kBases).SetFocus();
  f.Ctl(kBases).SetListIndex(item);
}

using Answer = std::vector<InputEvent>;

// The index of an action also picks the key that answers it, so moving or inserting an entry
// changes which key is tried with which action.
const Action kActions[] = {
    {"Alt+Q",
     [](ShowSaveFixture& f, const Answer& answer) {
       Queue(f, answer);
       f.Char('q', true);
     },
     Effect::Quits},
    {"the Quit button pressed with Space",
     [](ShowSaveFixture& f, const Answer& answer) {
       f.Ctl(kQuit).SetFocus();
       Queue(f, answer);
       f.Char(' ');
     },
     Effect::Quits},
    {"Esc, then Q within a second",
     [](ShowSaveFixture& f, const Answer& answer) {
       auto now = forms::EscPrefix::Clock::time_point{};
       f.App().SetClock([&now] { return now; });
       Queue(f, answer);
       f.Char(forms::kKeyEscape);
       // The clock is moved by hand, so the test need not sleep; 500 ms keeps Q inside the second
       // that the Esc prefix allows.
       now += std::chrono::milliseconds(500);
       f.Char('q');
     },
     Effect::Quits},
    {"Enter on another base",
     [](ShowSaveFixture& f, const Answer& answer) {
       FocusList(f, 1);
       Queue(f, answer);
       f.Char(13);
     },
     Effect::ShowsSysop},
    {"Enter on the base shown",
     [](ShowSaveFixture& f, const Answer& answer) {
       FocusList(f, 0);
       Queue(f, answer);
       f.Char(13);
     },
     Effect::ShowsGeneralAgain},
    {"a double click on another base",
     [](ShowSaveFixture& f, const Answer& answer) {
       Queue(f, answer);
       // The list's second item: inner area from (7, 4), the list at (2, 1), its frame row.
       f.App().Dispatch(InputEvent::Mouse(forms::MouseAction::DoubleClick, 10, 6));
     },
     Effect::ShowsSysop},
    {"F5",
     [](ShowSaveFixture& f, const Answer& answer) {
       Queue(f, answer);
       f.Key(Key::F5);
     },
     Effect::ShowsGeneralAgain},
    {"Enter on a Find hit",
     [](ShowSaveFixture& f, const Answer& answer) {
       // The Find dialog moves the list to the hit and closes; Enter in the list shows it.
       Queue(f, {InputEvent::Char('s'), InputEvent::Char('y'), InputEvent::Char('s'),
                 InputEvent::Char(13)});
       // Ctrl+F arrives as control code 6, F being the sixth letter, with the ctrl flag set as
       // well.
       InputEvent ctrlF = InputEvent::Char(6);
       ctrlF.ctrl = true;
       f.App().Dispatch(ctrlF);
       // The answer is queued after the Find dialog has closed; queued earlier, it would lie among
       // the keys typed into the dialog.
       Queue(f, answer);
       f.Char(13);
     },
     Effect::ShowsSysop},
};

// NoEdits leaves the fields alone and queues no answer, so a question that came up would have
// nothing to read.
enum class Reply { No, Yes, NoEdits };

struct Case {
  std::size_t action;
  Reply answer;
  // Any value will do: the test takes it modulo the number of keys for the answer.
  std::size_t variant;  // which key gives the answer
};
// GoogleTest prints a failing parameter through this operator. The texts are indexed by the value
// of Reply and must keep the order of its enumerators.
std::ostream& operator<<(std::ostream& out, const Case& c) {
  const char* answers[] = {"answered No", "answered Yes", "without edits"};
  return out << kActions[c.action].what << ", " << answers[static_cast<int>(c.answer)] << " #"
             << c.variant;
}

// N, Alt+N, Esc and Enter; the last one means No only because No is the default button.
const InputEvent kNoKeys[] = {InputEvent::Char('n'), InputEvent::Char('n', true),
                              InputEvent::Char(27), InputEvent::Char(13)};
const InputEvent kYesKeys[] = {InputEvent::Char('y'), InputEvent::Char('Y', true)};

class UnsavedChanges : public EverydayTest, public ::testing::WithParamInterface<Case> {};

// Edits two fields, triggers the action with its answer already queued, then looks at three
// things: the frames drawn while waiting, the files on disk, and the state of the window or the
// exit code.
TEST_P(UnsavedChanges, AskFirstAndNoKeepsTheWindowAsItWas) {
  const Case& c = GetParam();
  const Action& action = kActions[c.action];
  f.ShowItem(fixture::kAlphaItem, 0);  // General Chat, with a list
  const std::string boardBefore = f.Board().Read("database.cfg");
  if (c.answer != Reply::NoEdits) {
    // Networks is edited first, yet the question expected below names Read SL first, so the order
    // of editing does not decide the order of the names.
    f.Ctl(kNetworks).SetText("MY NET");
    f.Ctl(kReadSL).SetText("77");
  }
  std::optional<int> exitCode;
  // Frames recorded while the base was being shown are left out of the search for the question.
  const std::size_t framesBefore = f.Display().waitedFrames.size();
  Answer answer;
  // Action 5, the double click, takes No key 5 % 4 = 1, Alt+N, and Yes key 5 % 2 = 1, Alt+Y.
  if (c.answer == Reply::No) answer = {kNoKeys[c.variant % std::size(kNoKeys)]};
  if (c.answer == Reply::Yes) answer = {kYesKeys[c.variant % std::size(kYesKeys)]};
  // Quitting reaches the test as a ProgramEnd exception; an empty exitCode afterwards means that
  // the program went on.
  try {
    action.trigger(f, answer);
  } catch (const forms::ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  EXPECT_EQ(f.Display().Pending(), 0u) << "the answer was not asked for";
  EXPECT_FALSE(f.App().Closed());

  // The box is gone again when the trigger returns, so the question can be found only in the
  // frames kept from each wait for input.
  bool asked = false;
  for (std::size_t i = framesBefore; i < f.Display().waitedFrames.size(); ++i) {
    const forms::CellGrid& frame = f.Display().waitedFrames[i];
    if (Shows(frame, "Unsaved changes")) {
      asked = true;
      EXPECT_TRUE(Shows(frame, "Discard the changes to General Chat (Read SL, Networks)?"))
          << ::testing::PrintToString(Rows(frame));
    }
  }
  // Checks both directions: a missing question fails the edited cases, a needless one fails the
  // cases without edits.
  EXPECT_EQ(asked, c.answer != Reply::NoEdits);
  // Whatever the answer, nothing is written.
  EXPECT_EQ(f.Board().Read("database.cfg"), boardBefore);
  EXPECT_EQ(f.Board().Read("NETS/GENERAL.NET"), fixture::kGeneralList);

  if (c.answer == Reply::No) {
    EXPECT_FALSE(exitCode.has_value());
    // The index file is still there because the program runs on; the Quits case below expects it
    // to be removed.
    EXPECT_TRUE(f.Board().Exists("nettemp.dat"));
    EXPECT_EQ(f.Editor().Main().Shown()->recordNumber, fixture::kGeneral);
    EXPECT_EQ(f.Ctl(kNetworks).Text(), "MY NET");
    EXPECT_EQ(f.Ctl(kReadSL).Text(), "77");
    EXPECT_TRUE(StatusRow().ends_with("Changed ")) << StatusRow();
    return;
  }
  // Yes and NoEdits share these checks, so discarding edits must end just where having none does.
  switch (action.effect) {
    case Effect::Quits:
      EXPECT_EQ(exitCode, 0);
      EXPECT_FALSE(f.Board().Exists("nettemp.dat"));
      break;
    case Effect::ShowsSysop:
      EXPECT_FALSE(exitCode.has_value());
      EXPECT_EQ(f.Editor().Main().Shown()->recordNumber, fixture::kSysop);
      EXPECT_EQ(f.Ctl(kReadSL).Text(), "100");
      break;
    case Effect::ShowsGeneralAgain:
      EXPECT_FALSE(exitCode.has_value());
      EXPECT_EQ(f.Editor().Main().Shown()->recordNumber, fixture::kGeneral);
      // The stored values are back in place of 77 and MY NET, which shows that the base was read
      // again and not merely kept on show.
      EXPECT_EQ(f.Ctl(kReadSL).Text(), "10");
      EXPECT_EQ(f.Ctl(kNetworks).Text(), "FIDONET 1:234/5\r\nWWIVNET @1234");
      EXPECT_FALSE(StatusRow().ends_with("Changed ")) << StatusRow();
      break;
  }
}

// Eight actions with three replies each make 24 cases. Passing the action's index as the variant
// uses each No key twice and each Yes key four times over the table.
std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (std::size_t a = 0; a < std::size(kActions); ++a) {
    cases.push_back({a, Reply::No, a});
    cases.push_back({a, Reply::Yes, a});
    cases.push_back({a, Reply::NoEdits, 0});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, UnsavedChanges, ::testing::ValuesIn(AllCases()));

// No returns to the window with the focus where it was: in the box edited, and typing goes on
// there.
TEST_F(EverydayTest, NoLeavesTheFocusWhereItWas) {
  f.ShowItem(fixture::kAlphaItem, 0);
  f.Ctl(kAge).SetFocus();
  f.Key(Key::End);
  f.Char('5');
  Run(InputEvent::Char('q', true), {InputEvent::Char(27)});
  EXPECT_EQ(Focused(), kAge.control);
  f.Char('1');
  // The stored 16 has grown by the 5 typed before the question and the 1 typed after it, so the
  // caret stayed at the end too.
  EXPECT_EQ(f.Ctl(kAge).Text(), "1651");
}

}  // namespace
}  // namespace brix::testing
