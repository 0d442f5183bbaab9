#pragma once
// Makes clicks and double clicks out of the left button's presses and releases.

#include <chrono>
#include <optional>

#include "forms/input_event.hpp"

namespace brix::forms::terminal {

// The terminal reports presses and releases; this class pairs them, so a click acts at once
// (curses' own pairing would delay every click by its mouse interval).
// A release on the cell of its press is a Click; the second Click on the same cell within
// kDoubleClickTime of the first is reported as DoubleClick instead (the first one has already
// acted, as with the text-mode forms' Click then DblClick). A release elsewhere is a Release.
class MouseTracker {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kDoubleClickTime{400};

  enum class Button { LeftPress, LeftRelease, WheelUp, WheelDown };

  std::optional<InputEvent> Feed(Button button, int x, int y, Clock::time_point when);

 private:
  std::optional<InputEvent> ClickAt(int x, int y, Clock::time_point when);

  bool pressed_ = false;
  int pressX_ = 0;
  int pressY_ = 0;
  bool haveClick_ = false;
  int clickX_ = 0;
  int clickY_ = 0;
  Clock::time_point clickTime_{};
};

}  // namespace brix::forms::terminal
