/*
 * Drives an Application on a scripted display through loading, showing and unloading windows,
 * running and ending the event loop, resizing and drawing the status line. Some cases feed events
 * straight into Dispatch through the fixture's helpers; those about Run queue events on the
 * display first and read Pending afterwards to see what was left unread. Handlers count calls or
 * call back into the application, and the checks look at counters, window state or the last frame.
 * A window has to be registered before a handler is bound to it or it is loaded.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "forms_support.hpp"

namespace brix::forms::testing {
namespace {

// The window's frame takes the first row and column, so a control at left 0, top 0 starts at
// screen cell (1, 1). Go fills row 1 and the list rows 2 to 4. Go gets the focus first, which is
// why a plain Enter clicks it in the tests below.
WindowTemplate ButtonWindow(std::string name = "W") {
  // clang-format off
  ControlTemplate go{.name = "Go", .kind = kButton, .caption = "&Go", .left = 0, .top = 0, .width = 10};
  ControlTemplate list{.name = "List", .kind = kListBox, .left = 0, .top = 1, .width = 10, .height = 3, .tabIndex = 1};
  // clang-format on
  return WindowTemplate{.name = std::move(name),
                        .left = 0,
                        .top = 0,
                        .width = 40,
                        .height = 10,
                        .controls = {go, list}};
}

TEST_F(FormsTest, LoadRaisesTheLoadEventOnce) {
  int loads = 0;
  app.Register(ButtonWindow());
  app.On("W", "", Event::Load, [&] { ++loads; });
  Window& w = app.Load("W");
  EXPECT_TRUE(w.Loaded());
  EXPECT_FALSE(w.Visible());
  // Loading or showing a window that is already loaded raises no second Load event; it takes an
  // Unload in between, as further down, to bring the count to 2.
  app.Load("W");
  app.Show("W");
  app.Show("W");
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(app.Get("W").Visible());
  app.Unload("W");
  EXPECT_FALSE(app.IsLoaded("W"));
  EXPECT_THROW(app.Get("W"), std::out_of_range);
  app.Show("W");  // a new load
  EXPECT_EQ(loads, 2);
}

TEST_F(FormsTest, ReloadedWindowStartsFromItsTemplate) {
  app.Register(ButtonWindow());
  app.Show("W");
  // Both changes belong to the loaded window and not to the registered template, so the next Show
  // starts again with an empty list and the first caption.
  app.Get("W")["List"].AddItem("x");
  app.Get("W")["Go"].SetText("Changed");
  app.Unload("W");
  app.Show("W");
  EXPECT_EQ(app.Get("W")["List"].ListCount(), 0);
  EXPECT_EQ(app.Get("W")["Go"].Text(), "&Go");
}

TEST_F(FormsTest, UnknownNamesThrow) {
  app.Register(ButtonWindow());
  EXPECT_THROW(app.Load("Nope"), std::out_of_range);
  EXPECT_THROW(app.Show("Nope"), std::out_of_range);
  Window& w = app.Load("W");
  EXPECT_THROW(w["Nope"], std::out_of_range);
  // Unloading a name that was never registered is accepted, unlike loading or showing one.
  EXPECT_NO_THROW(app.Unload("Nope"));
}

TEST_F(FormsTest, ShowDrawsAtOnce) {
  app.Register(ButtonWindow());
  // The handler runs before the first frame is drawn, so a single present already holds the new
  // caption. Centred in the 10 cells from column 1, the 5 letters start at 1 + (10 - 5) / 2 = 3.
  app.On("W", "", Event::Load, [&] { app.Get("W")["Go"].SetText("Ready"); });
  app.Show("W");
  EXPECT_EQ(display.presents, 1);
  EXPECT_EQ(ScreenText(3, 1, 5), "Ready");
}

TEST_F(FormsTest, EventsWithoutHandlersDoNothing) {
  ShowWindow(ButtonWindow());
  Type("\r x");
  Alt('g');
  Click(3, 1);
  DoubleClick(3, 2);
  Key(Key::F1);
  Click(70, 20);  // the desktop
  EXPECT_TRUE(app.IsLoaded("W"));
}

TEST_F(FormsTest, RunEndsWhenNoWindowIsLoaded) {
  ShowWindow(ButtonWindow());
  app.On("W", "Go", Event::Click, [&] { app.Unload("W"); });
  display.Push(InputEvent::Char('\r'));
  // This event must stay in the queue: the click unloads the last window, and Run checks for that
  // before it waits for more input.
  display.Push(InputEvent::Char('x'));
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(display.Pending(), 1u);
}

TEST_F(FormsTest, RunWithoutWindowsReturnsAtOnce) {
  // With no window loaded Run returns 0 without taking even an event that is ready.
  display.Push(InputEvent::Char('x'));
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(display.Pending(), 1u);
}

TEST_F(FormsTest, EndFromAHandlerEndsRunWithItsCode) {
  ShowWindow(ButtonWindow());
  bool after = false;
  app.On("W", "Go", Event::Click, [&] {
    // Control does not come back from End to the handler, so the assignment after it is never
    // reached and the exit code 3 goes straight to Run.
    app.End(3);
    after = true;
  });
  display.Push(InputEvent::Char('x'));
  // Alt+G is the access key marked in "&Go". The x before it does nothing on a button, and the x
  // after it is still pending when Run returns.
  display.Push(InputEvent::Char('g', true));
  display.Push(InputEvent::Char('x'));
  EXPECT_EQ(app.Run(), 3);
  EXPECT_FALSE(after);
  EXPECT_EQ(display.Pending(), 1u);
}

TEST_F(FormsTest, EndFromALoadHandlerInsideRun) {
  app.Register(ButtonWindow());
  app.Register(ButtonWindow("Second"));
  // End is called three levels deep here: Run dispatches the click, its handler shows Second, and
  // that raises Load. The code 5 still has to come out of Run.
  app.On("Second", "", Event::Load, [&] { app.End(5); });
  app.On("W", "Go", Event::Click, [&] { app.Show("Second"); });
  app.Show("W");
  display.Push(InputEvent::Char('\r'));
  EXPECT_EQ(app.Run(), 5);
}

TEST_F(FormsTest, EndOfInputEndsRun) {
  ShowWindow(ButtonWindow());
  // The script is empty while a window is still loaded, so the loop ends because the input does
  // and not because of an unload or End.
  EXPECT_EQ(app.Run(), kTerminalClosedExitCode);
  EXPECT_TRUE(app.Closed());
}

TEST_F(FormsTest, OtherExceptionsLeaveRun) {
  ShowWindow(ButtonWindow());
  app.On("W", "Go", Event::Click, [] { throw std::runtime_error("disk gone"); });
  display.Push(InputEvent::Char('\r'));
  // Run turns End into a return value but lets a handler's own exception through to its caller.
  EXPECT_THROW(app.Run(), std::runtime_error);
}

TEST_F(FormsTest, HandlerMayUnloadTheWindowOfItsOwnControl) {
  ShowWindow(ButtonWindow());
  auto& list = app.Get("W")["List"];
  list.AddItem("a");
  list.AddItem("b");
  app.On("W", "List", Event::Click, [&] { app.Unload("W"); });
  app.On("W", "List", Event::DblClick, [&] { ADD_FAILURE() << "raised on an unloaded window"; });
  // Row 3 is the list's second item. A double click raises Click first; once that handler has
  // unloaded the window, DblClick must not follow.
  DoubleClick(3, 3);
  EXPECT_FALSE(app.IsLoaded("W"));
  // A key with no window left to receive it has to be harmless as well.
  Type("x");
}

TEST_F(FormsTest, HandlerMayRebindItself) {
  ShowWindow(ButtonWindow());
  int first = 0;
  int second = 0;
  app.On("W", "Go", Event::Click, [&] {
    ++first;
    // This replaces the handler that is running at that moment. The first Enter counts in first
    // and swaps the handlers, the second Enter reaches only the new one.
    app.On("W", "Go", Event::Click, [&] { ++second; });
  });
  Type("\r\r");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(FormsTest, ResizeTakesTheNewSizeRunsTheHandlerThenRedraws) {
  ShowWindow(ButtonWindow());
  int rowsSeen = 0;
  app.OnResize([&] {
    // The handler already sees the new size, both in the row count and in the screen grid, so it
    // can lay out windows before the frame is drawn.
    rowsSeen = app.ScreenRows();
    EXPECT_EQ(app.Screen().Height(), 43);
  });
  display.Resize(80, 43);
  app.Dispatch(display.WaitEvent());
  EXPECT_EQ(rowsSeen, 43);
  EXPECT_EQ(app.ScreenRows(), 43);
  EXPECT_EQ(display.LastFrame().Height(), 43);
}

TEST_F(FormsTest, StatusLineShowsHintsAndTheFocusedControlsHelp) {
  Window& w = ShowWindow(ButtonWindow());
  app.SetStatusHints("Tab next  Alt+G go");
  app.Redraw();
  EXPECT_EQ(ScreenText(0, 24, 20), " Tab next  Alt+G go ");
  w["Go"].SetHelp("Runs it");
  w["List"].SetHelp("Pick one");
  app.Redraw();
  EXPECT_EQ(ScreenText(0, 24, 30), " Tab next  Alt+G go │ Runs it ");
  // Dispatching a key redraws by itself, so no Redraw is needed here as it is after SetHelp.
  Key(Key::Tab);
  EXPECT_EQ(ScreenText(0, 24, 31), " Tab next  Alt+G go │ Pick one ");
  EXPECT_EQ(display.CellAt(0, 24).bg, 3);
  // A help too long for the row is cut; the hints stay.
  w["List"].SetHelp(std::string(70, 'h'));
  app.Redraw();
  // The hints with their blanks and the separator take 22 cells, which leaves 80 - 22 = 58 of the
  // 70 letters.
  EXPECT_EQ(ScreenText(0, 24, 80), " Tab next  Alt+G go │ " + std::string(58, 'h'));
}

TEST_F(FormsTest, MessageOfTheMomentStandsInForTheHelpUntilTheNextKeyOrClick) {
  Window& w = ShowWindow(ButtonWindow());
  app.SetStatusHints("Tab next");
  w["Go"].SetHelp("Runs it");
  w["List"].SetHelp("Pick one");
  app.SetStatusMessage("Done it");
  app.Redraw();
  EXPECT_EQ(ScreenText(0, 24, 20), " Tab next │ Done it ");
  // The key that follows moves the focus and takes the message away.
  Key(Key::Tab);
  EXPECT_EQ(ScreenText(0, 24, 21), " Tab next │ Pick one ");
  EXPECT_EQ(app.StatusMessage(), "");
  // A handler that runs for a key may leave a new message.
  app.OnKeyPress("W", "List", [&](int& key) {
    // The old message is cleared before the key's handlers run. In the other order this one would
    // be wiped by the same key that set it.
    if (key == 'x') app.SetStatusMessage("Saw x");
  });
  Type("x");
  EXPECT_EQ(ScreenText(0, 24, 18), " Tab next │ Saw x ");
  Click(70, 24);  // the desktop: a click clears it all the same
  EXPECT_EQ(ScreenText(0, 24, 21), " Tab next │ Pick one ");
  // The mark comes from its source at every redraw.
  std::string mark = "Busy";
  app.SetStatusMark([&] { return StatusMark{mark, "really"}; });
  app.Redraw();
  EXPECT_EQ(ScreenText(60, 24, 20), "       Busy  really ");
  // An empty mark text hides the whole mark, its second part included, although the source still
  // returns "really".
  mark.clear();
  app.Redraw();
  EXPECT_EQ(ScreenText(60, 24, 20), std::string(20, ' '));
}

TEST_F(FormsTest, EmptyStatusLineLeavesTheDesktop) {
  ShowWindow(ButtonWindow());
  EXPECT_EQ(display.CellAt(0, 24).bg, 0);
  EXPECT_EQ(ScreenText(0, 24, 80), std::string(80, ' '));
}

// Input that has already arrived, as a terminal has it during a paste: the display says so
// while its queue still holds events.
class TypeAheadDisplay : public ScriptedDisplay {
 public:
  using ScriptedDisplay::ScriptedDisplay;
  // Turns false as soon as WaitEvent has handed out the last event, before that event is
  // dispatched, so the last Dispatch is the one that draws.
  bool InputPending() override { return Pending() > 0; }
};

// A frame is drawn only once the input that has arrived is used up, and then always: the last
// frame shows the last key, whatever the keys that end the run do by themselves.
TEST(TypeAhead, TheFrameAfterTheLastWaitingKeyShowsIt) {
  struct Case {
    const char* name;
    std::vector<InputEvent> last;  // after the pasted text
    std::string lastRow;           // the box's last text row, inside the window's frame
  };
  const InputEvent esc = InputEvent::Char(kKeyEscape);
  const std::vector<Case> cases = {
      {"the paste alone", {}, "END"},
      {"then an Esc that waits for a letter", {esc}, "END"},
      {"then two such Escs", {esc, esc}, "END"},
      {"then a refused control key", {InputEvent::Char(2)}, "END"},
      {"then Esc and a letter, which is Alt+letter", {esc, InputEvent::Char('z')}, "END"},
  };
  for (const Case& c : cases) {
    TypeAheadDisplay display(80, 25);
    Application app(display);
    // clang-format off
    const ControlTemplate box{.name = "Box", .kind = kTextBox, .left = 0, .top = 0, .width = 30, .height = 3, .multiLine = true};
    // clang-format on
    app.Register(WindowTemplate{
        .name = "Main", .left = 0, .top = 0, .width = 40, .height = 10, .controls = {box}});
    app.Show("Main");
    app.UseEscAsAltPrefix("Main");
    std::string pasted;
    // Fifty lines and END make 51 lines in a box of 3 rows, so the box has to scroll to keep END
    // on its last row.
    for (int line = 0; line < 50; ++line) pasted += "line " + std::to_string(line) + "\r";
    pasted += "END";
    display.PushText(pasted);
    for (const InputEvent& e : c.last) display.Push(e);
    // Taken after Show, so that the window's first frame is not counted with those of the paste.
    const int framesBefore = display.presents;
    while (display.Pending() > 0) app.Dispatch(display.WaitEvent());

    std::string expected;
    // The box stores a typed carriage return as the pair "\r\n".
    for (char ch : pasted) expected += ch == '\r' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_EQ(app.Get("Main")["Box"].Text(), expected) << c.name;
    // The box covers screen rows 1 to 3 inside the frame. END stands in columns 1 to 3 of the last
    // one and the cursor follows in column 4.
    EXPECT_EQ(CellsText(display.LastFrame(), 1, 3, 3), c.lastRow) << c.name;
    EXPECT_EQ(display.LastCursor(), (CursorPos{4, 3})) << c.name;
    EXPECT_EQ(display.presents - framesBefore, 1) << c.name << ": one frame, after the input";
  }
}

TEST_F(FormsTest, ScreenSizeIsTheDisplays) {
  ScriptedDisplay tall(80, 50);
  Application tallApp(tall);
  EXPECT_EQ(tallApp.ScreenRows(), 50);
  EXPECT_EQ(tallApp.ScreenColumns(), 80);
}

}  // namespace
}  // namespace brix::forms::testing
