#include <gtest/gtest.h>

#include "forms/text_view.hpp"
#include "forms_support.hpp"

namespace brix::forms::testing {
namespace {

// A main window with a field and an "&Open" button that opens the dialog "Dlg" modally. The
// dialog (screen columns 20 to 59, rows 5 to 12) has a text box, a check box, "&Go" (the
// default button) and "Cancel" (the cancel button); both close it and say which was pressed.
class DialogTest : public FormsTest {
 protected:
  void SetUp() override {
    // clang-format off
    ControlTemplate field{.name = "Field", .kind = kTextBox, .left = 0, .top = 0, .width = 10};
    ControlTemplate open{.name = "Open", .kind = kButton, .caption = "&Open", .left = 0, .top = 2, .width = 10, .tabIndex = 1};
    ControlTemplate what{.name = "What", .kind = kTextBox, .left = 1, .top = 1, .width = 20};
    ControlTemplate box{.name = "Box", .kind = kCheckBox, .caption = "&Box", .left = 1, .top = 2, .width = 12, .tabIndex = 1};
    ControlTemplate go{.name = "Go", .kind = kButton, .caption = "&Go", .left = 5, .top = 4, .width = 8, .tabIndex = 2, .defaultButton = true};
    ControlTemplate cancel{.name = "Cancel", .kind = kButton, .caption = "Cancel", .left = 20, .top = 4, .width = 10, .tabIndex = 3, .cancelButton = true};
    // clang-format on
    ShowWindow(
        WindowTemplate{.name = "Main", .width = 80, .height = 20, .controls = {field, open}});
    const WindowTemplate dialog{.name = "Dlg",
                                .caption = " Dlg ",
                                .left = 20,
                                .top = 5,
                                .width = 40,
                                .height = 8,
                                .controls = {what, box, go, cancel}};
    app.Register(dialog);
    app.On("Main", "Open", Event::Click, [this] {
      app.ShowModal("Dlg");
      returned = true;
    });
    app.On("Dlg", "Go", Event::Click, [this] {
      pressed.push_back("Go:" + app.Get("Dlg")["What"].Text());
      app.Unload("Dlg");
    });
    app.On("Dlg", "Cancel", Event::Click, [this] {
      pressed.push_back("Cancel");
      app.Unload("Dlg");
    });
    app.Get("Main")["Field"].SetFocus();
  }

  // Opens the dialog by Alt+O with `script` queued for it; returns once it is closed.
  void OpenWith(const std::vector<InputEvent>& script) {
    for (const InputEvent& event : script) display.Push(event);
    display.Push(InputEvent::Char(27));  // closes it should the script not
    Alt('o');
  }

  std::vector<std::string> pressed;
  bool returned = false;
};

struct CloseCase {
  const char* label;
  std::vector<InputEvent> script;
  std::vector<std::string> pressed;
};
std::ostream& operator<<(std::ostream& out, const CloseCase& c) { return out << c.label; }

class DialogClose : public DialogTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(DialogClose, ButtonsCloseItAndTheFocusComesBack) {
  const CloseCase& c = GetParam();
  OpenWith(c.script);
  EXPECT_TRUE(returned) << c.label;
  EXPECT_EQ(pressed, c.pressed) << c.label;
  EXPECT_FALSE(app.IsLoaded("Dlg")) << c.label;
  EXPECT_FALSE(app.InModal()) << c.label;
  EXPECT_EQ(app.ActiveWindow(), &app.Get("Main")) << c.label;
  // The main window's focus is where it was before the dialog: on the button that opened it.
  EXPECT_EQ(app.Get("Main").Focused(), &app.Get("Main")["Open"]) << c.label;
  EXPECT_EQ(display.Pending(), 1u) << c.label;  // the spare Esc: the script closed it
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogClose,
    ::testing::Values(
        CloseCase{"Enter in the text box presses the default button",
                  {InputEvent::Char('a'), InputEvent::Char('\r')},
                  {"Go:a"}},
        CloseCase{"Enter on the check box presses the default button",
                  {InputEvent::Special(Key::Tab), InputEvent::Char(' '), InputEvent::Char('\r')},
                  {"Go:"}},
        CloseCase{"Esc presses the cancel button", {InputEvent::Char(27)}, {"Cancel"}},
        CloseCase{"Enter on the focused Cancel presses Cancel",
                  {InputEvent::Special(Key::BackTab), InputEvent::Char('\r')},
                  {"Cancel"}},
        CloseCase{"a click on Go", {InputEvent::Mouse(MouseAction::Click, 28, 10)}, {"Go:"}},
        CloseCase{"clicks behind the dialog do nothing",
                  {InputEvent::Mouse(MouseAction::Click, 3, 1),
                   InputEvent::Mouse(MouseAction::Click, 3, 3), InputEvent::Char('\r')},
                  {"Go:"}}));

TEST_F(DialogTest, WhileOpenItStandsInFrontAndHasTheKeys) {
  bool previewed = false;
  app.OnKeyPreview("Main", [&](const InputEvent& event) {
    previewed = previewed || event.key == Key::Tab;
    return false;
  });
  app.SetStatusHints("Main hints");
  app.SetStatusHints("Dlg", "Enter Go  Esc Cancel");
  std::vector<std::string> seen;
  app.On("Dlg", "Box", Event::Click, [&] {
    seen.push_back(display.FrameRow(24));
    seen.push_back(display.FrameRow(10));
    // Focusing a control of the window behind does not bring it in front.
    app.Get("Main")["Field"].SetFocus();
    seen.push_back(app.ActiveWindow()->Name());
  });
  display.Push(InputEvent::Special(Key::Tab));
  display.Push(InputEvent::Char(' '));
  display.Push(InputEvent::Char(27));
  Alt('o');
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NE(seen[0].find("Enter Go  Esc Cancel"), std::string::npos) << seen[0];
  // Focus on the check box: Enter would press Go, and Go says so.
  EXPECT_NE(seen[1].find("►Go◄"), std::string::npos) << seen[1];
  EXPECT_EQ(seen[2], "Dlg");
  EXPECT_FALSE(previewed);
  EXPECT_NE(display.FrameRow(24).find("Main hints"), std::string::npos);
  EXPECT_EQ(app.Get("Main").Focused(), &app.Get("Main")["Field"]);
}

TEST_F(DialogTest, TheDefaultMarkFollowsWhatEnterWouldPress) {
  std::vector<std::string> rows;
  app.On("Dlg", "", Event::Load, [] {});
  app.OnKeyPreview("Dlg", [&](const InputEvent& event) {
    if (event.key == Key::F2) rows.push_back(display.FrameRow(10));
    return false;
  });
  OpenWith({InputEvent::Special(Key::F2), InputEvent::Special(Key::Tab),
            InputEvent::Special(Key::Tab), InputEvent::Special(Key::F2),
            InputEvent::Special(Key::Tab), InputEvent::Special(Key::F2)});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_NE(rows[0].find("►Go◄"), std::string::npos) << rows[0];  // the text box has the focus
  EXPECT_EQ(rows[1].find("►"), std::string::npos) << rows[1];     // Go itself has it
  EXPECT_EQ(rows[2].find("►"), std::string::npos) << rows[2];     // Cancel has it
}

TEST_F(DialogTest, WindowsWithoutDefaultOrCancelButtonIgnoreEnterAndEsc) {
  app.Get("Main")["Field"].SetFocus();
  Type("x\r");
  app.Dispatch(InputEvent::Char(27));
  EXPECT_TRUE(pressed.empty());
  EXPECT_EQ(app.Get("Main")["Field"].Text(), "x");
}

TEST_F(DialogTest, TheTerminalGoingAwayEndsTheDialog) {
  Alt('o');  // nothing queued: the input ends
  EXPECT_TRUE(returned);
  EXPECT_TRUE(app.Closed());
  EXPECT_FALSE(app.InModal());
}

// A view of 4 rows over 10 lines at screen rows 1 to 4, columns 1 to 20.
class TextViewTest : public FormsTest {
 protected:
  void SetUp() override {
    const ControlTemplate view{.name = "View", .kind = kTextView, .width = 20, .height = 4};
    window = &ShowWindow(WindowTemplate{.name = "W", .width = 30, .height = 8, .controls = {view}});
    std::string text;
    for (int i = 0; i < 10; ++i) text += "line " + std::to_string(i) + "\r\n";
    (*window)["View"].SetText(text);
    app.Redraw();
  }
  TextView& View() { return static_cast<TextView&>((*window)["View"]); }
  Window* window = nullptr;
};

TEST_F(TextViewTest, KeysAndTheWheelScrollWithinTheLines) {
  EXPECT_EQ(View().Lines().size(), 10u);
  const std::vector<std::pair<InputEvent, int>> steps = {
      {InputEvent::Special(Key::Down), 1},
      {InputEvent::Special(Key::PageDown), 4},
      {InputEvent::Special(Key::PageDown), 6},  // no further than the last page
      {InputEvent::Special(Key::Down), 6},
      {InputEvent::Special(Key::Up), 5},
      {InputEvent::Special(Key::Home), 0},
      {InputEvent::Special(Key::Up), 0},
      {InputEvent::Special(Key::End), 6},
      {InputEvent::Special(Key::PageUp), 3},
      {InputEvent::Mouse(MouseAction::WheelUp, 5, 2), 0},
      {InputEvent::Mouse(MouseAction::WheelDown, 5, 2), 3},
  };
  for (const auto& [event, top] : steps) {
    app.Dispatch(event);
    EXPECT_EQ(View().TopLine(), top);
  }
  EXPECT_EQ(ScreenText(1, 1, 20), "line 3             ↑");
  EXPECT_EQ(ScreenText(1, 4, 20), "line 6             ↓");
}

TEST_F(TextViewTest, ArrowsSayOnlyWhereMoreLies) {
  EXPECT_EQ(ScreenText(1, 1, 20), "line 0              ");
  EXPECT_EQ(ScreenText(1, 4, 20), "line 3             ↓");
  app.Dispatch(InputEvent::Special(Key::End));
  EXPECT_EQ(ScreenText(1, 1, 20), "line 6             ↑");
  EXPECT_EQ(ScreenText(1, 4, 20), "line 9              ");
  View().SetText("one\ntwo");
  app.Redraw();
  EXPECT_EQ(View().Lines(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(View().TopLine(), 0);
  EXPECT_EQ(ScreenText(1, 4, 20), std::string(20, ' '));
}

}  // namespace
}  // namespace brix::forms::testing
