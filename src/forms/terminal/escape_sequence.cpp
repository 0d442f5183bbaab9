/*
 * Translates one complete escape sequence, already split into its parts by the key decoder, into a
 * key with modifiers or a mouse action. Nothing is kept between calls: the result depends on the
 * arguments alone. The entry points share the small lookup helpers, and the order of their tests
 * separates the dialects, with mouse reports and private sequences taken out before the keys. An
 * empty result makes the decoder drop the sequence without an event.
 */
#include "forms/terminal/escape_sequence.hpp"

#include <array>
#include <vector>

namespace brix::forms::terminal {
namespace {

using Button = MouseTracker::Button;

// The order of the fields matters: callers fill them by position, so {true, false, true} is
// Shift+Ctrl.
struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4, Meta 8); Meta counts as Alt.
Modifiers FromXtermParameter(int value) {
  // 0 (no number given) and 1 both mean no modifier.
  if (value < 2) return {};
  const int bits = value - 1;
  // The mask 10 joins Alt (2) and Meta (8). A value of 6 gives bits 5, which is Shift and Ctrl.
  return {(bits & 1) != 0, (bits & 10) != 0, (bits & 4) != 0};
}

// The kind stays at its default, Key. For a sequence with an extra ESC in front, the decoder sets
// alt on the result afterwards.
SequenceMeaning KeyMeaning(Key key, Modifiers mods) {
  SequenceMeaning m;
  m.key = InputEvent::Special(key, mods.shift);
  m.key.alt = mods.alt;
  m.key.ctrl = mods.ctrl;
  return m;
}

SequenceMeaning CharMeaning(std::uint8_t ch) {
  SequenceMeaning m;
  m.key = InputEvent::Char(ch);
  return m;
}

// Numbers separated by ';' (a sub-parameter after ':' is passed over); empty ones are 0.
std::vector<int> Numbers(std::string_view parameters) {
  // Starts with one 0, so the result is never empty and callers may read n[0] unchecked: "" gives
  // {0}, ";5" gives {0, 5} and "4:3;2" gives {4, 2}.
  std::vector<int> out(1, 0);
  bool sub = false;
  for (char c : parameters) {
    if (c == ';') {
      out.push_back(0);
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9' && !sub && out.back() < 100000) {
      // Digits are taken only while the number is below 100000, so it ends at 999999 at most and
      // cannot overflow; later digits are ignored.
      out.back() = out.back() * 10 + (c - '0');
    }
  }
  return out;
}

// The letter finals shared by CSI and SS3: cursor keys, Home, End, F1 to F4.
std::optional<Key> LetterKey(char final) {
  switch (final) {
    case 'A':
      return Key::Up;
    case 'B':
      return Key::Down;
    case 'C':
      return Key::Right;
    case 'D':
      return Key::Left;
    case 'H':
      return Key::Home;
    case 'F':
      return Key::End;
    case 'P':
      return Key::F1;
    case 'Q':
      return Key::F2;
    case 'R':
      return Key::F3;
    case 'S':
      return Key::F4;
    default:
      return std::nullopt;
  }
}

// rxvt's lower-case cursor finals: Shift after CSI, Ctrl after SS3.
std::optional<Key> RxvtArrow(char final) {
  switch (final) {
    case 'a':
      return Key::Up;
    case 'b':
      return Key::Down;
    case 'c':
      return Key::Right;
    case 'd':
      return Key::Left;
    default:
      return std::nullopt;
  }
}

// CSI n ~: vt220 and xterm (1 Home, 4 End), rxvt (7 Home, 8 End), F1 to F12 in both.
std::optional<Key> TildeKey(int n) {
  struct Entry {
    int code;
    Key key;
  };
  // Codes not listed, such as 16 and 22, are no key. The paste start, 200, is caught by the
  // decoder before it gets here, and a stray paste end, 201, finds no entry and is dropped.
  static constexpr Entry kTable[] = {
      {1, Key::Home},     {2, Key::Insert}, {3, Key::Delete}, {4, Key::End},  {5, Key::PageUp},
      {6, Key::PageDown}, {7, Key::Home},   {8, Key::End},    {11, Key::F1},  {12, Key::F2},
      {13, Key::F3},      {14, Key::F4},    {15, Key::F5},    {17, Key::F6},  {18, Key::F7},
      {19, Key::F8},      {20, Key::F9},    {21, Key::F10},   {23, Key::F11}, {24, Key::F12},
  };
  for (const Entry& e : kTable) {
    if (e.code == n) return e.key;
  }
  return std::nullopt;
}

// Serves both SGR and X10 reports. In the code the low two bits are the button, 32 is motion and
// 64 the wheel; the modifier bits 4, 8 and 16 are not looked at, so 16 (Ctrl with the left button)
// is a plain left press and 65 is wheel down.
std::optional<SequenceMeaning> MouseAt(int code, int column, int row, bool release) {
  // A position of 0 in an SGR report, which counts from 1, arrives here as -1.
  if (column < 0 || row < 0) return std::nullopt;
  if (code & 32) return std::nullopt;  // motion: the program asks for none
  std::optional<Button> button;
  if (code & 64) {
    if (release) return std::nullopt;  // a wheel's "release" in SGR reports
    if ((code & 3) == 0) button = Button::WheelUp;
    if ((code & 3) == 1) button = Button::WheelDown;
  } else if ((code & 3) == 0) {
    button = release ? Button::LeftRelease : Button::LeftPress;
  } else if ((code & 3) == 3) {
    button = Button::LeftRelease;  // X10 reports every release as button 3
  }
  // Still empty for the middle and right buttons (1 and 2) and for wheel codes 66 and 67, which
  // therefore make no event.
  if (!button) return std::nullopt;
  SequenceMeaning m;
  m.kind = SequenceMeaning::Kind::Mouse;
  m.button = *button;
  m.x = column;
  m.y = row;
  return m;
}

}  // namespace

std::optional<SequenceMeaning> MeaningOfCsi(std::string_view parameters,
                                            std::string_view intermediates, char final) {
  if (!parameters.empty() && parameters.front() == '<') {
    if (!intermediates.empty() || (final != 'M' && final != 'm')) return std::nullopt;
    const std::vector<int> n = Numbers(parameters.substr(1));
    if (n.size() != 3) return std::nullopt;
    // SGR tells press from release by the final letter, M or m. "<0;10;5" with M is a left press
    // at column 9, row 4, counted from 0.
    return MouseAt(n[0], n[1] - 1, n[2] - 1, final == 'm');
  }
  if (!parameters.empty() && parameters.front() >= '<') return std::nullopt;  // private
  const std::vector<int> n = Numbers(parameters);
  // rxvt ends a shifted key with '$' where xterm puts a modifier parameter.
  if (intermediates == "$") {
    // ESC [ 3 $ is Shift+Delete. The decoder passes '$' as the final byte too, so only the
    // intermediate is tested.
    if (parameters.empty() || n.size() != 1) return std::nullopt;
    if (const auto key = TildeKey(n[0])) return KeyMeaning(*key, {true, false, false});
    return std::nullopt;
  }
  if (!intermediates.empty()) return std::nullopt;
  const Modifiers mods = n.size() >= 2 ? FromXtermParameter(n[1]) : Modifiers{};
  if (final == 'Z' && n.size() == 1) return KeyMeaning(Key::BackTab, {true, false, false});
  if (const auto key = LetterKey(final)) {
    // A lone number above 1 is no cursor key. xterm puts a 1 before the modifier, so "1;5" with A
    // is Ctrl+Up.
    if (n.size() > 2 || (n.size() == 1 && n[0] > 1)) return std::nullopt;
    return KeyMeaning(*key, mods);
  }
  if (const auto key = RxvtArrow(final); key && parameters.empty()) {
    return KeyMeaning(*key, {true, false, false});
  }
  if (final == '~' || final == '^' || final == '@') {
    // The key number comes first and the xterm modifier second: "3;5" with ~ is Ctrl+Delete. With
    // rxvt's ^ (Ctrl) and @ (Shift+Ctrl) the final byte gives the modifiers, and a second number
    // has no effect.
    const auto key = TildeKey(n[0]);
    if (!key || n.size() > 2) return std::nullopt;
    if (final == '^') return KeyMeaning(*key, {false, false, true});
    if (final == '@') return KeyMeaning(*key, {true, false, true});
    return KeyMeaning(*key, mods);
  }
  return std::nullopt;
}

std::optional<SequenceMeaning> MeaningOfSs3(std::string_view parameters, char final) {
  const std::vector<int> n = Numbers(parameters);
  // A single number, or none, which Numbers turns into 0 and so into no modifier.
  if (n.size() != 1) return std::nullopt;
  // Some terminals put the modifier straight after ESC O (ESC O 2 P for Shift+F1).
  const Modifiers mods = FromXtermParameter(n[0]);
  if (const auto key = LetterKey(final)) return KeyMeaning(*key, mods);
  // From here on the rxvt and keypad forms take no number, so a sequence that has one is no key.
  if (!parameters.empty()) return std::nullopt;
  if (const auto key = RxvtArrow(final)) return KeyMeaning(*key, {false, false, true});
  // The keypad in application mode.
  if (final == 'M') return CharMeaning(kKeyEnter);
  // The letters p to y run in step with the digits 0 to 9, so 's' becomes '3'. The result is an
  // ordinary character, the same as from the main keyboard.
  if (final >= 'p' && final <= 'y')
    return CharMeaning(static_cast<std::uint8_t>('0' + final - 'p'));
  static constexpr std::array<std::pair<char, char>, 7> kKeypad = {
      {{'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'}, {'o', '/'}, {'X', '='}}};
  for (const auto& [code, ch] : kKeypad) {
    if (code == final) return CharMeaning(static_cast<std::uint8_t>(ch));
  }
  return std::nullopt;
}

std::optional<SequenceMeaning> MeaningOfX10Mouse(unsigned char button, unsigned char column,
                                                 unsigned char row) {
  // These lower limits keep the subtractions below from going negative. The bytes 32, 43, 38 are a
  // left press at column 10, row 5.
  if (button < 32 || column < 33 || row < 33) return std::nullopt;
  // X10 has no separate mark for a release, so false is passed and MouseAt recognises it by button
  // 3.
  return MouseAt(button - 32, column - 33, row - 33, false);
}

std::optional<SequenceMeaning> MeaningOfConsoleKey(char letter) {
  // Keeps the index into kKeys between 0 and 4; 'C' gives 2, which is F3.
  if (letter < 'A' || letter > 'E') return std::nullopt;
  static constexpr Key kKeys[] = {Key::F1, Key::F2, Key::F3, Key::F4, Key::F5};
  return KeyMeaning(kKeys[letter - 'A'], {});
}

}  // namespace brix::forms::terminal
