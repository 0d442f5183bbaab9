/*
 * Keeps a group exclusive without any group object: each button holds its own flag, and Siblings
 * finds the others by scanning the window's controls on each call. Press goes through SetValue
 * before raising Click, so a handler sees the group already settled.
 */
#include "forms/option_button.hpp"

#include <algorithm>

#include "forms/window.hpp"

namespace brix::forms {

namespace {
constexpr std::uint8_t kBullet = 0x07;
}  // namespace

std::vector<OptionButton*> OptionButton::Siblings() const {
  std::vector<OptionButton*> group;
  for (const auto& control : Parent().Controls()) {
    if (control->Kind() != ControlKind::OptionButton) continue;
    auto* button = static_cast<OptionButton*>(control.get());
    if (button->group_ == group_) group.push_back(button);
  }
  // The stable sort keeps buttons with equal tab indices in the window's own order.
  std::stable_sort(group.begin(), group.end(), [](const OptionButton* a, const OptionButton* b) {
    return a->TabIndex() < b->TabIndex();
  });
  return group;
}

void OptionButton::SetValue(int value) {
  if (value == 0) {
    chosen_ = false;
    return;
  }
  // Siblings includes this button, so its flag must be set after the loop, or the loop would clear
  // it again.
  for (OptionButton* button : Siblings()) button->chosen_ = false;
  chosen_ = true;
}

void OptionButton::Press() {
  SetValue(1);
  Raise(Event::Click);
}

bool OptionButton::IsGroupStop() const {
  const OptionButton* first = nullptr;
  for (const OptionButton* button : Siblings()) {
    // A chosen button that cannot be tabbed to is passed over, so the group can still be entered
    // elsewhere.
    if (!button->CanFocus() || !button->TabStop()) continue;
    if (button->chosen_) return button == this;
    if (first == nullptr) first = button;
  }
  return first == this;
}

std::uint8_t OptionButton::Mark() const { return chosen_ ? kBullet : ' '; }

bool OptionButton::HandleKey(const InputEvent& event) {
  if (MarkedButton::HandleKey(event)) return true;
  const bool back = event.key == Key::Up || event.key == Key::Left;
  const bool forward = event.key == Key::Down || event.key == Key::Right;
  if (!back && !forward) return false;
  const std::vector<OptionButton*> group = Siblings();
  const auto self = std::find(group.begin(), group.end(), this);
  const long n = static_cast<long>(group.size());
  const long start = self - group.begin();
  for (long step = 1; step < n; ++step) {
    // Adding n mends the negative remainder when stepping back: from 0 of 3, -1 % 3 is -1, and (-1
    // + 3) % 3 gives 2.
    const long i = ((start + (back ? -step : step)) % n + n) % n;
    OptionButton* next = group[static_cast<std::size_t>(i)];
    if (!next->CanFocus()) continue;
    next->SetFocus();
    next->Press();
    break;
  }
  return true;
}

}  // namespace brix::forms
