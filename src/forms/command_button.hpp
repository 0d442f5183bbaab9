#pragma once
// A command button: its caption centred, framed when three rows high. Enter or Space while
// focused, a click or its access key raise Click.

#include "forms/control.hpp"

namespace brix::forms {

class CommandButton : public Control {
 public:
  CommandButton(Window& window, const ControlTemplate& design) : Control(window, design) {}

  void Draw(Canvas& canvas, bool focused) const override;
  bool HandleKey(const InputEvent& event) override;
  void HandleMouse(const InputEvent& event, int x, int y) override;
  char AccessKey() const override;
  void PressAccessKey() override;
};

}  // namespace brix::forms
