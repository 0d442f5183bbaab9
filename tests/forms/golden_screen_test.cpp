#include <gtest/gtest.h>

#include "forms_support.hpp"

namespace brix::forms::testing {
namespace {

// A small sample window: frame, caption, menu bar, framed one-row boxes, a combo box, a list
// and two framed buttons, on the 80 by 25 screen.
WindowTemplate SampleWindow() {
  auto nameLabel = MakeControl("Label1", ControlKind::Label, 0, 0, 10, 1, 10, "&Name:");
  nameLabel.alignment = Alignment::Right;
  auto name = MakeControl("Text1", ControlKind::TextBox, 10, 0, 10, 1, 0, "FILENAME");
  name.borderStyle = kBorderSingle;
  auto longLabel = MakeControl("Label2", ControlKind::Label, 0, 1, 10, 1, 11, "Long:");
  auto longName = MakeControl("Text2", ControlKind::TextBox, 10, 1, 34, 1, 1,
                              "Main Message Base               ");
  longName.borderStyle = kBorderSingle;
  auto type = MakeControl("Combo1", ControlKind::ComboBox, 10, 2, 10, 1, 2);
  type.backColor = 5;
  auto list = MakeControl("List1", ControlKind::ListBox, 0, 4, 20, 5, 3);
  auto save = MakeControl("Command4", ControlKind::CommandButton, 30, 4, 13, 3, 4, "Sa&ve");
  auto quit = MakeControl("Command2", ControlKind::CommandButton, 30, 7, 13, 3, 5, "&Quit");
  auto menu = MakeControl("mnuOption", ControlKind::Menu, 0, 0, 0, 0, 0, "");
  auto help = MakeControl("mnuHelp", ControlKind::Menu, 0, 0, 0, 0, 0, "&Help");
  WindowTemplate w =
      MakeWindow("Sample", 2, 1, 50, 15,
                 {nameLabel, name, longLabel, longName, type, list, save, quit, menu, help});
  w.caption = " Sample ";
  w.hasMenuBar = true;
  return w;
}

TEST_F(FormsTest, SampleWindowScreen) {
  Window& w = ShowWindow(SampleWindow());
  w["Combo1"].AddItem("Message");
  w["Combo1"].AddItem("File");
  w["Combo1"].SetListIndex(0);
  for (const char* base : {"General", "Sysop", "Files"}) w["List1"].AddItem(base);
  w["List1"].SetListIndex(1);
  app.SetStatusHints("Tab next field");
  app.Redraw();

  const std::vector<std::string> expected = {
      "                                                                                ",
      "  ╔════════════════════ Sample ════════════════════╗                            ",
      "  ║   Help                                         ║                            ",
      "  ║     Name:│FILENAME│                            ║                            ",
      "  ║Long:     │Main Message Base               │    ║                            ",
      "  ║          Message  ↓                            ║                            ",
      "  ║                                                ║                            ",
      "  ║General                       ┌───────────┐     ║                            ",
      "  ║Sysop                         │   Save    │     ║                            ",
      "  ║Files                         └───────────┘     ║                            ",
      "  ║                              ┌───────────┐     ║                            ",
      "  ║                              │   Quit    │     ║                            ",
      "  ║                              └───────────┘     ║                            ",
      "  ║                                                ║                            ",
      "  ║                                                ║                            ",
      "  ╚════════════════════════════════════════════════╝                            ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      " Tab next field                                                                 ",
  };
  const std::vector<std::string> actual = display.FrameRows();
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t row = 0; row < expected.size(); ++row) {
    EXPECT_EQ(actual[row], expected[row]) << "row " << row;
  }

  // The caret stands in the focused box, after its frame cell.
  EXPECT_EQ(display.LastCursor(), (CursorPos{14, 3}));
  struct Probe {
    const char* what;
    int x, y;
    Color fg, bg;
    bool reverse;
  };
  const Probe probes[] = {
      {"desktop", 60, 10, 7, 0, false},          {"active frame", 2, 1, 0, 7, false},
      {"caption", 24, 1, 0, 7, false},           {"window inside", 20, 13, 0, 7, false},
      {"menu access key", 6, 2, 4, 7, false},    {"label text", 9, 3, 0, 7, false},
      {"label access key", 8, 3, 4, 7, false},   {"text box frame", 13, 3, 0, 7, false},
      {"text box text", 14, 3, 0, 7, false},     {"combo edit part", 13, 5, 0, 5, false},
      {"combo arrow", 22, 5, 0, 7, false},       {"list item", 3, 7, 0, 7, false},
      {"selected list item", 3, 8, 15, 8, true}, {"button caption", 37, 8, 0, 7, false},
      {"button access key", 39, 8, 4, 7, false}, {"status line", 1, 24, 0, 3, false},
  };
  for (const Probe& p : probes) {
    const Cell& cell = display.CellAt(p.x, p.y);
    EXPECT_EQ(cell.fg, p.fg) << p.what;
    EXPECT_EQ(cell.bg, p.bg) << p.what;
    EXPECT_EQ(cell.reverse, p.reverse) << p.what;
  }
}

}  // namespace
}  // namespace brix::forms::testing
