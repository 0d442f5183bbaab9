#pragma once
// Input as the forms layer sees it, independent of any terminal library.

#include <cstdint>
#include <string>

namespace brix::forms {

enum class Key : std::uint8_t {
  None,
  Char,  // a character key; InputEvent::ch holds its code page 437 byte (Enter is kKeyEnter ...)
  Tab,
  BackTab,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  Backspace,
  // clang-format off
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  // clang-format on
};

// The codes that Enter, Backspace and Esc have as character keys and in KeyPress handlers.
inline constexpr std::uint8_t kKeyEnter = 13;
inline constexpr std::uint8_t kKeyBackspace = 8;
inline constexpr std::uint8_t kKeyEscape = 27;

enum class MouseAction : std::uint8_t { Press, Release, Click, DoubleClick, WheelUp, WheelDown };

struct InputEvent {
  enum class Kind : std::uint8_t {
    Key,
    Mouse,
    Resize,  // the terminal changed size; the backend reports the new size through Display
    Closed,  // the terminal went away or the input ended: the program must end
    Paste,   // text pasted into the terminal in one piece: `text`, code page 437 bytes
  };
  Kind kind = Kind::Key;
  Key key = Key::None;
  std::uint8_t ch = 0;  // for Key::Char
  bool alt = false;     // Alt held (Alt+letter: key Char with alt set)
  bool shift = false;
  bool ctrl = false;
  MouseAction mouse = MouseAction::Click;
  int x = 0;  // screen cell of a mouse event
  int y = 0;
  // Kind::Paste: the text, code page 437 bytes; line breaks as they came (CR, LF or both).
  std::string text;

  static InputEvent Char(std::uint8_t c, bool alt = false) {
    InputEvent e;
    e.key = Key::Char;
    e.ch = c;
    e.alt = alt;
    return e;
  }
  static InputEvent Special(Key k, bool shift = false) {
    InputEvent e;
    e.key = k;
    e.shift = shift;
    return e;
  }
  static InputEvent Mouse(MouseAction a, int x, int y) {
    InputEvent e;
    e.kind = Kind::Mouse;
    e.mouse = a;
    e.x = x;
    e.y = y;
    return e;
  }
  static InputEvent Resized() {
    InputEvent e;
    e.kind = Kind::Resize;
    return e;
  }
  static InputEvent Pasted(std::string text) {
    InputEvent e;
    e.kind = Kind::Paste;
    e.text = std::move(text);
    return e;
  }
  static InputEvent EndOfInput() {
    InputEvent e;
    e.kind = Kind::Closed;
    return e;
  }
};

}  // namespace brix::forms
