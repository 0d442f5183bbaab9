/*
 * Checks which control has the focus after Tab, Shift+Tab, mouse clicks, changes to a control's
 * state and changes of the active window. The cases share one window design whose controls differ
 * in visibility, enabled state and tab stop, and they read the result by name through FocusedName.
 * Showing a window gives it an initial focus, and each case starts from there. Later cases open a
 * second window to see that each window remembers its own focus while another one is active.
 */
#include <gtest/gtest.h>

#include "forms_support.hpp"

namespace brix::forms::testing {
namespace {

// Creation order differs from tab order; C is hidden, D disabled, F no tab stop.
WindowTemplate TabWindow() {
  // clang-format off
  ControlTemplate a{.name = "A", .kind = kTextBox, .left = 0, .top = 0, .width = 8, .tabIndex = 2};
  // Left at the default tab index, B comes first in the tab order and gets the focus when the
  // window is shown, although A is created before it.
  ControlTemplate b{.name = "B", .kind = kTextBox, .left = 0, .top = 1, .width = 8};
  // The label sits between B and A in the tab order, so each Tab from B also proves that labels
  // are passed over.
  ControlTemplate label{.name = "L", .kind = kLabel, .caption = "Label", .left = 10, .top = 0, .width = 8, .tabIndex = 1};
  ControlTemplate c{.name = "C", .kind = kTextBox, .left = 0, .top = 2, .width = 8, .tabIndex = 3, .visible = false};
  ControlTemplate d{.name = "D", .kind = kButton, .caption = "D", .left = 0, .top = 3, .width = 8, .tabIndex = 4, .enabled = false};
  ControlTemplate e{.name = "E", .kind = kListBox, .left = 0, .top = 4, .width = 8, .height = 2, .tabIndex = 5};
  // F can hold the focus but Tab does not stop on it, which separates NextFocusable from
  // NextTabStop and clicks from Tab.
  ControlTemplate f{.name = "F", .kind = kTextBox, .left = 0, .top = 6, .width = 8, .tabIndex = 6, .tabStop = false};
  // clang-format on
  return WindowTemplate{.name = "W",
                        .left = 0,
                        .top = 0,
                        .width = 40,
                        .height = 12,
                        .controls = {a, b, label, c, d, e, f}};
}

// Gives a window without a focus a printable name, so a failed comparison shows "(none)" and no
// null pointer is followed.
std::string FocusedName(Window& w) {
  Control* focused = w.Focused();
  return focused == nullptr ? "(none)" : focused->Name();
}

struct TabCase {
  const char* label;
  // Applied once the window is shown. It may be empty, and then the design is used as it is.
  std::function<void(Window&)> change;
  bool backwards;
  std::vector<std::string> visits;  // the focus after each key, starting from B
};
// GoogleTest prints a parameter through this operator, so a failing case appears under its label.
std::ostream& operator<<(std::ostream& out, const TabCase& c) { return out << c.label; }

class TabOrder : public FormsTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabOrder, VisitsTheControlsThatTakeTheFocus) {
  const TabCase& c = GetParam();
  Window& w = ShowWindow(TabWindow());
  if (c.change) c.change(w);
  // Every row of visits counts from B, so a change that moved the focus would make the whole list
  // meaningless; the case stops here then.
  ASSERT_EQ(FocusedName(w), "B");
  std::vector<std::string> visits;
  // One key is sent per expected visit. With the plain design Tab goes from B past L to A, past C
  // and D to E, past F and round to B, then to A again.
  for (std::size_t i = 0; i < c.visits.size(); ++i) {
    Key(c.backwards ? Key::BackTab : Key::Tab);
    visits.push_back(FocusedName(w));
  }
  EXPECT_EQ(visits, c.visits) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TabOrder,
    ::testing::Values(TabCase{"Tab skips the label, hidden, disabled and no-stop ones and wraps",
                              nullptr,
                              false,
                              {"A", "E", "B", "A"}},
                      TabCase{"Shift+Tab goes backwards", nullptr, true, {"E", "A", "B", "E"}},
                      TabCase{"a control made visible joins",
                              [](Window& w) { w["C"].SetVisible(true); },
                              false,
                              {"A", "C", "E", "B"}},
                      TabCase{"a control enabled joins",
                              [](Window& w) { w["D"].SetEnabled(true); },
                              false,
                              {"A", "D", "E", "B"}},
                      TabCase{"a control hidden leaves",
                              [](Window& w) { w["A"].SetVisible(false); },
                              false,
                              {"E", "B"}}));

// Both searches pass over labels, hidden and disabled controls and wrap at the end. Only
// NextTabStop leaves out F: from E it wraps to B, while NextFocusable gives F.
TEST_F(FormsTest, NextTabStopAndNextFocusable) {
  Window& w = ShowWindow(TabWindow());
  // Tab order: B, L, A, C (hidden), D (disabled), E, F (no tab stop).
  struct Case {
    // The start need not be focusable itself: from the label L both searches find A, the next one
    // in tab order.
    const char* from;
    TabDirection direction;
    const char* tabStop;    // NextTabStop
    const char* focusable;  // NextFocusable, always forwards
  };
  const Case cases[] = {
      {"B", TabDirection::Forward, "A", "A"},  {"L", TabDirection::Forward, "A", "A"},
      {"E", TabDirection::Forward, "B", "F"},  {"F", TabDirection::Forward, "B", "B"},
      {"A", TabDirection::Backward, "B", "E"}, {"B", TabDirection::Backward, "E", "A"},
  };
  auto name = [](const Control* c) { return c == nullptr ? std::string("(none)") : c->Name(); };
  for (const Case& c : cases) {
    EXPECT_EQ(name(w.NextTabStop(w[c.from], c.direction)), c.tabStop) << c.from;
    EXPECT_EQ(name(w.NextFocusable(w[c.from])), c.focusable) << c.from;
  }
}

TEST_F(FormsTest, TabWithShiftHeldGoesBackwards) {
  Window& w = ShowWindow(TabWindow());
  // A Tab key with the shift flag must act like the separate BackTab key: from B it wraps
  // backwards past F to E.
  Key(Key::Tab, true);
  EXPECT_EQ(FocusedName(w), "E");
}

TEST_F(FormsTest, ClickFocusesAControlWithoutTabStop) {
  Window& w = ShowWindow(TabWindow());
  // F has top 6, and the window's frame adds one row, so it is drawn on screen row 7.
  Click(3, 7);
  EXPECT_EQ(FocusedName(w), "F");
  Key(Key::Tab);  // on from F's place in the tab order
  EXPECT_EQ(FocusedName(w), "B");
}

TEST_F(FormsTest, ClickOnALabelOrADisabledControlKeepsTheFocus) {
  Window& w = ShowWindow(TabWindow());
  // The label covers columns 11 to 18 of row 1; the click further down hits the disabled button D
  // on row 4.
  Click(12, 1);
  EXPECT_EQ(FocusedName(w), "B");
  Click(2, 4);
  EXPECT_EQ(FocusedName(w), "B");
}

TEST_F(FormsTest, HiddenControlIsNeitherDrawnNorReachable) {
  Window& w = ShowWindow(TabWindow());
  // A hidden control still takes new text. It shows up on row 3 only once the control is visible
  // and the screen is redrawn.
  w["C"].SetText("secret");
  app.Redraw();
  EXPECT_EQ(ScreenText(1, 3, 8), std::string(8, ' '));
  Click(2, 3);
  EXPECT_EQ(FocusedName(w), "B");
  w["C"].SetVisible(true);
  app.Redraw();
  EXPECT_EQ(ScreenText(1, 3, 8), "secret  ");
  Click(2, 3);
  EXPECT_EQ(FocusedName(w), "C");
}

TEST_F(FormsTest, FocusedControlDisabledHandsTheFocusOn) {
  Window& w = ShowWindow(TabWindow());
  w["A"].SetFocus();
  // The focus moves forward in tab order: after A come the hidden C and the disabled D, so E gets
  // it.
  w["A"].SetEnabled(false);
  EXPECT_EQ(FocusedName(w), "E");
}

TEST_F(FormsTest, WindowWithoutFocusableControlsHasNoFocus) {
  // clang-format off
  ControlTemplate label{.name = "Label1", .kind = kLabel, .caption = "Wait", .left = 1, .top = 1, .width = 10};
  // clang-format on
  Window& w = ShowWindow(WindowTemplate{
      .name = "Notice", .left = 10, .top = 10, .width = 20, .height = 4, .controls = {label}});
  EXPECT_EQ(w.Focused(), nullptr);
  // With no control to focus, Tab has nowhere to go and typed text no receiver; both must pass
  // without effect.
  Key(Key::Tab);
  Type("x");
  EXPECT_EQ(w.Focused(), nullptr);
}

TEST_F(FormsTest, FocusReturnsToTheControlThatLastHadIt) {
  Window& main = ShowWindow(TabWindow());
  Key(Key::Tab);
  ASSERT_EQ(FocusedName(main), "A");
  ControlTemplate other{.name = "X", .kind = kTextBox, .left = 0, .top = 0, .width = 8};
  Window& second = ShowWindow(WindowTemplate{
      .name = "Second", .left = 45, .top = 0, .width = 20, .height = 5, .controls = {other}});
  EXPECT_EQ(app.ActiveWindow(), &second);
  // The window shown last is active and takes the keys, so nothing may arrive in A, although the
  // first window still remembers A as its focus.
  Type("typed");
  EXPECT_EQ(second["X"].Text(), "typed");
  EXPECT_EQ(main["A"].Text(), "");
  app.Unload("Second");
  EXPECT_EQ(app.ActiveWindow(), &main);
  Type("q");
  EXPECT_EQ(main["A"].Text(), "q");
}

TEST_F(FormsTest, AfterTheBusyNoticeGoesTheMainWindowsFirstControlHasTheFocus) {
  // clang-format off
  ControlTemplate combo{.name = "Combo1", .kind = kComboBox, .left = 2, .top = 0, .width = 20};
  // The list is created before the combo box, but its tab index of 1 puts it second, so the focus
  // belongs to Combo1.
  ControlTemplate list{.name = "List1", .kind = kListBox, .left = 2, .top = 1, .width = 20, .height = 5, .tabIndex = 1};
  // clang-format on
  app.Register(WindowTemplate{
      .name = "Form1", .left = 6, .top = 2, .width = 60, .height = 20, .controls = {list, combo}});
  app.Register(WindowTemplate{
      .name = "Waiting",
      .left = 21,
      .top = 10,
      .width = 39,
      .height = 6,
      .controls = {ControlTemplate{
          .name = "Label1", .kind = kLabel, .caption = "Wait", .left = 3, .top = 1, .width = 31}}});
  app.On("Form1", "", Event::Load, [&] {
    // The window shows itself while its own Load event is still running. Show must treat it as
    // loaded already, or it would raise Load again without end.
    app.Show("Form1");
    app.Show("Waiting");
    app.Unload("Waiting");
  });
  // Load alone is enough here because the handler does the showing. When it returns, the notice
  // has come and gone and Form1 must be active again.
  app.Load("Form1");
  EXPECT_EQ(FocusedName(app.Get("Form1")), "Combo1");
  EXPECT_EQ(app.ActiveWindow(), &app.Get("Form1"));
}

TEST_F(FormsTest, ClickOnAnInactiveWindowBringsItToTheFront) {
  Window& first = ShowWindow(TabWindow());
  ControlTemplate other{.name = "X", .kind = kTextBox, .left = 0, .top = 0, .width = 8};
  ShowWindow(WindowTemplate{
      .name = "Second", .left = 45, .top = 0, .width = 20, .height = 5, .controls = {other}});
  // The windows do not overlap, so this cell belongs to the first one alone. The same click both
  // activates the window and focuses the control under it.
  Click(3, 5);  // E in the first window
  EXPECT_EQ(app.ActiveWindow(), &first);
  EXPECT_EQ(FocusedName(first), "E");
}

TEST_F(FormsTest, SetFocusOnAControlOfAHiddenControlDoesNothing) {
  Window& w = ShowWindow(TabWindow());
  // Hidden, disabled and label controls each refuse the focus silently: no exception, and B keeps
  // it.
  w["C"].SetFocus();
  w["D"].SetFocus();
  w["L"].SetFocus();
  EXPECT_EQ(FocusedName(w), "B");
}

}  // namespace
}  // namespace brix::forms::testing
