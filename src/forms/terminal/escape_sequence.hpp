#pragma once
// What one complete escape sequence from the keyboard means: the xterm, vt220, rxvt and
// Linux console forms of the editing keys, the arrows and F1 to F12, and the mouse reports
// (X10 and SGR). A terminal sends whichever its own type says, which need not be the type in
// TERM (a terminal inside tmux or screen), so every form is known here at once.

#include <optional>
#include <string_view>

#include "forms/input_event.hpp"
#include "forms/terminal/mouse_tracker.hpp"

namespace brix::forms::terminal {

struct SequenceMeaning {
  enum class Kind { Key, Mouse };
  Kind kind = Kind::Key;
  InputEvent key;                                                 // Kind::Key
  MouseTracker::Button button = MouseTracker::Button::LeftPress;  // Kind::Mouse
  int x = 0;                                                      // 0-based cell of a mouse report
  int y = 0;
};

// ESC [ then `parameters` (bytes 0x30 to 0x3F, a private marker such as '<' first),
// `intermediates` (0x20 to 0x2F) and the final byte. Nothing for a sequence no key sends.
std::optional<SequenceMeaning> MeaningOfCsi(std::string_view parameters,
                                            std::string_view intermediates, char final);
// ESC O then `parameters` and the final byte (application cursor and keypad mode).
std::optional<SequenceMeaning> MeaningOfSs3(std::string_view parameters, char final);
// ESC [ M and the three bytes of an X10 mouse report (button + 32, column + 33, row + 33).
std::optional<SequenceMeaning> MeaningOfX10Mouse(unsigned char button, unsigned char column,
                                                 unsigned char row);
// ESC [ [ and a letter: the Linux console's F1 to F5.
std::optional<SequenceMeaning> MeaningOfConsoleKey(char letter);

}  // namespace brix::forms::terminal
