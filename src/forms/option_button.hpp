#pragma once
// An option button: "(•)" or "( )" and its caption. The option buttons of one group in a window
// exclude each other: choosing one (Space, a click, its access key) clears the others and
// raises Click. The arrow keys move to the previous or next button of the group and choose it.

#include <vector>

#include "forms/control.hpp"

namespace brix::forms {

class OptionButton : public Control {
 public:
  OptionButton(Window& window, const ControlTemplate& design)
      : Control(window, design), group_(design.group) {}

  int Group() const { return group_; }
  int Value() const override { return chosen_ ? 1 : 0; }
  // Any value but 0 chooses it and clears the rest of its group; raises no Click.
  void SetValue(int value) override;

  void Draw(Canvas& canvas, bool focused) const override;
  std::optional<CursorPos> Caret() const override { return CursorPos{1, 0}; }
  bool HandleKey(const InputEvent& event) override;
  void HandleMouse(const InputEvent& event, int x, int y) override;
  char AccessKey() const override;
  void PressAccessKey() override;

 private:
  // The buttons of this group in tab order.
  std::vector<OptionButton*> Siblings() const;
  void Choose();

  int group_;
  bool chosen_ = false;
};

}  // namespace brix::forms
