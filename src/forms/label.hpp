#pragma once
// A label: a caption, left or right aligned. It never takes the focus; its access key hands
// the focus to the next control in tab order.

#include "forms/control.hpp"

namespace brix::forms {

class Label : public Control {
 public:
  Label(Window& window, const ControlTemplate& design)
      : Control(window, design), alignment_(design.alignment) {}

  Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(Alignment alignment) { alignment_ = alignment; }

  bool TakesFocus() const override { return false; }
  void Draw(Canvas& canvas, bool focused) const override;
  char AccessKey() const override;
  void PressAccessKey() override;

 private:
  Alignment alignment_;
};

}  // namespace brix::forms
