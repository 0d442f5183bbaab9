#pragma once

namespace brix::forms {
class Window;
}

namespace brix::mainwindow {

// The key hints of the main window's status line.
inline constexpr const char* kMainWindowHints = "F1 Help  Alt+V Save  Alt+Q Quit";

// Gives every field of the main window the help line that the status line shows while the
// field has the focus.
void AttachFieldHelp(forms::Window& form1);

}  // namespace brix::mainwindow
