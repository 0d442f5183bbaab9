#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "forms/terminal/scripted_display.hpp"
#include "journal/journal.hpp"
#include "startup/editor.hpp"
#include "test_support/temp_board.hpp"
#include "waiting/waiting_template.hpp"
#include "waiting/waiting_window.hpp"

namespace brix::testing {
namespace {

// Keeps every frame put on the screen, so that the busy notice can be seen while it stands.
class RecordingDisplay : public forms::ScriptedDisplay {
 public:
  using ScriptedDisplay::ScriptedDisplay;
  void Present(const forms::CellGrid& grid, std::optional<forms::CursorPos> cursor) override {
    ScriptedDisplay::Present(grid, cursor);
    frames.push_back(grid);
  }
  std::vector<forms::CellGrid> frames;
};

TEST(WaitingTest, NoticeStandsCentredWhileTheBoardOpensAndThenGoes) {
  struct Case {
    int rows;
    int top;
  };
  for (const Case c : {Case{25, 10}, Case{43, 20}, Case{50, 23}, Case{23, 10}}) {
    EXPECT_EQ(waiting::WaitingTop(c.rows), c.top) << c.rows;
    TempBoard board;
    RecordingDisplay display(80, c.rows);
    auto made = fileio::OwnDirectory::Make(".");
    journal::Journal journal = journal::Journal::Open(std::get<fileio::OwnDirectory>(made));
    startup::Editor editor(display, journal);
    ASSERT_EQ(editor.Start(), std::nullopt);
    ASSERT_FALSE(display.frames.empty());
    // The first frame is the notice alone, before any file is opened.
    const forms::CellGrid& first = display.frames.front();
    EXPECT_NE(first.RowText(c.top).find("Working..."), std::string::npos) << c.rows;
    EXPECT_EQ(first.RowText(c.top).find("┌"), 21u) << c.rows;
    EXPECT_NE(first.RowText(c.top + 2).find("Please wait while your request"), std::string::npos);
    EXPECT_NE(first.RowText(c.top + 3).find("is being processed."), std::string::npos);
    EXPECT_EQ(first.RowText(2).find("Brix Database Manager"), std::string::npos);
    // Shown again over the main window, at the same place.
    bool overMain = false;
    for (const forms::CellGrid& frame : display.frames) {
      overMain = overMain || (frame.RowText(2).find("Brix Database Manager") != std::string::npos &&
                              frame.RowText(c.top).find("Working...") != std::string::npos);
    }
    EXPECT_TRUE(overMain) << c.rows;
    EXPECT_FALSE(editor.App().IsLoaded(waiting::kWaiting));
    EXPECT_EQ(editor.App().Appearance(1), 7);
    editor.App().Redraw();
    EXPECT_EQ(editor.App().Screen().RowText(c.top).find("Working..."), std::string::npos);
  }
}

// The tests reach the notice's lines by handle; here the handles meet the lines' own names.
TEST(WaitingTest, HandlesNameTheTemplatesTwoLines) {
  const forms::WindowTemplate& design = waiting::WaitingTemplate();
  EXPECT_EQ(design.name, "Waiting");
  ASSERT_EQ(design.controls.size(), 2u);
  EXPECT_EQ(waiting::kFirstLine.window, "Waiting");
  EXPECT_EQ(waiting::kFirstLine.control, "Label1");
  EXPECT_EQ(design.controls[0].name, "Label1");
  EXPECT_EQ(waiting::kSecondLine.window, "Waiting");
  EXPECT_EQ(waiting::kSecondLine.control, "Label2");
  EXPECT_EQ(design.controls[1].name, "Label2");
}

}  // namespace
}  // namespace brix::testing
