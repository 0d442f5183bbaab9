#pragma once
// An option button: "(•)" or "( )" and its caption. The option buttons of one group in a window
// exclude each other: choosing one (Space, a click, its access key) clears the others and
// raises Click. The arrow keys move to the previous or next button of the group and choose it;
// Tab enters and leaves the group at its chosen button.

#include <vector>

#include "forms/marked_button.hpp"

namespace brix::forms {

class OptionButton : public MarkedButton {
 public:
  OptionButton(Window& window, const ControlTemplate& design)
      : MarkedButton(window, design, '(', ')'), group_(design.group) {}

  int Group() const { return group_; }
  int Value() const override { return chosen_ ? 1 : 0; }
  // Any value but 0 chooses it and clears the rest of its group; raises no Click.
  void SetValue(int value) override;

  bool HandleKey(const InputEvent& event) override;
  // A group is one tab stop, as in other text-mode dialogs: its chosen button, or its first
  // one when none that can take the focus is chosen. The arrows move within the group.
  bool IsGroupStop() const;

 private:
  // The buttons of this group in tab order.
  std::vector<OptionButton*> Siblings() const;
  std::uint8_t Mark() const override;
  void Press() override;

  int group_;
  bool chosen_ = false;
};

}  // namespace brix::forms
