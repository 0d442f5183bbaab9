/*
 * Runs message boxes from inside a button's click handler and checks their picture, their answers
 * and how they end. Alt('v') presses Save, whose handler calls MessageBox; that call runs its own
 * input loop and holds the handler up until the box closes. The tests therefore queue the box's
 * input on the scripted display first and look at the results afterwards. The display keeps one
 * frame for each wait, so the number of waited frames tells how many events the box took, and an
 * empty queue acts as a closed terminal.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "forms/style.hpp"
#include "forms_support.hpp"

namespace brix::forms::testing {
namespace {

// A Save button whose handler shows the message and records that it went on afterwards.
class MessageBoxTest : public FormsTest {
 protected:
  // The & in the caption makes v the access key that Alt('v') presses.
  void SetUp() override {
    // clang-format off
    ControlTemplate save{.name = "Save", .kind = kButton, .caption = "Sa&ve", .left = 2, .top = 1, .width = 13, .height = 3};
    // clang-format on
    window = &ShowWindow(WindowTemplate{
        .name = "W", .left = 0, .top = 0, .width = 60, .height = 20, .controls = {save}});
    // title is read when the click comes, so a test may still set it after SetUp.
    app.On("W", "Save", Event::Click, [this] {
      app.MessageBox("Database updated.", MessageBoxButtons::Ok, title);
      wentOn = true;
    });
  }
  // The frame the message box stood in while its loop waited.
  std::vector<std::string> WaitedRows(std::size_t index = 0) const {
    std::vector<std::string> rows;
    // at() throws if the box did not wait that often, so the test fails instead of reading past
    // the frames.
    const CellGrid& grid = display.waitedFrames.at(index);
    for (int y = 0; y < grid.Height(); ++y) rows.push_back(grid.RowText(y));
    return rows;
  }

  Window* window = nullptr;
  std::string title;
  // Turns true only once MessageBox has returned to the handler.
  bool wentOn = false;
};

TEST_F(MessageBoxTest, CentredWithAnEmptyTitleAndOk) {
  display.Push(InputEvent::Char('\r'));
  Alt('v');
  ASSERT_EQ(display.waitedFrames.size(), 1u);
  const CellGrid& shown = display.waitedFrames[0];
  // 17 characters, 2 blanks each side, the frame: 23 wide, 6 high, at (28, 9).
  const std::vector<std::string> expected = {
      "╔═════════════════════╗", "║                     ║", "║  Database updated.  ║",
      "║                     ║", "║       [ OK ]        ║", "╚═════════════════════╝",
  };
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(CellsText(shown, 28, 9 + row, 23), expected[static_cast<std::size_t>(row)]) << row;
  }
  // The box spans columns 28..50, so 27 and 51 are the cells just outside it.
  EXPECT_EQ(CellsText(shown, 27, 11, 1), " ");
  EXPECT_EQ(CellsText(shown, 51, 11, 1), " ");
  EXPECT_TRUE(wentOn);
  // Closed: the box is gone from the screen.
  EXPECT_EQ(display.FrameRows()[11].find("Database"), std::string::npos);
}

TEST_F(MessageBoxTest, OkAnswersOkAndIgnoresLetters) {
  std::optional<MessageBoxResult> answer;
  // Replaces the handler from SetUp. If both ran, a second box would wait too and there would be
  // more than 4 frames.
  app.On("W", "Save", Event::Click, [&] { answer = app.MessageBox("Database updated."); });
  display.Push(InputEvent::Char('y'));
  display.Push(InputEvent::Char('n', true));
  display.Push(InputEvent::Char('o'));
  display.Push(InputEvent::Char(kKeyEnter));
  Alt('v');
  EXPECT_EQ(answer, MessageBoxResult::Ok);
  EXPECT_EQ(display.waitedFrames.size(), 4u);
}

TEST_F(MessageBoxTest, TitleStandsInTheTopFrameRow) {
  title = "Note";
  display.Push(InputEvent::Char('\r'));
  Alt('v');
  // The 21 cells between the corners less 4 for the title leave 17: 8 before it and 9 after.
  EXPECT_EQ(CellsText(display.waitedFrames[0], 28, 9, 23), "╔════════Note═════════╗");
}

struct CloseCase {
  const char* label;
  InputEvent event;
};
std::ostream& operator<<(std::ostream& out, const CloseCase& c) { return out << c.label; }

class MessageBoxClosing : public MessageBoxTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(MessageBoxClosing, ClosesAndTheCallerGoesOn) {
  display.Push(GetParam().event);
  Alt('v');
  EXPECT_TRUE(wentOn) << GetParam().label;
  // A single wait means that the first event closed the box. The application stays open, after Esc
  // as well.
  EXPECT_EQ(display.waitedFrames.size(), 1u) << GetParam().label;
  EXPECT_FALSE(app.Closed());
}

// OK is drawn over columns 36..41 of row 13, which puts its O at 38 and its K at 39.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxClosing,
    ::testing::Values(CloseCase{"Enter", InputEvent::Char('\r')},
                      CloseCase{"Space", InputEvent::Char(' ')},
                      CloseCase{"Esc", InputEvent::Char(27)},
                      CloseCase{"a click on OK", InputEvent::Mouse(MouseAction::Click, 38, 13)},
                      CloseCase{"a click on the K of OK",
                                InputEvent::Mouse(MouseAction::Click, 39, 13)}));

TEST_F(MessageBoxTest, OtherInputLeavesItOpen) {
  display.Push(InputEvent::Char('x'));
  display.Push(InputEvent::Special(Key::Tab));
  display.Push(InputEvent::Mouse(MouseAction::Click, 5, 3));  // the Save button beneath
  display.Push(InputEvent::Mouse(MouseAction::Click, 30, 11));
  display.Push(InputEvent::Mouse(MouseAction::Click, 42, 13));  // just right of OK
  display.Push(InputEvent::Char('\r'));
  int clicks = 0;
  app.On("W", "Save", Event::Click, [&] {
    ++clicks;
    app.MessageBox("Database updated.");
    wentOn = true;
  });
  Alt('v');
  // The queued click at (5, 3) lies on Save; a count of 1 shows that the open box keeps input from
  // the window beneath.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(display.waitedFrames.size(), 6u);
  EXPECT_TRUE(wentOn);
}

TEST_F(MessageBoxTest, ResizeWhileOpenKeepsItCentred) {
  // The resize is met inside the box's loop, ahead of Enter: frame 0 is drawn before it is handled
  // and frame 1 after.
  display.Resize(80, 43);
  display.Push(InputEvent::Char('\r'));
  Alt('v');
  ASSERT_EQ(display.waitedFrames.size(), 2u);
  const CellGrid& after = display.waitedFrames[1];
  EXPECT_EQ(after.Height(), 43);
  EXPECT_EQ(after.At(28, 18).ch, 0xC9);  // (43 - 6) / 2
}

TEST_F(MessageBoxTest, TerminalClosingInsideItEndsRun) {
  // The scripted queue is empty: the box's wait reports the end of input.
  display.Push(InputEvent::Char('v', true));
  // Run() itself takes Alt+V from the queue. The box then returns to the handler, which finishes
  // before Run() ends.
  EXPECT_EQ(app.Run(), kTerminalClosedExitCode);
  EXPECT_TRUE(wentOn);
  EXPECT_TRUE(app.Closed());
}

TEST_F(MessageBoxTest, EndFromInsideItsLoopEndsRun) {
  // Called from within the box's loop, when it meets the resize queued below.
  app.OnResize([this] { app.End(7); });
  display.Push(InputEvent::Char('v', true));
  display.Resize(80, 30);
  display.Push(InputEvent::Char('\r'));
  EXPECT_EQ(app.Run(), 7);
  // End does not let MessageBox return: the line after the call is not reached and the queued
  // Enter stays unread. A closed terminal, by contrast, lets the handler finish.
  EXPECT_FALSE(wentOn);
  EXPECT_EQ(display.Pending(), 1u);
}

TEST_F(MessageBoxTest, LongMessagesWrapWithinTheScreen) {
  // The first line has 30 + 1 + 60 = 91 characters, too many for one screen row, so it must break
  // at its blank.
  app.On("W", "Save", Event::Click, [this] {
    app.MessageBox(std::string(30, 'a') + " " + std::string(60, 'b') + "\r\nlast");
  });
  display.Push(InputEvent::Char('\r'));
  Alt('v');
  const auto rows = WaitedRows();
  int lines = 0;
  for (const auto& row : rows) {
    if (row.find("aaaa") != std::string::npos) ++lines;
    if (row.find("bbbb") != std::string::npos) ++lines;
    if (row.find("last") != std::string::npos) ++lines;
  }
  // A word of b's split over two rows would count twice, and a lost line not at all.
  EXPECT_EQ(lines, 3);
}

// A Yes/No question asked from the Save button; the answer is kept.
class YesNoBoxTest : public FormsTest {
 protected:
  void SetUp() override {
    // clang-format off
    ControlTemplate save{.name = "Save", .kind = kButton, .caption = "Sa&ve", .left = 2, .top = 1, .width = 13, .height = 3};
    // clang-format on
    ShowWindow(WindowTemplate{
        .name = "W", .left = 0, .top = 0, .width = 60, .height = 20, .controls = {save}});
    app.On("W", "Save", Event::Click,
           [this] { answer = app.MessageBox("Save changes?", MessageBoxButtons::YesNo); });
  }
  // Presses Save, runs the queued input through the box, returns the answer.
  std::optional<MessageBoxResult> Ask() {
    // Comes back after the handler has finished, so answer already holds the result.
    Alt('v');
    return answer;
  }
  std::optional<MessageBoxResult> answer;
};

// "Save changes?" is 13 characters, the buttons 16: 22 wide, 6 high, at (29, 9).
constexpr int kBoxLeft = 29;
// The three-button box is also 6 high, so its tests share this row and kButtonRow.
constexpr int kBoxTop = 9;
// The frame and two blanks come before the first button: 29 + 3 = 32.
constexpr int kYesLeft = kBoxLeft + 3;  // "[ Yes ]", 7 cells
constexpr int kNoLeft = kYesLeft + 10;  // "[ No ]", 6 cells, after 3 blanks
constexpr int kButtonRow = kBoxTop + 4;

TEST_F(YesNoBoxTest, PictureWithNoFocused) {
  display.Push(InputEvent::Char(kKeyEnter));
  ASSERT_EQ(Ask(), MessageBoxResult::No);
  ASSERT_EQ(display.waitedFrames.size(), 1u);
  const CellGrid& shown = display.waitedFrames[0];
  const std::vector<std::string> expected = {
      "╔════════════════════╗", "║                    ║", "║   Save changes?    ║",
      "║                    ║", "║  [ Yes ]   [ No ]  ║", "╚════════════════════╝",
  };
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(CellsText(shown, kBoxLeft, kBoxTop + row, 22),
              expected[static_cast<std::size_t>(row)])
        << row;
  }
  // No has the focus: drawn selected, its letter marked; Yes plain, its letter marked.
  const Cell selected = SelectedStyle(true);
  for (int x = kNoLeft; x < kNoLeft + 6; ++x) {
    EXPECT_EQ(shown.At(x, kButtonRow).bg, selected.bg) << x;
    EXPECT_TRUE(shown.At(x, kButtonRow).reverse) << x;
  }
  // Cell 2 of a button is its first letter, after the bracket and a blank.
  EXPECT_EQ(shown.At(kNoLeft + 2, kButtonRow).fg, AccessKeyStyle(selected).fg);
  for (int x = kYesLeft; x < kYesLeft + 7; ++x) {
    EXPECT_EQ(shown.At(x, kButtonRow).bg, 7) << x;
    EXPECT_FALSE(shown.At(x, kButtonRow).reverse) << x;
  }
  const Cell plain{' ', 0, 7};
  EXPECT_EQ(shown.At(kYesLeft + 2, kButtonRow).fg, AccessKeyStyle(plain).fg);
  // Without this, the check above would prove nothing if access letters were drawn in the plain
  // colour.
  EXPECT_NE(AccessKeyStyle(plain).fg, plain.fg);
}

TEST_F(YesNoBoxTest, TabMovesTheFocusToYes) {
  display.PushKey(Key::Tab);
  display.Push(InputEvent::Char(kKeyEscape));
  Ask();
  ASSERT_EQ(display.waitedFrames.size(), 2u);
  // Frame 0 was drawn before Tab was read, so frame 1 is the first to show its effect. Esc serves
  // only to close the box.
  const CellGrid& after = display.waitedFrames[1];
  EXPECT_TRUE(after.At(kYesLeft, kButtonRow).reverse);
  EXPECT_FALSE(after.At(kNoLeft, kButtonRow).reverse);
}

// The last event must close the box, and none before it.
struct AnswerCase {
  const char* label;
  std::vector<InputEvent> input;
  MessageBoxResult expected;
};
std::ostream& operator<<(std::ostream& out, const AnswerCase& c) { return out << c.label; }

class YesNoAnswers : public YesNoBoxTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(YesNoAnswers, InputGivesTheAnswer) {
  const AnswerCase& c = GetParam();
  for (const InputEvent& event : c.input) display.Push(event);
  EXPECT_EQ(Ask(), c.expected) << c.label;
  EXPECT_EQ(display.Pending(), 0u) << c.label << ": the box closed before its input ended";
  // The end of input also answers No. Without this check, a box still open when its input ran out
  // would pass for one that was answered No.
  EXPECT_FALSE(app.Closed()) << c.label;
}

InputEvent Press(Key key, bool shift = false) { return InputEvent::Special(key, shift); }
InputEvent Char(char ch, bool alt = false) {
  return InputEvent::Char(static_cast<std::uint8_t>(ch), alt);
}
InputEvent ClickAt(int x, int y) { return InputEvent::Mouse(MouseAction::Click, x, y); }

// No has the focus at first, and with two buttons Tab, Shift+Tab, Left and Up each move it to Yes.
// Esc answers No wherever the focus is. Letters work with or without Alt, but Alt+Enter does not
// count as Enter. Yes covers columns 32..38 and No 42..47, so clicks at 39, 41 and 48 miss; the y
// that follows shows the box was still open.
INSTANTIATE_TEST_SUITE_P(
    Cases, YesNoAnswers,
    ::testing::Values(
        AnswerCase{"Enter presses No, the default", {Char(kKeyEnter)}, MessageBoxResult::No},
        AnswerCase{"Space presses the focused No", {Char(' ')}, MessageBoxResult::No},
        AnswerCase{"Esc answers No", {Char(kKeyEscape)}, MessageBoxResult::No},
        AnswerCase{"Tab, Enter", {Press(Key::Tab), Char(kKeyEnter)}, MessageBoxResult::Yes},
        AnswerCase{"Tab twice wraps back to No",
                   {Press(Key::Tab), Press(Key::Tab), Char(kKeyEnter)},
                   MessageBoxResult::No},
        AnswerCase{
            "Shift+Tab, Enter", {Press(Key::BackTab), Char(kKeyEnter)}, MessageBoxResult::Yes},
        AnswerCase{"Left, Space", {Press(Key::Left), Char(' ')}, MessageBoxResult::Yes},
        AnswerCase{"Left, Right, Enter",
                   {Press(Key::Left), Press(Key::Right), Char(kKeyEnter)},
                   MessageBoxResult::No},
        AnswerCase{"Up, Enter", {Press(Key::Up), Char(kKeyEnter)}, MessageBoxResult::Yes},
        AnswerCase{"Esc after moving to Yes still answers No",
                   {Press(Key::Tab), Char(kKeyEscape)},
                   MessageBoxResult::No},
        AnswerCase{"y", {Char('y')}, MessageBoxResult::Yes},
        AnswerCase{"Y", {Char('Y')}, MessageBoxResult::Yes},
        AnswerCase{"Alt+Y", {Char('y', true)}, MessageBoxResult::Yes},
        AnswerCase{"n after moving to Yes", {Press(Key::Tab), Char('n')}, MessageBoxResult::No},
        AnswerCase{"Alt+N", {Char('N', true)}, MessageBoxResult::No},
        AnswerCase{"other letters, F keys and Alt+Enter leave it open",
                   {Char('x'), Char('o'), Press(Key::F1), Char(kKeyEnter, true), Char('y')},
                   MessageBoxResult::Yes},
        AnswerCase{"a click on Yes", {ClickAt(kYesLeft, kButtonRow)}, MessageBoxResult::Yes},
        AnswerCase{"a click on the last cell of Yes",
                   {ClickAt(kYesLeft + 6, kButtonRow)},
                   MessageBoxResult::Yes},
        AnswerCase{"a click on No", {ClickAt(kNoLeft + 5, kButtonRow)}, MessageBoxResult::No},
        AnswerCase{"clicks between, beside and above the buttons leave it open",
                   {ClickAt(kYesLeft + 7, kButtonRow), ClickAt(kNoLeft - 1, kButtonRow),
                    ClickAt(kNoLeft + 6, kButtonRow), ClickAt(kYesLeft, kButtonRow - 1),
                    ClickAt(5, 3), Char('y')},
                   MessageBoxResult::Yes}));

TEST_F(YesNoBoxTest, TerminalGoneMeansNo) {
  // The scripted queue is empty: the box's wait reports the end of input.
  EXPECT_EQ(Ask(), MessageBoxResult::No);
  EXPECT_TRUE(app.Closed());
  // Asked again with the terminal gone, it answers at once without waiting.
  EXPECT_EQ(app.MessageBox("Again?", MessageBoxButtons::YesNo), MessageBoxResult::No);
  EXPECT_EQ(display.waitedFrames.size(), 1u);
}

// The caller's own three buttons, the first the default and the last the cancel button, none
// of them the box's last-button or second-button convention of Yes/No.
class ThreeButtonBoxTest : public FormsTest {
 protected:
  void SetUp() override {
    // clang-format off
    ControlTemplate save{.name = "Save", .kind = kButton, .caption = "Sa&ve", .left = 2, .top = 1, .width = 13, .height = 3};
    // clang-format on
    ShowWindow(WindowTemplate{
        .name = "W", .left = 0, .top = 0, .width = 60, .height = 20, .controls = {save}});
    app.On("W", "Save", Event::Click, [this] {
      // The blanks around the title belong to the text passed in; the box adds none, as the title
      // Note shows.
      answer = app.MessageBox("Base changed on disk.", kChoices, " Changed on disk ");
    });
  }
  std::optional<std::size_t> Ask() {
    Alt('v');
    return answer;
  }
  // The labels, then the index of the default button and that of the cancel button. Cancel has no
  // & and so no letter of its own.
  const MessageBoxChoices kChoices{{"&Merge", "&Overwrite", "Cancel"}, 0, 2};
  // The index of the pressed button. Empty until a box has answered, which keeps "no answer" apart
  // from button 0.
  std::optional<std::size_t> answer;
};

// 21 characters of message; the buttons 9 + 13 + 10 cells and two gaps of 3: 44 wide, 6 high,
// at (18, 9); Merge from column 21, Overwrite from 33, Cancel from 49.
constexpr int kMergeLeft = 21;
// 21 + 9 + 3 = 33, and 33 + 13 + 3 = 49 for Cancel, which ends at column 58.
constexpr int kOverwriteLeft = 33;
constexpr int kCancelLeft = 49;

TEST_F(ThreeButtonBoxTest, PictureWithTheDefaultFocused) {
  display.Push(InputEvent::Char(kKeyEnter));
  ASSERT_EQ(Ask(), 0u);
  ASSERT_EQ(display.waitedFrames.size(), 1u);
  const CellGrid& shown = display.waitedFrames[0];
  // Of the 42 inner cells the title leaves 25, split 12 and 13, and the message 21, split 10 and
  // 11: the odd cell goes to the right.
  const std::vector<std::string> expected = {
      "╔════════════ Changed on disk ═════════════╗",
      "║                                          ║",
      "║          Base changed on disk.           ║",
      "║                                          ║",
      "║  [ Merge ]   [ Overwrite ]   [ Cancel ]  ║",
      "╚══════════════════════════════════════════╝",
  };
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(CellsText(shown, 18, kBoxTop + row, 44), expected[static_cast<std::size_t>(row)])
        << row;
  }
  const Cell selected = SelectedStyle(true);
  const Cell plain{' ', 0, 7};
  for (int x = kMergeLeft; x < kMergeLeft + 9; ++x) EXPECT_TRUE(shown.At(x, kButtonRow).reverse);
  // Runs across Cancel and the gap before it too, so the highlight must end with Merge.
  for (int x = kOverwriteLeft; x < kCancelLeft + 10; ++x) {
    EXPECT_FALSE(shown.At(x, kButtonRow).reverse) << x;
  }
  EXPECT_EQ(shown.At(kMergeLeft + 2, kButtonRow).fg, AccessKeyStyle(selected).fg);
  EXPECT_EQ(shown.At(kOverwriteLeft + 2, kButtonRow).fg, AccessKeyStyle(plain).fg);
  // Cancel marks no letter.
  for (int x = kCancelLeft + 2; x < kCancelLeft + 8; ++x) {
    EXPECT_EQ(shown.At(x, kButtonRow).fg, plain.fg) << x;
  }
}

struct ChoiceCase {
  const char* label;
  std::vector<InputEvent> input;
  std::size_t expected;
};
std::ostream& operator<<(std::ostream& out, const ChoiceCase& c) { return out << c.label; }

class ThreeButtonAnswers : public ThreeButtonBoxTest,
                           public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ThreeButtonAnswers, InputPressesTheButton) {
  const ChoiceCase& c = GetParam();
  for (const InputEvent& event : c.input) display.Push(event);
  EXPECT_EQ(Ask(), c.expected) << c.label;
  EXPECT_EQ(display.Pending(), 0u) << c.label << ": the box closed before its input ended";
  // Input that runs out answers 2 as well, so this check tells that end from a real press of
  // Cancel.
  EXPECT_FALSE(app.Closed()) << c.label;
}

// The focus starts at 0 and goes round both ways: three Tabs come back to 0, and Shift+Tab goes to
// 2. Letters come from the & marks in the labels, so c, y and n do nothing here. The gap clicks
// fall on columns 30, 32, 48 and 59, each one cell off a button, and the last click, on Merge,
// closes the box.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThreeButtonAnswers,
    ::testing::Values(
        ChoiceCase{"Enter presses the default", {Char(kKeyEnter)}, 0},
        ChoiceCase{"Space presses the default", {Char(' ')}, 0},
        ChoiceCase{"Esc presses the cancel button", {Char(kKeyEscape)}, 2},
        ChoiceCase{
            "Esc after moving the focus still cancels", {Press(Key::Tab), Char(kKeyEscape)}, 2},
        ChoiceCase{"Tab, Enter", {Press(Key::Tab), Char(kKeyEnter)}, 1},
        ChoiceCase{"Tab twice, Enter", {Press(Key::Tab), Press(Key::Tab), Char(kKeyEnter)}, 2},
        ChoiceCase{"Tab three times wraps to the first",
                   {Press(Key::Tab), Press(Key::Tab), Press(Key::Tab), Char(kKeyEnter)},
                   0},
        ChoiceCase{"Shift+Tab from the first wraps to the last",
                   {Press(Key::BackTab), Char(kKeyEnter)},
                   2},
        ChoiceCase{"Right, Right, Left, Space",
                   {Press(Key::Right), Press(Key::Right), Press(Key::Left), Char(' ')},
                   1},
        ChoiceCase{"m", {Char('m')}, 0},
        ChoiceCase{"O after moving to Cancel", {Press(Key::BackTab), Char('O')}, 1},
        ChoiceCase{"Alt+M", {Char('m', true)}, 0}, ChoiceCase{"Alt+O", {Char('o', true)}, 1},
        ChoiceCase{
            "c, Alt+C, y and n press nothing",
            {Char('c'), Char('c', true), Char('y'), Char('n'), Char(kKeyEnter, true), Char('o')},
            1},
        ChoiceCase{"a click on the last cell of Cancel", {ClickAt(kCancelLeft + 9, kButtonRow)}, 2},
        ChoiceCase{"a click on Overwrite", {ClickAt(kOverwriteLeft, kButtonRow)}, 1},
        ChoiceCase{"clicks in the gaps leave it open",
                   {ClickAt(kMergeLeft + 9, kButtonRow), ClickAt(kOverwriteLeft - 1, kButtonRow),
                    ClickAt(kCancelLeft - 1, kButtonRow), ClickAt(kCancelLeft + 10, kButtonRow),
                    ClickAt(kMergeLeft, kButtonRow)},
                   0}));

TEST_F(ThreeButtonBoxTest, TerminalGoneMeansTheCancelButton) {
  // Nothing is queued, so the box's first wait meets the end of input and the cancel index becomes
  // the answer.
  EXPECT_EQ(Ask(), 2u);
  EXPECT_TRUE(app.Closed());
  EXPECT_EQ(app.MessageBox("Again?", kChoices), 2u);
}

TEST(MessageBoxChoicesTest, AnIndexPastTheButtonsIsRefused) {
  // Valid indices run from 0 to the count less one, so an empty list has none and even 0 is
  // refused. With two buttons, 2 is refused both as the default and as the cancel index.
  EXPECT_THROW(MessageBoxView("x", "", MessageBoxChoices{{}, 0, 0}), std::invalid_argument);
  EXPECT_THROW(MessageBoxView("x", "", MessageBoxChoices{{"A", "B"}, 2, 0}), std::invalid_argument);
  EXPECT_THROW(MessageBoxView("x", "", MessageBoxChoices{{"A", "B"}, 0, 2}), std::invalid_argument);
}

}  // namespace
}  // namespace brix::forms::testing
