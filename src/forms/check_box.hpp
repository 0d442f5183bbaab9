#pragma once
// A check box: "[X]" or "[ ]" and its caption. Space while focused, a click or its access key
// turn it over and raise Click.

#include "forms/control.hpp"

namespace brix::forms {

class CheckBox : public Control {
 public:
  CheckBox(Window& window, const ControlTemplate& design) : Control(window, design) {}

  int Value() const override { return checked_ ? 1 : 0; }
  // Any value but 0 checks it; raises no Click.
  void SetValue(int value) override { checked_ = value != 0; }

  void Draw(Canvas& canvas, bool focused) const override;
  std::optional<CursorPos> Caret() const override { return CursorPos{1, 0}; }
  bool HandleKey(const InputEvent& event) override;
  void HandleMouse(const InputEvent& event, int x, int y) override;
  char AccessKey() const override;
  void PressAccessKey() override;

 private:
  void Toggle();

  bool checked_ = false;
};

// The mark and caption of a check box or option button: `open` and `close` round the mark,
// the caption from column 4; the caption is highlighted while focused.
void DrawMarkedCaption(Canvas& canvas, const Control& control, bool focused, std::uint8_t open,
                       std::uint8_t mark, std::uint8_t close, const Cell& plain);

}  // namespace brix::forms
