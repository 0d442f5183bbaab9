// A small forms program on the curses backend: one framed window with a caption, a text box,
// a combo box, a list of code page 437 glyphs and two buttons. "&Quit" ends with exit code 42;
// "&Add" appends the text box's text to the list; a double click on a list item, a click
// on a button and the screen size are reported in a label, so a test can see them.

#include <memory>
#include <string>

#include "forms/application.hpp"
#include "forms/terminal/curses_display.hpp"

namespace {

using brix::forms::Application;
using brix::forms::ControlKind;
using brix::forms::ControlTemplate;
using brix::forms::WindowTemplate;

constexpr int kQuitExitCode = 42;

ControlTemplate Make(std::string name, ControlKind kind, std::string caption, int left, int top,
                     int width, int height, int tabIndex) {
  ControlTemplate c;
  c.name = std::move(name);
  c.kind = kind;
  c.caption = std::move(caption);
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  c.tabIndex = tabIndex;
  return c;
}

WindowTemplate SampleWindow() {
  WindowTemplate w;
  w.name = "Sample";
  w.caption = "Forms Sample";
  w.left = 5;
  w.top = 2;
  w.width = 60;
  w.height = 16;
  w.borderStyle = brix::forms::kBorderDouble;
  w.backColor = 3;
  w.foreColor = 0;
  auto label = Make("NameLabel", ControlKind::Label, "&Name:", 1, 1, 8, 1, 0);
  auto text = Make("NameText", ControlKind::TextBox, "", 10, 1, 30, 1, 1);
  text.backColor = 1;
  text.foreColor = 15;
  auto comboLabel = Make("KindLabel", ControlKind::Label, "&Kind:", 1, 3, 8, 1, 2);
  auto combo = Make("KindCombo", ControlKind::ComboBox, "", 10, 3, 20, 1, 3);
  combo.backColor = 7;
  auto list = Make("Items", ControlKind::ListBox, "", 10, 5, 30, 6, 4);
  list.backColor = 7;
  list.borderStyle = brix::forms::kBorderSingle;
  auto add = Make("AddButton", ControlKind::CommandButton, "&Add", 44, 5, 10, 1, 5);
  auto quit = Make("QuitButton", ControlKind::CommandButton, "&Quit", 44, 7, 10, 1, 6);
  auto status = Make("Status", ControlKind::Label, "", 1, 12, 56, 1, 7);
  auto size = Make("Size", ControlKind::Label, "", 1, 13, 56, 1, 8);
  w.controls = {label, text, comboLabel, combo, list, add, quit, status, size};
  return w;
}

}  // namespace

int main() {
  auto display = brix::forms::terminal::OpenCursesDisplay();
  if (!display) return 2;
  Application app(*display);
  app.Register(SampleWindow());
  auto showSize = [&app] {
    app.Get("Sample")["Size"].SetText("Screen: " + std::to_string(app.ScreenColumns()) + " x " +
                                      std::to_string(app.ScreenRows()));
  };
  app.On("Sample", "", brix::forms::Event::Load, [&app, showSize] {
    auto& w = app.Get("Sample");
    w["NameText"].SetText("Esc:\x1B[2J here");
    for (const char* kind : {"Local", "Echo\x01", "Net\x82"}) w["KindCombo"].AddItem(kind);
    w["KindCombo"].SetListIndex(0);
    w["Items"].AddItem("Smile \x01");
    w["Items"].AddItem("Caf\x82");
    w["Items"].AddItem("Bar \xB3 and block \xDB");
    showSize();
  });
  app.On("Sample", "AddButton", brix::forms::Event::Click, [&app] {
    auto& w = app.Get("Sample");
    w["Items"].AddItem(w["NameText"].Text());
    w["Status"].SetText("Added: " + w["NameText"].Text());
  });
  app.On("Sample", "QuitButton", brix::forms::Event::Click, [&app] { app.End(kQuitExitCode); });
  app.On("Sample", "Items", brix::forms::Event::DblClick, [&app] {
    auto& w = app.Get("Sample");
    w["Status"].SetText("Double: " + w["Items"].Text());
  });
  app.OnResize(showSize);
  app.Show("Sample");
  return app.Run();
}
