#pragma once
// A check box: "[X]" or "[ ]" and its caption. Space while focused, a click or its access key
// turn it over and raise Click.

#include "forms/marked_button.hpp"

namespace brix::forms {

class CheckBox : public MarkedButton {
 public:
  CheckBox(Window& window, const ControlTemplate& design)
      : MarkedButton(window, design, '[', ']') {}

  int Value() const override { return checked_ ? 1 : 0; }
  // Any value but 0 checks it; raises no Click.
  void SetValue(int value) override { checked_ = value != 0; }

 private:
  std::uint8_t Mark() const override { return checked_ ? 'X' : ' '; }
  void Press() override;

  bool checked_ = false;
};

}  // namespace brix::forms
