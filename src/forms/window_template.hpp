#pragma once
// A window's design as data: one row per control, as it stands in the window's design table.

#include <string>
#include <vector>

#include "forms/cell_grid.hpp"
#include "forms/event.hpp"

namespace brix::forms {

enum class ControlKind {
  Label,
  TextBox,
  ComboBox,
  ListBox,
  CommandButton,
  Menu,
  CheckBox,
  OptionButton,
  TextView,  // read-only lines that scroll
};

enum class Alignment { Left, Right };

// The events a control of each kind raises, and so the only ones a handler may be bound to:
//   CommandButton  Click, KeyPress
//   ListBox        Click (the choice changed), DblClick, KeyPress
//   ComboBox       Click (the choice changed), KeyPress
//   CheckBox       Click (it was toggled), KeyPress
//   OptionButton   Click (it was chosen), KeyPress
//   TextBox        KeyPress
//   TextView       KeyPress
//   Menu           Click
//   Label          none: it hands the focus on and raises nothing
// KeyPress goes to the focused control, so only kinds that take the focus raise it. Load is
// the window's own event, never a control's.
constexpr bool KindRaises(ControlKind kind, Event event) {
  switch (kind) {
    case ControlKind::CommandButton:
      return event == Event::Click || event == Event::KeyPress;
    case ControlKind::ListBox:
      return event == Event::Click || event == Event::DblClick || event == Event::KeyPress;
    case ControlKind::ComboBox:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
      return event == Event::Click || event == Event::KeyPress;
    case ControlKind::TextBox:
    case ControlKind::TextView:
      return event == Event::KeyPress;
    case ControlKind::Menu:
      return event == Event::Click;
    case ControlKind::Label:
      break;
  }
  return false;
}

// Border styles of windows and controls: 0 none, 1 single line, 3 double line.
inline constexpr int kBorderNone = 0;
inline constexpr int kBorderSingle = 1;
inline constexpr int kBorderDouble = 3;

struct ControlTemplate {
  std::string name;
  ControlKind kind = ControlKind::Label;
  std::string caption;  // code page 437 bytes; '&' marks the access key
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 1;
  int tabIndex = 0;
  bool visible = true;
  bool enabled = true;
  bool tabStop = true;  // labels and menus never take the focus, whatever this says
  Color backColor = 7;
  Color foreColor = 0;
  int borderStyle = kBorderNone;          // text boxes: 0 or 1
  bool multiLine = false;                 // text boxes
  Alignment alignment = Alignment::Left;  // labels
  bool defaultButton = false;             // command buttons: Enter presses it
  bool cancelButton = false;              // command buttons: Esc presses it
  int group = 0;                          // option buttons: those of one group exclude each other
};

struct WindowTemplate {
  std::string name;
  std::string caption;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int borderStyle = kBorderDouble;  // 1 or 3
  bool hasMenuBar = false;
  Color backColor = 7;
  Color foreColor = 0;
  std::vector<ControlTemplate> controls;  // in creation order
};

}  // namespace brix::forms
