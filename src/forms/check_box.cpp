/*
 * Turns the mark over before raising Click, so a handler reads the new Value.
 */
#include "forms/check_box.hpp"

namespace brix::forms {

void CheckBox::Press() {
  checked_ = !checked_;
  Raise(Event::Click);
}

}  // namespace brix::forms
