/*
 * Turns left button reports into clicks, double clicks and releases by remembering the last press
 * and the last click between calls; wheel reports pass straight through.
 */
#include "forms/terminal/mouse_tracker.hpp"

namespace brix::forms::terminal {

std::optional<InputEvent> MouseTracker::Feed(Button button, int x, int y, Clock::time_point when) {
  switch (button) {
    case Button::LeftPress:
      pressed_ = true;
      pressX_ = x;
      pressY_ = y;
      return InputEvent::Mouse(MouseAction::Press, x, y);
    case Button::LeftRelease:
      if (pressed_ && pressX_ == x && pressY_ == y) {
        pressed_ = false;
        return ClickAt(x, y, when);
      }
      // A release off the pressed cell, or with no press before it, also drops the remembered
      // click, so a drag between two clicks keeps them from pairing.
      pressed_ = false;
      haveClick_ = false;
      return InputEvent::Mouse(MouseAction::Release, x, y);
    case Button::WheelUp:
      return InputEvent::Mouse(MouseAction::WheelUp, x, y);
    case Button::WheelDown:
      return InputEvent::Mouse(MouseAction::WheelDown, x, y);
  }
  return std::nullopt;
}

std::optional<InputEvent> MouseTracker::ClickAt(int x, int y, Clock::time_point when) {
  // The limit is inclusive: clicks on one cell at 0, 300 and 500 ms give Click, DoubleClick,
  // Click.
  if (haveClick_ && clickX_ == x && clickY_ == y && when - clickTime_ <= kDoubleClickTime) {
    // A third click starts a new pair rather than making a second double click.
    haveClick_ = false;
    return InputEvent::Mouse(MouseAction::DoubleClick, x, y);
  }
  haveClick_ = true;
  clickX_ = x;
  clickY_ = y;
  clickTime_ = when;
  return InputEvent::Mouse(MouseAction::Click, x, y);
}

}  // namespace brix::forms::terminal
