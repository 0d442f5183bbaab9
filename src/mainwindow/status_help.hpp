#pragma once

#include <span>

#include "forms/control_ref.hpp"

namespace brix::forms {
class Window;
}

namespace brix::mainwindow {

// A control and the help line that the status line shows while it has the focus.
struct ControlHelp {
  forms::ControlRef control;
  const char* help;
};

// Gives each control named in `help` its line.
void AttachHelp(forms::Window& window, std::span<const ControlHelp> help);

// The key hints of the main window's status line.
inline constexpr const char* kMainWindowHints = "F1 Help  Alt+V Save  Alt+Q Quit";

// Gives every field of the main window the help line that the status line shows while the
// field has the focus.
void AttachFieldHelp(forms::Window& form1);

}  // namespace brix::mainwindow
