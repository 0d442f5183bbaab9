#pragma once
// Esc and then a letter within a second stands for Alt+letter, for terminals whose Alt key is
// not a Meta key (and operators who cannot hold it). Only where a lone Esc does nothing: in a
// window that answers Esc (a dialog, an open drop-down list) it passes at once.

#include <chrono>
#include <optional>

#include "forms/input_event.hpp"

namespace brix::forms {

class EscPrefix {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kWait{1000};

  // What to dispatch for `event`, arrived at `now`: the event itself; Alt+letter for a letter
  // or digit that follows an Esc within kWait; nothing for an Esc that may start such a pair.
  // `escAnswered`: where the event goes, Esc means something of its own.
  std::optional<InputEvent> Feed(const InputEvent& event, Clock::time_point now, bool escAnswered);
  bool Pending() const { return escAt_.has_value(); }

 private:
  std::optional<Clock::time_point> escAt_;
};

}  // namespace brix::forms
