#pragma once
// Turns what curses reads (a wide character or a key code) into the forms layer's key events.

#include <string_view>

#include "forms/input_event.hpp"

namespace brix::forms::terminal {

struct DecodedKey {
  enum class Outcome {
    Event,    // `event` holds the key
    Refused,  // a typed character code page 437 cannot hold: the backend beeps
    Ignored,  // a key the forms layer has no use for
  };
  Outcome outcome = Outcome::Ignored;
  InputEvent event;
};

// `wch` as wget_wch returned it: a key code when `isKeyCode` (KEY_CODE_YES), a character
// otherwise. `escPrefix` is set when an ESC came just before, within the escape delay:
// that is how terminals send Alt+key. Key codes above KEY_MAX are the terminal's extended
// keys; their terminfo name (keyname) goes in `extendedName`.
// Not handled here: KEY_MOUSE and KEY_RESIZE, which the backend reads itself.
DecodedKey DecodeKey(int wch, bool isKeyCode, bool escPrefix, std::string_view extendedName = {});

// An xterm-style modified key by its terminfo name: kUP, kDN, kLFT, kRIT, kHOM, kEND, kNXT,
// kPRV, kIC, kDC followed by the modifier digit 2..8 (Shift 1, Alt 2, Ctrl 4, plus one).
DecodedKey DecodeExtendedKeyName(std::string_view name);

}  // namespace brix::forms::terminal
