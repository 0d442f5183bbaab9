#pragma once
// F1's help: a modal window with the help of the focused field at the top and the key table
// below, scrolling when it does not fit. Enter or Esc closes it.

#include <string>
#include <string_view>
#include <vector>

#include "forms/control_ref.hpp"
#include "forms/window_template.hpp"

namespace brix::forms {
class Application;
}

namespace brix::mainwindow {

inline constexpr std::string_view kHelpWindow = "Help";
inline constexpr forms::ControlRef kHelpText{kHelpWindow, "Text1"};
inline constexpr forms::ControlRef kCloseHelp{kHelpWindow, "Command1"};

// 76 columns wide; its height and top are set when it opens, to fit the screen above the
// status line (at most 22 rows on the smallest screen, 80 by 23).
const forms::WindowTemplate& HelpWindowTemplate();

// The help's lines for a view `width` cells wide: the field's help, the keys with what they
// do (wrapped beside a column of keys), and the mouse.
std::vector<std::string> HelpLines(std::string_view fieldHelp, int width);

class HelpWindow {
 public:
  explicit HelpWindow(forms::Application& app) : app_(app) {}

  void Register();
  // Shows the help for `fieldHelp`; returns when it is closed.
  void Open(std::string_view fieldHelp);
  // Fits the open help to the screen's height again (after a resize).
  void Fit();

 private:
  forms::Application& app_;
};

}  // namespace brix::mainwindow
