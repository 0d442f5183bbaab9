#pragma once
// One entry of a window's menu bar. An entry with an empty caption takes its place in the
// bar and does nothing.

#include "forms/control.hpp"

namespace brix::forms {

class Menu : public Control {
 public:
  Menu(Window& window, const ControlTemplate& design) : Control(window, design) {}

  bool TakesFocus() const override { return false; }
  // Menus draw in the window's menu bar row, not in the inner area.
  void Draw(Canvas& /*canvas*/, bool /*focused*/) const override {}
  // Draws the entry at column x of the bar; returns the cells it takes.
  int DrawInBar(Canvas& bar, int x, const Cell& style) const;
  int BarWidth() const;
  // A click or its access key: raises Click when the entry has a caption.
  void Choose();

  char AccessKey() const override;
  void PressAccessKey() override { Choose(); }
};

}  // namespace brix::forms
