#include <gtest/gtest.h>

#include "forms_support.hpp"

namespace brix::forms::testing {
namespace {

// Creation order differs from tab order; C is hidden, D disabled, F no tab stop.
WindowTemplate TabWindow() {
  auto a = MakeControl("A", ControlKind::TextBox, 0, 0, 8, 1, 2);
  auto b = MakeControl("B", ControlKind::TextBox, 0, 1, 8, 1, 0);
  auto label = MakeControl("L", ControlKind::Label, 10, 0, 8, 1, 1, "Label");
  auto c = MakeControl("C", ControlKind::TextBox, 0, 2, 8, 1, 3);
  c.visible = false;
  auto d = MakeControl("D", ControlKind::CommandButton, 0, 3, 8, 1, 4, "D");
  d.enabled = false;
  auto e = MakeControl("E", ControlKind::ListBox, 0, 4, 8, 2, 5);
  auto f = MakeControl("F", ControlKind::TextBox, 0, 6, 8, 1, 6);
  f.tabStop = false;
  return MakeWindow("W", 0, 0, 40, 12, {a, b, label, c, d, e, f});
}

std::string FocusedName(Window& w) {
  Control* focused = w.Focused();
  return focused == nullptr ? "(none)" : focused->Name();
}

struct TabCase {
  const char* label;
  std::function<void(Window&)> change;
  bool backwards;
  std::vector<std::string> visits;  // the focus after each key, starting from B
};
std::ostream& operator<<(std::ostream& out, const TabCase& c) { return out << c.label; }

class TabOrder : public FormsTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabOrder, VisitsTheControlsThatTakeTheFocus) {
  const TabCase& c = GetParam();
  Window& w = ShowWindow(TabWindow());
  if (c.change) c.change(w);
  ASSERT_EQ(FocusedName(w), "B");
  std::vector<std::string> visits;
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

TEST_F(FormsTest, NextTabStopAndNextFocusable) {
  Window& w = ShowWindow(TabWindow());
  // Tab order: B, L, A, C (hidden), D (disabled), E, F (no tab stop).
  struct Case {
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
  Key(Key::Tab, true);
  EXPECT_EQ(FocusedName(w), "E");
}

TEST_F(FormsTest, ClickFocusesAControlWithoutTabStop) {
  Window& w = ShowWindow(TabWindow());
  Click(3, 7);
  EXPECT_EQ(FocusedName(w), "F");
  Key(Key::Tab);  // on from F's place in the tab order
  EXPECT_EQ(FocusedName(w), "B");
}

TEST_F(FormsTest, ClickOnALabelOrADisabledControlKeepsTheFocus) {
  Window& w = ShowWindow(TabWindow());
  Click(12, 1);
  EXPECT_EQ(FocusedName(w), "B");
  Click(2, 4);
  EXPECT_EQ(FocusedName(w), "B");
}

TEST_F(FormsTest, HiddenControlIsNeitherDrawnNorReachable) {
  Window& w = ShowWindow(TabWindow());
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
  w["A"].SetEnabled(false);
  EXPECT_EQ(FocusedName(w), "E");
}

TEST_F(FormsTest, WindowWithoutFocusableControlsHasNoFocus) {
  auto label = MakeControl("Label1", ControlKind::Label, 1, 1, 10, 1, 0, "Wait");
  Window& w = ShowWindow(MakeWindow("Notice", 10, 10, 20, 4, {label}));
  EXPECT_EQ(w.Focused(), nullptr);
  Key(Key::Tab);
  Type("x");
  EXPECT_EQ(w.Focused(), nullptr);
}

TEST_F(FormsTest, FocusReturnsToTheControlThatLastHadIt) {
  Window& main = ShowWindow(TabWindow());
  Key(Key::Tab);
  ASSERT_EQ(FocusedName(main), "A");
  auto other = MakeControl("X", ControlKind::TextBox, 0, 0, 8, 1, 0);
  Window& second = ShowWindow(MakeWindow("Second", 45, 0, 20, 5, {other}));
  EXPECT_EQ(app.ActiveWindow(), &second);
  Type("typed");
  EXPECT_EQ(second["X"].Text(), "typed");
  EXPECT_EQ(main["A"].Text(), "");
  app.Unload("Second");
  EXPECT_EQ(app.ActiveWindow(), &main);
  Type("q");
  EXPECT_EQ(main["A"].Text(), "q");
}

TEST_F(FormsTest, AfterTheBusyNoticeGoesTheMainWindowsFirstControlHasTheFocus) {
  auto combo = MakeControl("Combo1", ControlKind::ComboBox, 2, 0, 20, 1, 0);
  auto list = MakeControl("List1", ControlKind::ListBox, 2, 1, 20, 5, 1);
  app.Register(MakeWindow("Form1", 6, 2, 60, 20, {list, combo}));
  app.Register(MakeWindow("Waiting", 21, 10, 39, 6,
                          {MakeControl("Label1", ControlKind::Label, 3, 1, 31, 1, 0, "Wait")}));
  app.On("Form1", "", Event::Load, [&] {
    app.Show("Form1");
    app.Show("Waiting");
    app.Unload("Waiting");
  });
  app.Load("Form1");
  EXPECT_EQ(FocusedName(app.Get("Form1")), "Combo1");
  EXPECT_EQ(app.ActiveWindow(), &app.Get("Form1"));
}

TEST_F(FormsTest, ClickOnAnInactiveWindowBringsItToTheFront) {
  Window& first = ShowWindow(TabWindow());
  auto other = MakeControl("X", ControlKind::TextBox, 0, 0, 8, 1, 0);
  ShowWindow(MakeWindow("Second", 45, 0, 20, 5, {other}));
  Click(3, 5);  // E in the first window
  EXPECT_EQ(app.ActiveWindow(), &first);
  EXPECT_EQ(FocusedName(first), "E");
}

TEST_F(FormsTest, SetFocusOnAControlOfAHiddenControlDoesNothing) {
  Window& w = ShowWindow(TabWindow());
  w["C"].SetFocus();
  w["D"].SetFocus();
  w["L"].SetFocus();
  EXPECT_EQ(FocusedName(w), "B");
}

}  // namespace
}  // namespace brix::forms::testing
