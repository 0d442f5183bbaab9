/*
 * Gives controls the behaviour their kinds share: settings come from the template, with negative
 * sizes raised to 0 and colours masked to 0 to 15, and focus requests and events go through the
 * window to its host. Kinds without items or a value inherit setters that throw std::logic_error.
 */
#include "forms/control.hpp"

#include <stdexcept>

#include "forms/style.hpp"
#include "forms/window.hpp"

namespace brix::forms {

Control::Control(Window& window, const ControlTemplate& design)
    : text_(design.caption),
      window_(&window),
      name_(design.name),
      kind_(design.kind),
      left_(design.left),
      top_(design.top),
      width_(design.width < 0 ? 0 : design.width),
      height_(design.height < 0 ? 0 : design.height),
      tabIndex_(design.tabIndex),
      tabStop_(design.tabStop),
      visible_(design.visible),
      enabled_(design.enabled),
      backColor_(design.backColor & 15),
      foreColor_(design.foreColor & 15),
      borderStyle_(design.borderStyle) {}

void Control::AddItem(std::string) {
  throw std::logic_error("control " + name_ + " holds no list");
}

void Control::RemoveItem(int) { throw std::logic_error("control " + name_ + " holds no list"); }

void Control::Clear() {
  // Counting down keeps the indexes still to be removed valid. With no items the loop starts at
  // -1, so the throwing RemoveItem is not reached.
  for (int index = ListCount() - 1; index >= 0; --index) RemoveItem(index);
}

void Control::SetListIndex(int) { throw std::logic_error("control " + name_ + " holds no list"); }

void Control::SetValue(int) { throw std::logic_error("control " + name_ + " has no value"); }

void Control::SetFocus() {
  if (!CanFocus()) return;
  // A hidden window still gets the focus request but is not activated.
  if (window_->FocusControl(*this, FocusReason::Program) && window_->Visible()) {
    window_->Host().Activate(*window_);
  }
}

void Control::Raise(Event event) {
  if (!enabled_) return;
  window_->Host().Raise(*window_, *this, event);
}

int Control::RaiseKeyPress(int keyAscii) {
  // 0 also stands for a swallowed key.
  if (!enabled_) return 0;
  return window_->Host().RaiseKeyPress(*window_, *this, keyAscii);
}

Cell Control::Plain() const { return PlainStyle(backColor_, foreColor_, enabled_); }

Cell Control::Highlight() const { return SelectedStyle(true); }

}  // namespace brix::forms
