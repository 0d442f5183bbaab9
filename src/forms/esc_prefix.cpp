/*
 * Turns Esc followed by a letter or digit into that character with Alt, remembering between calls
 * only when an unanswered Esc arrived.
 */
#include "forms/esc_prefix.hpp"

namespace brix::forms {

namespace {

bool IsLoneEsc(const InputEvent& event) {
  return event.kind == InputEvent::Kind::Key && event.key == Key::Char && !event.alt &&
         !event.ctrl && event.ch == kKeyEscape;
}

bool IsLetterOrDigit(const InputEvent& event) {
  if (event.kind != InputEvent::Kind::Key || event.key != Key::Char || event.alt || event.ctrl) {
    return false;
  }
  const std::uint8_t c = event.ch;
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::optional<InputEvent> EscPrefix::Feed(const InputEvent& event, Clock::time_point now,
                                          bool escAnswered) {
  const std::optional<Clock::time_point> escAt = escAt_;
  // Each event ends the wait, so Esc, Left, x gives a plain x; a second Esc starts it anew.
  escAt_.reset();
  if (IsLoneEsc(event)) {
    if (escAnswered) return event;
    escAt_ = now;  // a lone Esc does nothing here: it may only start a pair
    return std::nullopt;
  }
  // The limit is inclusive: exactly 1000 ms still pairs.
  if (escAt && IsLetterOrDigit(event) && now >= *escAt && now - *escAt <= kWait) {
    return InputEvent::Char(event.ch, true);
  }
  return event;
}

}  // namespace brix::forms
