#include "forms/terminal/key_decoder.hpp"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <array>
#include <utility>

#include "codepage/cp437.hpp"

namespace brix::forms::terminal {
namespace {

DecodedKey Event(InputEvent e) { return {DecodedKey::Outcome::Event, e}; }
DecodedKey Refused() { return {DecodedKey::Outcome::Refused, {}}; }
DecodedKey Ignored() { return {DecodedKey::Outcome::Ignored, {}}; }

DecodedKey Special(Key k, bool shift, bool alt, bool ctrl = false) {
  InputEvent e = InputEvent::Special(k, shift);
  e.alt = alt;
  e.ctrl = ctrl;
  return Event(e);
}

DecodedKey DecodeCharacter(char32_t ch, bool alt) {
  switch (ch) {
    case 9:
      return Special(Key::Tab, false, alt);
    case 10:  // Enter in terminals that send a line feed
    case 13:
      return Event(InputEvent::Char(kKeyEnter, alt));
    case 8:
    case 127:
      return Special(Key::Backspace, false, alt);
    case 27:
      return Event(InputEvent::Char(kKeyEscape, alt));
    case 0:
      return Ignored();
    default:
      break;
  }
  if (ch < 0x20) {
    // Ctrl+letter arrives as its control code, which the forms layer receives as the key's
    // character code, as the text-mode keyboard gave it.
    InputEvent e = InputEvent::Char(static_cast<std::uint8_t>(ch), alt);
    e.ctrl = true;
    return Event(e);
  }
  const auto byte = codepage::UnicodeToCp437(ch);
  if (!byte) return Refused();
  return Event(InputEvent::Char(*byte, alt));
}

struct KeyCode {
  int code;
  Key key;
  bool shift;
};

constexpr KeyCode kKeyCodes[] = {
    {KEY_UP, Key::Up, false},
    {KEY_DOWN, Key::Down, false},
    {KEY_LEFT, Key::Left, false},
    {KEY_RIGHT, Key::Right, false},
    {KEY_HOME, Key::Home, false},
    {KEY_END, Key::End, false},
    {KEY_PPAGE, Key::PageUp, false},
    {KEY_NPAGE, Key::PageDown, false},
    {KEY_IC, Key::Insert, false},
    {KEY_DC, Key::Delete, false},
    {KEY_BACKSPACE, Key::Backspace, false},
    {KEY_BTAB, Key::BackTab, true},
    {KEY_SLEFT, Key::Left, true},
    {KEY_SRIGHT, Key::Right, true},
    {KEY_SR, Key::Up, true},
    {KEY_SF, Key::Down, true},
    {KEY_SHOME, Key::Home, true},
    {KEY_SEND, Key::End, true},
    {KEY_SPREVIOUS, Key::PageUp, true},
    {KEY_SNEXT, Key::PageDown, true},
    {KEY_SIC, Key::Insert, true},
    {KEY_SDC, Key::Delete, true},
    {KEY_A1, Key::Home, false},
    {KEY_A3, Key::PageUp, false},
    {KEY_C1, Key::End, false},
    {KEY_C3, Key::PageDown, false},
};

constexpr std::array<Key, 12> kFunctionKeys = {Key::F1, Key::F2,  Key::F3,  Key::F4,
                                               Key::F5, Key::F6,  Key::F7,  Key::F8,
                                               Key::F9, Key::F10, Key::F11, Key::F12};

}  // namespace

DecodedKey DecodeKey(int wch, bool isKeyCode, bool escPrefix, std::string_view extendedName) {
  if (!isKeyCode) {
    if (wch < 0) return Ignored();
    return DecodeCharacter(static_cast<char32_t>(wch), escPrefix);
  }
  if (wch == KEY_ENTER) return Event(InputEvent::Char(13, escPrefix));
  for (const KeyCode& k : kKeyCodes) {
    if (k.code == wch) return Special(k.key, k.shift, escPrefix);
  }
  // Terminals report Shift+F1..F12 as F13..F24 (and Ctrl as F25..F36).
  if (wch >= KEY_F(1) && wch <= KEY_F(36)) {
    const int n = wch - KEY_F(1);
    return Special(kFunctionKeys[n % 12], n / 12 == 1, escPrefix, n / 12 == 2);
  }
  if (wch > KEY_MAX && !extendedName.empty()) {
    DecodedKey d = DecodeExtendedKeyName(extendedName);
    if (d.outcome == DecodedKey::Outcome::Event && escPrefix) d.event.alt = true;
    return d;
  }
  return Ignored();
}

DecodedKey DecodeExtendedKeyName(std::string_view name) {
  static constexpr std::pair<std::string_view, Key> kNames[] = {
      {"kUP", Key::Up},     {"kDN", Key::Down},   {"kLFT", Key::Left},     {"kRIT", Key::Right},
      {"kHOM", Key::Home},  {"kEND", Key::End},   {"kNXT", Key::PageDown}, {"kPRV", Key::PageUp},
      {"kIC", Key::Insert}, {"kDC", Key::Delete},
  };
  for (const auto& [prefix, key] : kNames) {
    if (name.size() != prefix.size() + 1 || name.substr(0, prefix.size()) != prefix) continue;
    const char digit = name.back();
    if (digit < '2' || digit > '8') return Ignored();
    const int mods = digit - '1';
    return Special(key, (mods & 1) != 0, (mods & 2) != 0, (mods & 4) != 0);
  }
  return Ignored();
}

}  // namespace brix::forms::terminal
