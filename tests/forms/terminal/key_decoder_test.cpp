#include "forms/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <string>

#include "codepage/cp437.hpp"

namespace brix::forms::terminal {
namespace {

using Outcome = DecodedKey::Outcome;

constexpr bool kCode = true, kChar = false;  // wch is a key code / a character
constexpr bool kEsc = true, kNoEsc = false;  // an ESC came just before

struct Case {
  const char* name;
  int wch;
  bool isKeyCode;
  bool escPrefix;
  const char* extendedName;
  Outcome outcome;
  Key key;
  int ch;
  const char* mods;  // A Alt, S Shift, C Ctrl
};

TEST(DecodeKey, Table) {
  // clang-format off
  const Case cases[] = {
      {"letter", 'a', kChar, kNoEsc, "", Outcome::Event, Key::Char, 'a', ""},
      {"Alt+letter", 'q', kChar, kEsc, "", Outcome::Event, Key::Char, 'q', "A"},
      {"Alt+capital", 'Q', kChar, kEsc, "", Outcome::Event, Key::Char, 'Q', "A"},
      {"e acute", 0x00E9, kChar, kNoEsc, "", Outcome::Event, Key::Char, 0x82, ""},
      {"frame glyph", 0x2502, kChar, kNoEsc, "", Outcome::Event, Key::Char, 0xB3, ""},
      {"no-break space", 0x00A0, kChar, kNoEsc, "", Outcome::Event, Key::Char, 0xFF, ""},
      {"euro refused", 0x20AC, kChar, kNoEsc, "", Outcome::Refused, Key::None, 0, ""},
      {"CJK refused", 0x4E2D, kChar, kNoEsc, "", Outcome::Refused, Key::None, 0, ""},
      {"emoji refused", 0x1F600, kChar, kNoEsc, "", Outcome::Refused, Key::None, 0, ""},
      {"C1 control refused", 0x009B, kChar, kNoEsc, "", Outcome::Refused, Key::None, 0, ""},
      {"Enter as CR", 13, kChar, kNoEsc, "", Outcome::Event, Key::Char, 13, ""},
      {"Enter as LF", 10, kChar, kNoEsc, "", Outcome::Event, Key::Char, 13, ""},
      {"KEY_ENTER", KEY_ENTER, kCode, kNoEsc, "", Outcome::Event, Key::Char, 13, ""},
      {"Esc", 27, kChar, kNoEsc, "", Outcome::Event, Key::Char, 27, ""},
      {"Tab", 9, kChar, kNoEsc, "", Outcome::Event, Key::Tab, 0, ""},
      {"Shift+Tab", KEY_BTAB, kCode, kNoEsc, "", Outcome::Event, Key::BackTab, 0, "S"},
      {"Backspace DEL", 127, kChar, kNoEsc, "", Outcome::Event, Key::Backspace, 0, ""},
      {"Backspace BS", 8, kChar, kNoEsc, "", Outcome::Event, Key::Backspace, 0, ""},
      {"KEY_BACKSPACE", KEY_BACKSPACE, kCode, kNoEsc, "", Outcome::Event, Key::Backspace, 0, ""},
      {"Ctrl+A", 1, kChar, kNoEsc, "", Outcome::Event, Key::Char, 1, "C"},
      {"Ctrl+Z", 26, kChar, kNoEsc, "", Outcome::Event, Key::Char, 26, "C"},
      {"Ctrl+Space ignored", 0, kChar, kNoEsc, "", Outcome::Ignored, Key::None, 0, ""},
      {"Up", KEY_UP, kCode, kNoEsc, "", Outcome::Event, Key::Up, 0, ""},
      {"Alt+Down by prefix", KEY_DOWN, kCode, kEsc, "", Outcome::Event, Key::Down, 0, "A"},
      {"Delete", KEY_DC, kCode, kNoEsc, "", Outcome::Event, Key::Delete, 0, ""},
      {"Shift+Delete", KEY_SDC, kCode, kNoEsc, "", Outcome::Event, Key::Delete, 0, "S"},
      {"PageDown", KEY_NPAGE, kCode, kNoEsc, "", Outcome::Event, Key::PageDown, 0, ""},
      {"Shift+Left", KEY_SLEFT, kCode, kNoEsc, "", Outcome::Event, Key::Left, 0, "S"},
      {"F1", KEY_F(1), kCode, kNoEsc, "", Outcome::Event, Key::F1, 0, ""},
      {"F4", KEY_F(4), kCode, kNoEsc, "", Outcome::Event, Key::F4, 0, ""},
      {"F12", KEY_F(12), kCode, kNoEsc, "", Outcome::Event, Key::F12, 0, ""},
      {"Shift+F3 as F15", KEY_F(15), kCode, kNoEsc, "", Outcome::Event, Key::F3, 0, "S"},
      {"Ctrl+F5 as F29", KEY_F(29), kCode, kNoEsc, "", Outcome::Event, Key::F5, 0, "C"},
      {"Alt+F4 by prefix", KEY_F(4), kCode, kEsc, "", Outcome::Event, Key::F4, 0, "A"},
      {"F40 ignored", KEY_F(40), kCode, kNoEsc, "", Outcome::Ignored, Key::None, 0, ""},
      {"Alt+Down extended", KEY_MAX + 5, kCode, kNoEsc, "kDN3", Outcome::Event, Key::Down, 0, "A"},
      {"Ctrl+Right ext", KEY_MAX + 6, kCode, kNoEsc, "kRIT5", Outcome::Event, Key::Right, 0, "C"},
      {"Shift+Alt+Up", KEY_MAX + 7, kCode, kNoEsc, "kUP4", Outcome::Event, Key::Up, 0, "AS"},
      {"Ctrl+Alt+Delete", KEY_MAX + 8, kCode, kNoEsc, "kDC7", Outcome::Event, Key::Delete, 0, "AC"},
      {"unknown extended", KEY_MAX + 9, kCode, kNoEsc, "kxIN", Outcome::Ignored, Key::None, 0, ""},
      {"ext without digit", KEY_MAX + 9, kCode, kNoEsc, "kDN", Outcome::Ignored, Key::None, 0, ""},
      {"unknown key code", KEY_SUSPEND, kCode, kNoEsc, "", Outcome::Ignored, Key::None, 0, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedKey d = DecodeKey(c.wch, c.isKeyCode, c.escPrefix, c.extendedName);
    ASSERT_EQ(d.outcome, c.outcome);
    if (c.outcome != Outcome::Event) continue;
    EXPECT_EQ(d.event.kind, InputEvent::Kind::Key);
    EXPECT_EQ(d.event.key, c.key);
    if (c.key == Key::Char) {
      EXPECT_EQ(d.event.ch, c.ch);
    }
    const std::string mods = c.mods;
    EXPECT_EQ(d.event.alt, mods.find('A') != std::string::npos);
    EXPECT_EQ(d.event.shift, mods.find('S') != std::string::npos);
    EXPECT_EQ(d.event.ctrl, mods.find('C') != std::string::npos);
  }
}

TEST(DecodeKey, EveryCp437GlyphTypedBecomesItsByte) {
  // Glyphs of the bytes below 0x20 (U+263A for 0x01) arrive as those bytes, without ctrl:
  // typed, not control keys.
  for (int b = 1; b < 256; ++b) {
    const char32_t glyph = codepage::Cp437ToUnicode(static_cast<std::uint8_t>(b));
    if (glyph < 0x80) continue;  // ASCII and its control codes are tested above
    const DecodedKey d = DecodeKey(static_cast<int>(glyph), false, false);
    ASSERT_EQ(d.outcome, Outcome::Event) << "byte " << b;
    EXPECT_EQ(d.event.ch, b) << "byte " << b;
    EXPECT_FALSE(d.event.ctrl) << "byte " << b;
  }
}

}  // namespace
}  // namespace brix::forms::terminal
