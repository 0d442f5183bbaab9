#pragma once
// A command button: its caption centred, framed when three rows high. Enter or Space while
// focused, a click or its access key raise Click. A window's default button is also pressed
// by Enter and its cancel button by Esc when the focused control has no use for the key; while
// Enter would press the default button, "►" and "◄" stand beside its caption.

#include "forms/control.hpp"

namespace brix::forms {

class CommandButton : public Control {
 public:
  CommandButton(Window& window, const ControlTemplate& design)
      : Control(window, design),
        defaultButton_(design.defaultButton),
        cancelButton_(design.cancelButton) {}

  bool IsDefault() const { return defaultButton_; }
  bool IsCancel() const { return cancelButton_; }

  void Draw(Canvas& canvas, bool focused) const override;
  bool HandleKey(const InputEvent& event) override;
  void HandleMouse(const InputEvent& event, int x, int y) override;
  char AccessKey() const override;
  void PressAccessKey() override;

 private:
  bool defaultButton_;
  bool cancelButton_;
};

}  // namespace brix::forms
