/*
 * Checks DecodeKey alone, with no terminal: the arguments are values that curses would deliver,
 * written out by hand. The first test runs a table that covers characters, control bytes, curses
 * key codes and extended keys, and compares the whole event only where one is expected. The second
 * goes backwards from code page 437, turning bytes into their glyphs and expecting the same byte
 * from the decoder. The tests share no state, so their order does not matter.
 */
#include "forms/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

// Has to stand before curses.h, which declares its wide-character functions depending on it.
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <string>

#include "forms/cp437.hpp"

namespace brix::forms::terminal {
namespace {

using Outcome = DecodedKey::Outcome;

// One call and its result: the members up to extendedName are the arguments after the row's name,
// the rest is what must come back.
struct Case {
  const char* name;
  // A character's code point or a curses KEY_ number; the two ranges overlap, so the number means
  // nothing without isKeyCode.
  int wch;
  bool isKeyCode;
  bool escPrefix;
  // The name of a key numbered above KEY_MAX. Such numbers are not fixed, so the rows use
  // arbitrary ones and the name alone decides.
  const char* extendedName;
  // Refused is for a character with no byte in code page 437, Ignored for a key that the forms
  // have no event for.
  Outcome outcome;
  Key key;
  // Compared for Key::Char alone; in other rows the 0 is a filler.
  int ch;
  bool alt, shift, ctrl;
};

TEST(DecodeKey, Table) {
  // Function keys come in banks of twelve: F15 is 15 - 12, Shift+F3, and F29 is 29 - 24, Ctrl+F5,
  // while F40 is past the banks used. The digit ending an extended name, less one, is a sum of 1
  // for Shift, 2 for Alt and 4 for Ctrl: kUP4 gives 3, Shift+Alt, and kDC7 gives 6, Ctrl+Alt.
  const Case cases[] = {
      {"letter", 'a', false, false, "", Outcome::Event, Key::Char, 'a', false, false, false},
      {"Alt+letter", 'q', false, true, "", Outcome::Event, Key::Char, 'q', true, false, false},
      {"Alt+capital", 'Q', false, true, "", Outcome::Event, Key::Char, 'Q', true, false, false},
      {"e acute", 0x00E9, false, false, "", Outcome::Event, Key::Char, 0x82, false, false, false},
      {"frame glyph", 0x2502, false, false, "", Outcome::Event, Key::Char, 0xB3, false, false, false},
      {"no-break space", 0x00A0, false, false, "", Outcome::Event, Key::Char, 0xFF, false, false, false},
      {"euro refused", 0x20AC, false, false, "", Outcome::Refused, Key::None, 0, false, false, false},
      {"CJK refused", 0x4E2D, false, false, "", Outcome::Refused, Key::None, 0, false, false, false},
      {"emoji refused", 0x1F600, false, false, "", Outcome::Refused, Key::None, 0, false, false, false},
      {"C1 control refused", 0x009B, false, false, "", Outcome::Refused, Key::None, 0, false, false, false},
      {"Enter as CR", 13, false, false, "", Outcome::Event, Key::Char, 13, false, false, false},
      {"Enter as LF", 10, false, false, "", Outcome::Event, Key::Char, 13, false, false, false},
      {"KEY_ENTER", KEY_ENTER, true, false, "", Outcome::Event, Key::Char, 13, false, false, false},
      {"Esc", 27, false, false, "", Outcome::Event, Key::Char, 27, false, false, false},
      {"Tab", 9, false, false, "", Outcome::Event, Key::Tab, 0, false, false, false},
      {"Shift+Tab", KEY_BTAB, true, false, "", Outcome::Event, Key::BackTab, 0, false, true, false},
      {"Backspace DEL", 127, false, false, "", Outcome::Event, Key::Backspace, 0, false, false, false},
      {"Backspace BS", 8, false, false, "", Outcome::Event, Key::Backspace, 0, false, false, false},
      {"KEY_BACKSPACE", KEY_BACKSPACE, true, false, "", Outcome::Event, Key::Backspace, 0, false, false, false},
      {"Ctrl+A", 1, false, false, "", Outcome::Event, Key::Char, 1, false, false, true},
      {"Ctrl+Z", 26, false, false, "", Outcome::Event, Key::Char, 26, false, false, true},
      {"Ctrl+Space ignored", 0, false, false, "", Outcome::Ignored, Key::None, 0, false, false, false},
      {"Up", KEY_UP, true, false, "", Outcome::Event, Key::Up, 0, false, false, false},
      {"Alt+Down by prefix", KEY_DOWN, true, true, "", Outcome::Event, Key::Down, 0, true, false, false},
      {"Delete", KEY_DC, true, false, "", Outcome::Event, Key::Delete, 0, false, false, false},
      {"Shift+Delete", KEY_SDC, true, false, "", Outcome::Event, Key::Delete, 0, false, true, false},
      {"PageDown", KEY_NPAGE, true, false, "", Outcome::Event, Key::PageDown, 0, false, false, false},
      {"Shift+Left", KEY_SLEFT, true, false, "", Outcome::Event, Key::Left, 0, false, true, false},
      {"F1", KEY_F(1), true, false, "", Outcome::Event, Key::F1, 0, false, false, false},
      {"F4", KEY_F(4), true, false, "", Outcome::Event, Key::F4, 0, false, false, false},
      {"F12", KEY_F(12), true, false, "", Outcome::Event, Key::F12, 0, false, false, false},
      {"Shift+F3 as F15", KEY_F(15), true, false, "", Outcome::Event, Key::F3, 0, false, true, false},
      {"Ctrl+F5 as F29", KEY_F(29), true, false, "", Outcome::Event, Key::F5, 0, false, false, true},
      {"Alt+F4 by prefix", KEY_F(4), true, true, "", Outcome::Event, Key::F4, 0, true, false, false},
      {"F40 ignored", KEY_F(40), true, false, "", Outcome::Ignored, Key::None, 0, false, false, false},
      {"Alt+Down extended", KEY_MAX + 5, true, false, "kDN3", Outcome::Event, Key::Down, 0, true, false, false},
      {"Ctrl+Right extended", KEY_MAX + 6, true, false, "kRIT5", Outcome::Event, Key::Right, 0, false, false, true},
      {"Shift+Alt+Up", KEY_MAX + 7, true, false, "kUP4", Outcome::Event, Key::Up, 0, true, true, false},
      {"Ctrl+Alt+Delete", KEY_MAX + 8, true, false, "kDC7", Outcome::Event, Key::Delete, 0, true, false, true},
      {"unknown extended", KEY_MAX + 9, true, false, "kxIN", Outcome::Ignored, Key::None, 0, false, false, false},
      {"extended without digit", KEY_MAX + 9, true, false, "kDN", Outcome::Ignored, Key::None, 0, false, false, false},
      {"unknown key code", KEY_SUSPEND, true, false, "", Outcome::Ignored, Key::None, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedKey d = DecodeKey(c.wch, c.isKeyCode, c.escPrefix, c.extendedName);
    // An assertion, so a wrong outcome ends the whole table here instead of comparing an event
    // that was not expected.
    ASSERT_EQ(d.outcome, c.outcome);
    if (c.outcome != Outcome::Event) continue;
    EXPECT_EQ(d.event.kind, InputEvent::Kind::Key);
    EXPECT_EQ(d.event.key, c.key);
    if (c.key == Key::Char) {
      EXPECT_EQ(d.event.ch, c.ch);
    }
    EXPECT_EQ(d.event.alt, c.alt);
    EXPECT_EQ(d.event.shift, c.shift);
    EXPECT_EQ(d.event.ctrl, c.ctrl);
  }
}

TEST(DecodeKey, EveryCp437GlyphTypedBecomesItsByte) {
  // Glyphs of the bytes below 0x20 (U+263A for 0x01) arrive as those bytes, without ctrl:
  // typed, not control keys.
  for (int b = 1; b < 256; ++b) {
    // Byte 0 is left out by the loop; the table covers code 0 as ignored.
    const char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(b));
    if (glyph < 0x80) continue;  // ASCII and its control codes are tested above
    const DecodedKey d = DecodeKey(static_cast<int>(glyph), false, false);
    ASSERT_EQ(d.outcome, Outcome::Event) << "byte " << b;
    // Byte 1 typed as a glyph and Ctrl+A both have ch 1, so the ctrl flag checked next is what
    // tells them apart.
    EXPECT_EQ(d.event.ch, b) << "byte " << b;
    EXPECT_FALSE(d.event.ctrl) << "byte " << b;
  }
}

}  // namespace
}  // namespace brix::forms::terminal
