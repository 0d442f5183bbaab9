#include <gtest/gtest.h>

#include "forms_support.hpp"

namespace brix::forms::testing {
namespace {

// A Save button whose handler shows the message and records that it went on afterwards.
class MessageBoxTest : public FormsTest {
 protected:
  void SetUp() override {
    auto save = MakeControl("Save", ControlKind::CommandButton, 2, 1, 13, 3, 0, "Sa&ve");
    window = &ShowWindow(MakeWindow("W", 0, 0, 60, 20, {save}));
    app.On("W", "Save", Event::Click, [this] {
      app.MessageBox("Database updated.", 0, title);
      wentOn = true;
    });
  }
  // The frame the message box stood in while its loop waited.
  std::vector<std::string> WaitedRows(std::size_t index = 0) const {
    std::vector<std::string> rows;
    const CellGrid& grid = display.waitedFrames.at(index);
    for (int y = 0; y < grid.Height(); ++y) rows.push_back(grid.RowText(y));
    return rows;
  }

  Window* window = nullptr;
  std::string title;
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
  EXPECT_EQ(CellsText(shown, 27, 11, 1), " ");
  EXPECT_EQ(CellsText(shown, 51, 11, 1), " ");
  EXPECT_TRUE(wentOn);
  // Closed: the box is gone from the screen.
  EXPECT_EQ(display.FrameRows()[11].find("Database"), std::string::npos);
}

TEST_F(MessageBoxTest, TitleStandsInTheTopFrameRow) {
  title = "Note";
  display.Push(InputEvent::Char('\r'));
  Alt('v');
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
  EXPECT_EQ(display.waitedFrames.size(), 1u) << GetParam().label;
  EXPECT_FALSE(app.Closed());
}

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
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(display.waitedFrames.size(), 6u);
  EXPECT_TRUE(wentOn);
}

TEST_F(MessageBoxTest, ResizeWhileOpenKeepsItCentred) {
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
  EXPECT_EQ(app.Run(), kTerminalClosedExitCode);
  EXPECT_TRUE(wentOn);
  EXPECT_TRUE(app.Closed());
}

TEST_F(MessageBoxTest, EndFromInsideItsLoopEndsRun) {
  app.OnResize([this] { app.End(7); });
  display.Push(InputEvent::Char('v', true));
  display.Resize(80, 30);
  display.Push(InputEvent::Char('\r'));
  EXPECT_EQ(app.Run(), 7);
  EXPECT_FALSE(wentOn);
  EXPECT_EQ(display.Pending(), 1u);
}

TEST_F(MessageBoxTest, LongMessagesWrapWithinTheScreen) {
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
  EXPECT_EQ(lines, 3);
}

}  // namespace
}  // namespace brix::forms::testing
