#pragma once
// Small window designs built in code, and an application on the scripted display.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/application.hpp"
#include "forms/terminal/scripted_display.hpp"
#include "forms/window_template.hpp"

namespace brix::forms::testing {

// Kinds as the rows of a test's window design name them.
inline constexpr ControlKind kLabel = ControlKind::Label;
inline constexpr ControlKind kTextBox = ControlKind::TextBox;
inline constexpr ControlKind kComboBox = ControlKind::ComboBox;
inline constexpr ControlKind kListBox = ControlKind::ListBox;
inline constexpr ControlKind kButton = ControlKind::CommandButton;
inline constexpr ControlKind kMenu = ControlKind::Menu;
inline constexpr ControlKind kCheckBox = ControlKind::CheckBox;
inline constexpr ControlKind kOptionButton = ControlKind::OptionButton;
inline constexpr ControlKind kTextView = ControlKind::TextView;

// `width` cells of row y from column x, as UTF-8.
inline std::string CellsText(const CellGrid& grid, int x, int y, int width) {
  CellGrid line(width, 1);
  for (int i = 0; i < width; ++i) line.Put(i, 0, grid.At(x + i, y));
  return line.RowText(0);
}

// An application on an 80 by 25 scripted screen.
class FormsTest : public ::testing::Test {
 protected:
  // Registers and shows a window, returns it loaded.
  Window& ShowWindow(WindowTemplate design) {
    const std::string name = design.name;
    app.Register(std::move(design));
    app.Show(name);
    return app.Get(name);
  }
  void Key(Key key, bool shift = false) { app.Dispatch(InputEvent::Special(key, shift)); }
  void Type(std::string_view text) {
    for (unsigned char ch : text) app.Dispatch(InputEvent::Char(ch));
  }
  void Alt(char letter) { app.Dispatch(InputEvent::Char(static_cast<std::uint8_t>(letter), true)); }
  void Click(int x, int y) { app.Dispatch(InputEvent::Mouse(MouseAction::Click, x, y)); }
  void DoubleClick(int x, int y) {
    app.Dispatch(InputEvent::Mouse(MouseAction::DoubleClick, x, y));
  }
  // Screen text of `width` cells at (x, y) of the last frame, as UTF-8.
  std::string ScreenText(int x, int y, int width) const {
    return CellsText(display.LastFrame(), x, y, width);
  }

  ScriptedDisplay display{80, 25};
  Application app{display};
};

}  // namespace brix::forms::testing
