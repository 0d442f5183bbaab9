// Binding a handler to something that can never raise it fails at once, where the mistake
// is made, instead of leaving a handler that never runs.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "forms_support.hpp"

namespace brix::forms::testing {
namespace {

// Holds one control of each kind that the support header names, so the table below can try events
// on any of them. Adding a kind means adding a control here and its rows there.
WindowTemplate EveryKind() {
  // clang-format off
  return WindowTemplate{.name = "W", .left = 0, .top = 0, .width = 40, .height = 12, .controls = {
      {.name = "Go", .kind = kButton, .caption = "&Go", .left = 0, .top = 0, .width = 10},
      {.name = "List", .kind = kListBox, .left = 0, .top = 1, .width = 10, .height = 3, .tabIndex = 1},
      {.name = "Combo", .kind = kComboBox, .left = 0, .top = 4, .width = 10, .tabIndex = 2},
      {.name = "Text", .kind = kTextBox, .left = 0, .top = 5, .width = 10, .tabIndex = 3},
      {.name = "Menu", .kind = kMenu, .caption = "File"},
      {.name = "Label", .kind = kLabel, .caption = "Name:", .left = 0, .top = 6, .width = 10},
      {.name = "Check", .kind = kCheckBox, .caption = "&On", .left = 0, .top = 7, .width = 10, .tabIndex = 4},
      {.name = "Option", .kind = kOptionButton, .caption = "&A", .left = 0, .top = 8, .width = 10, .tabIndex = 5},
      {.name = "View", .kind = kTextView, .left = 0, .top = 9, .width = 10, .height = 2, .tabIndex = 6}}};
  // clang-format on
}

// An empty control name stands for the window itself, which is how Load is bound.
struct Binding {
  const char* window;
  const char* control;
  Event event;
  bool accepted;
};

// The names are picked by the enumerator's number, so their order must follow Event and a new
// event needs its name here. A binding of Click to Goo in window W reads "W/Goo/Click".
std::string Describe(const Binding& b) {
  static const char* const kEvents[] = {"Load", "Click", "DblClick", "KeyPress"};
  return std::string(b.window) + "/" + b.control + "/" + kEvents[static_cast<int>(b.event)];
}

// The refused rows differ from accepted ones in a single point where possible: "go" against "Go"
// shows that names are case sensitive, and DblClick on Combo against List that the kind decides.
constexpr Binding kBindings[] = {
    {"W", "", Event::Load, true},
    {"W", "Go", Event::Click, true},
    {"W", "Go", Event::KeyPress, true},
    {"W", "List", Event::Click, true},
    {"W", "List", Event::DblClick, true},
    {"W", "List", Event::KeyPress, true},
    {"W", "Combo", Event::Click, true},
    {"W", "Combo", Event::KeyPress, true},
    {"W", "Text", Event::KeyPress, true},
    {"W", "Menu", Event::Click, true},
    {"W", "Check", Event::Click, true},
    {"W", "Check", Event::KeyPress, true},
    {"W", "Option", Event::Click, true},
    {"W", "View", Event::KeyPress, true},
    // Misspelt or missing names.
    {"X", "", Event::Load, false},
    {"X", "Go", Event::Click, false},
    {"W", "Goo", Event::Click, false},
    {"W", "go", Event::Click, false},
    // Events the kind never raises.
    {"W", "", Event::Click, false},
    {"W", "", Event::KeyPress, false},
    {"W", "Go", Event::Load, false},
    {"W", "Go", Event::DblClick, false},
    {"W", "Combo", Event::DblClick, false},
    {"W", "Text", Event::Click, false},
    {"W", "Text", Event::DblClick, false},
    {"W", "Menu", Event::KeyPress, false},
    {"W", "Label", Event::Click, false},
    {"W", "Label", Event::KeyPress, false},
    {"W", "Check", Event::DblClick, false},
    {"W", "View", Event::Click, false},
};

// KeyPress needs its own call because its handler receives the key by reference; handlers for the
// other events take no argument.
void Bind(Application& app, const Binding& b) {
  if (b.event == Event::KeyPress) {
    app.OnKeyPress(b.window, b.control, [](int&) {});
  } else {
    app.On(b.window, b.control, b.event, [] {});
  }
}

TEST_F(FormsTest, OnlyBindingsThatCanBeRaisedAreAccepted) {
  app.Register(EveryKind());
  // The window is registered but never loaded: a binding is checked against the design, so no
  // control has to exist yet. The handlers do nothing and are never raised.
  for (const Binding& b : kBindings) {
    if (b.accepted) {
      EXPECT_NO_THROW(Bind(app, b)) << Describe(b);
    } else {
      EXPECT_THROW(Bind(app, b), std::invalid_argument) << Describe(b);
    }
  }
}

TEST_F(FormsTest, KeyPressBindsOnlyThroughOnKeyPress) {
  app.Register(EveryKind());
  // The text box does raise KeyPress, so the refusal comes from the call used and not from the
  // kind of control.
  EXPECT_THROW(app.On("W", "Text", Event::KeyPress, [] {}), std::invalid_argument);
}

TEST_F(FormsTest, ABindingBeforeItsWindowIsRegisteredFails) {
  // The very same call succeeds once the window is registered, so registration has to come first.
  EXPECT_THROW(app.OnLoad("W", [] {}), std::invalid_argument);
  app.Register(EveryKind());
  EXPECT_NO_THROW(app.OnLoad("W", [] {}));
}

TEST_F(FormsTest, ARefusedBindingLeavesTheHandlerThatWasBound) {
  int clicks = 0;
  app.Register(EveryKind());
  const ControlRef go{"W", "Go"};
  app.On(go, Event::Click, [&] { ++clicks; });
  // A button never raises DblClick. The refusal must leave the Click handler bound before it in
  // place, and this one would report a failure if it were ever run.
  EXPECT_THROW(app.On(go, Event::DblClick, [] { ADD_FAILURE() << "bound"; }),
               std::invalid_argument);
  app.Show("W");
  // Puts the focus on the button explicitly, so that Enter reaches it whatever control the window
  // starts with.
  app.Get("W")["Go"].SetFocus();
  app.Dispatch(InputEvent::Char(kKeyEnter));
  EXPECT_EQ(clicks, 1);
}

TEST_F(FormsTest, HandlesReachTheirControlOnlyInTheirOwnWindow) {
  app.Register(EveryKind());
  Window& w = app.Load("W");
  const ControlRef text{"W", "Text"};
  // Comparing addresses shows that the handle and the plain name lead to the same control and not
  // to a copy.
  EXPECT_EQ(&w[text], &w["Text"]);
  // W does have a control named Text, but the handle names another window, and that alone makes it
  // fail. The parentheses keep the macro from splitting its argument at the comma inside the
  // braces.
  EXPECT_THROW(w[(ControlRef{"Other", "Text"})], std::logic_error);
  EXPECT_THROW(w[(ControlRef{"W", "Nothing"})], std::out_of_range);
}

}  // namespace
}  // namespace brix::forms::testing
