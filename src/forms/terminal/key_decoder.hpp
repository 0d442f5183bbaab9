#pragma once
// Turns the bytes a terminal sends, with the times they arrived, into key and mouse input.
// Nothing here looks at the terminal type or calls curses: what comes out depends on the
// bytes and their arrival times alone, so a table of byte strings tests it whole.
//
// - A whole CSI (ESC [, parameters, intermediates, one final byte) or SS3 (ESC O, one final
//   byte) sequence is one key; a complete sequence that no key sends is dropped, so that no
//   byte of it reaches a control.
// - ESC and a byte within the sequence window is Alt+that key, as terminals send Alt; ESC
//   then a complete sequence within the window is that key with Alt. A byte later than the
//   window after the ESC is a key of its own, after a lone Esc.
// - UTF-8 (or, outside a UTF-8 locale, one byte a character) becomes the character's code
//   page 437 byte; a character it cannot hold is refused (the backend beeps).
// - Text between the bracketed-paste marks (ESC [ 200 ~ and ESC [ 201 ~) is one paste, however
//   it is split and timed; characters code page 437 lacks are left out of it (and refused).

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/input_event.hpp"
#include "forms/terminal/mouse_tracker.hpp"

namespace brix::forms::terminal {

struct DecodedInput {
  enum class Kind {
    Key,
    Mouse,    // a raw report for the MouseTracker
    Refused,  // a typed character code page 437 cannot hold
  };
  Kind kind = Kind::Key;
  InputEvent key;  // also a paste: InputEvent::Kind::Paste
  MouseTracker::Button button = MouseTracker::Button::LeftPress;
  int x = 0;
  int y = 0;
};

class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kDefaultWindow{25};

  // `utf8`: the terminal sends UTF-8; otherwise every byte is one character (ISO 8859-1).
  explicit KeyDecoder(bool utf8 = true, std::chrono::milliseconds window = kDefaultWindow)
      : utf8_(utf8), window_(window) {}

  // Bytes that arrived at `when`, in order (the times never go back). Returns what they
  // complete; bytes that may still begin a sequence are held.
  std::vector<DecodedInput> Feed(std::string_view bytes, Clock::time_point when);
  // No byte came until `now`: what is held and has waited out its window is decided.
  std::vector<DecodedInput> Expire(Clock::time_point now);
  // When the held bytes are decided unless more arrive; nothing when none are held.
  std::optional<Clock::time_point> Deadline() const;

 private:
  // Decodes from the start of the held bytes what is complete; with `final`, nothing more
  // will come, so what is held is decided as it stands.
  void Decode(bool final, std::vector<DecodedInput>& out);
  // One byte of a paste; the end mark ends it.
  void AddToPaste(char byte, std::vector<DecodedInput>& out);

  bool utf8_;
  std::chrono::milliseconds window_;
  std::string held_;
  Clock::time_point heldSince_{};
  bool pasting_ = false;
  std::string paste_;  // as it came, the end mark included while it arrives
};

}  // namespace brix::forms::terminal
