/*
 * Plays terminal input to a KeyDecoder and compares what comes out with short text such as
 * Alt+Down. Decode feeds timed pieces to a fresh decoder, calls Expire where a waiting backend
 * would, and joins the described items with bars. The times are made up, so no test sleeps and the
 * 25 ms window does not depend on the machine's speed. Tables cover key and mouse sequences,
 * dropped input, timing, pastes and characters; the last test feeds the decoder directly, one code
 * page glyph at a time.
 */
#include "forms/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>

#include "codepage/cp437.hpp"

namespace brix::forms::terminal {
namespace {

using namespace std::chrono_literals;
using Clock = KeyDecoder::Clock;

// What came out, one word per item, so that a table row reads as the operator's keys:
// "Char 61", "Up", "Alt+End", "Shift+F3", "Ctrl+Char 01", "Press 4,2", "Refused".
std::string Describe(const DecodedInput& d) {
  // Indexed by the numeric value of Key, so the names must keep the enum's order; a key added
  // there needs its name at the same place here.
  static const char* const kKeys[] = {
      "None", "Char",   "Tab",      "BackTab", "Left",   "Right",     "Up",  "Down", "Home",
      "End",  "PageUp", "PageDown", "Insert",  "Delete", "Backspace", "F1",  "F2",   "F3",
      "F4",   "F5",     "F6",       "F7",      "F8",     "F9",        "F10", "F11",  "F12",
  };
  std::ostringstream out;
  if (d.kind == DecodedInput::Kind::Refused) return "Refused";
  if (d.key.kind == InputEvent::Kind::Paste) {
    std::string text;
    for (char c : d.key.text) text += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
    return "Paste \"" + text + "\"";
  }
  if (d.kind == DecodedInput::Kind::Mouse) {
    static const char* const kButtons[] = {"Press", "Release", "WheelUp", "WheelDown"};
    out << kButtons[static_cast<int>(d.button)] << ' ' << d.x << ',' << d.y;
    return out.str();
  }
  // The order is fixed whatever a case is called: Shift+Alt+Up is expected as Alt+Shift+Up.
  if (d.key.ctrl) out << "Ctrl+";
  if (d.key.alt) out << "Alt+";
  if (d.key.shift) out << "Shift+";
  out << kKeys[static_cast<int>(d.key.key)];
  if (d.key.key == Key::Char) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", d.key.ch);
    out << ' ' << hex;
  }
  return out.str();
}

// Times count from the start of the story and must not go down from piece to piece. A view made
// from a plain literal stops at the first NUL, so a NUL byte needs an explicit length.
struct Arrival {
  std::string_view bytes;
  int atMs;
};

// Feeds each piece at its time, then lets every held byte expire: the whole story.
std::string Decode(std::initializer_list<Arrival> arrivals, bool utf8 = true) {
  KeyDecoder decoder(utf8, 25ms);
  const Clock::time_point start{};
  std::string out;
  const auto add = [&](const std::vector<DecodedInput>& items) {
    for (const DecodedInput& d : items) out += (out.empty() ? "" : " | ") + Describe(d);
  };
  for (const Arrival& a : arrivals) {
    const Clock::time_point at = start + std::chrono::milliseconds(a.atMs);
    // A backend waits until the deadline when nothing comes: so does the story.
    if (const auto deadline = decoder.Deadline(); deadline && *deadline <= at) {
      // Expire gets the deadline, not the later arrival time, and runs before the new bytes are
      // fed. With Esc at 0 and q at 300, the Esc comes out first and q is then a plain letter.
      add(decoder.Expire(*deadline));
    }
    add(decoder.Feed(a.bytes, at));
  }
  if (const auto deadline = decoder.Deadline()) add(decoder.Expire(*deadline));
  EXPECT_FALSE(decoder.Deadline()) << "nothing may stay held after its window";
  return out;
}

// The list of arrivals does not own its array, which lives only as long as the table it is written
// in; a copied Case must not outlive that table.
struct Case {
  const char* name;
  std::initializer_list<Arrival> arrivals;
  const char* keys;
};

// xterm sends modifiers as 1 plus shift 1, alt 2 and ctrl 4, so 1;5C is Ctrl+Right and 1;4A is
// Alt+Shift+Up. rxvt changes the last byte instead: $ for shift, ^ for ctrl, @ for both. Mouse
// positions count from 1 in the input and from 0 in the result: SGR 5;3 gives 4,2. The X10 form
// also adds 32 to each value, so byte FF is column 255 - 32 - 1 = 222. A wheel's release yields
// nothing, hence two items from three sequences.
TEST(KeyDecoder, SequencesOfEveryTerminalWhateverTermSays) {
  // clang-format off
  const Case cases[] = {
      {"letter", {{"a", 0}}, "Char 61"},
      {"text in one read", {{"ab1", 0}}, "Char 61 | Char 62 | Char 31"},
      {"Enter CR", {{"\r", 0}}, "Char 0D"},
      {"Enter LF", {{"\n", 0}}, "Char 0D"},
      {"Tab", {{"\t", 0}}, "Tab"},
      {"Backspace DEL", {{"\x7f", 0}}, "Backspace"},
      {"Backspace BS", {{"\b", 0}}, "Backspace"},
      {"Ctrl+A", {{"\x01", 0}}, "Ctrl+Char 01"},
      {"Ctrl+Space nothing", {{std::string_view("\0", 1), 0}}, ""},
      // xterm, normal and application cursor mode, with modifiers
      {"Up CSI", {{"\x1b[A", 0}}, "Up"},
      {"Up SS3", {{"\x1bOA", 0}}, "Up"},
      {"Home CSI H", {{"\x1b[H", 0}}, "Home"},
      {"End SS3 F", {{"\x1bOF", 0}}, "End"},
      {"Alt+Down xterm", {{"\x1b[1;3B", 0}}, "Alt+Down"},
      {"Ctrl+Right xterm", {{"\x1b[1;5C", 0}}, "Ctrl+Right"},
      {"Shift+Alt+Up", {{"\x1b[1;4A", 0}}, "Alt+Shift+Up"},
      {"Shift+Tab", {{"\x1b[Z", 0}}, "Shift+BackTab"},
      {"F1 SS3", {{"\x1bOP", 0}}, "F1"},
      {"F4 SS3", {{"\x1bOS", 0}}, "F4"},
      {"Shift+F3 xterm", {{"\x1b[1;2R", 0}}, "Shift+F3"},
      {"Shift+F1 old xterm", {{"\x1bO2P", 0}}, "Shift+F1"},
      // vt220 and xterm: CSI n ~
      {"Home 1~", {{"\x1b[1~", 0}}, "Home"},
      {"Insert 2~", {{"\x1b[2~", 0}}, "Insert"},
      {"Delete 3~", {{"\x1b[3~", 0}}, "Delete"},
      {"End 4~", {{"\x1b[4~", 0}}, "End"},
      {"PgUp 5~", {{"\x1b[5~", 0}}, "PageUp"},
      {"PgDn 6~", {{"\x1b[6~", 0}}, "PageDown"},
      {"Ctrl+Delete", {{"\x1b[3;5~", 0}}, "Ctrl+Delete"},
      {"F1 vt220", {{"\x1b[11~", 0}}, "F1"},
      {"F5", {{"\x1b[15~", 0}}, "F5"},
      {"F6", {{"\x1b[17~", 0}}, "F6"},
      {"F10", {{"\x1b[21~", 0}}, "F10"},
      {"F11", {{"\x1b[23~", 0}}, "F11"},
      {"F12", {{"\x1b[24~", 0}}, "F12"},
      {"Shift+F5", {{"\x1b[15;2~", 0}}, "Shift+F5"},
      // rxvt
      {"Home 7~", {{"\x1b[7~", 0}}, "Home"},
      {"End 8~", {{"\x1b[8~", 0}}, "End"},
      {"Shift+Insert rxvt", {{"\x1b[2$", 0}}, "Shift+Insert"},
      {"Ctrl+PgUp rxvt", {{"\x1b[5^", 0}}, "Ctrl+PageUp"},
      {"Ctrl+Shift+End rxvt", {{"\x1b[8@", 0}}, "Ctrl+Shift+End"},
      {"Shift+Up rxvt", {{"\x1b[a", 0}}, "Shift+Up"},
      {"Ctrl+Left rxvt", {{"\x1bOd", 0}}, "Ctrl+Left"},
      // the Linux console
      {"F1 console", {{"\x1b[[A", 0}}, "F1"},
      {"F5 console", {{"\x1b[[E", 0}}, "F5"},
      // the keypad in application mode
      {"keypad 7", {{"\x1bOw", 0}}, "Char 37"},
      {"keypad Enter", {{"\x1bOM", 0}}, "Char 0D"},
      {"keypad minus", {{"\x1bOm", 0}}, "Char 2D"},
      // the mouse
      {"SGR press", {{"\x1b[<0;5;3M", 0}}, "Press 4,2"},
      {"SGR release", {{"\x1b[<0;5;3m", 0}}, "Release 4,2"},
      {"SGR wheel", {{"\x1b[<64;1;1M\x1b[<64;1;1m\x1b[<65;2;1M", 0}},
       "WheelUp 0,0 | WheelDown 1,0"},
      {"SGR right button dropped", {{"\x1b[<2;5;3M", 0}}, ""},
      {"X10 press and release", {{"\x1b[M !\"\x1b[M#!\"", 0}}, "Press 0,1 | Release 0,1"},
      {"X10 beyond column 94", {{"\x1b[M \xff!", 0}}, "Press 222,0"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Decode(c.arrivals), c.keys) << c.name;
}

// An empty result means that not even Refused comes out and that no tail of the sequence leaks
// through as typed letters. ESC [1;5 is held until its window ends and then dropped, unlike a bare
// ESC [, which becomes Alt+[ in the timing test.
TEST(KeyDecoder, UnknownCompleteSequencesAreDroppedWhole) {
  // clang-format off
  const Case cases[] = {
      {"unknown tilde code", {{"\x1b[99~a", 0}}, "Char 61"},
      {"a paste's end mark alone", {{"\x1b[201~x", 0}}, "Char 78"},
      {"focus in and out", {{"\x1b[I\x1b[O", 0}}, ""},
      {"kitty CSI u", {{"\x1b[97;5u", 0}}, ""},
      {"private reply", {{"\x1b[?1;2c", 0}}, ""},
      {"intermediate", {{"\x1b[1 q", 0}}, ""},
      {"unknown SS3", {{"\x1bOz", 0}}, ""},
      {"urxvt mouse", {{"\x1b[32;10;5M", 0}}, ""},
      {"keypad 5", {{"\x1b[E", 0}}, ""},
      {"console code beyond F5", {{"\x1b[[Z", 0}}, ""},
      {"End with too many parameters", {{"\x1b[1;2;3F", 0}}, ""},
      // A byte that cannot belong to a sequence ends it; the byte itself is read afresh.
      {"broken by a control code", {{"\x1b[12\tb", 0}}, "Tab | Char 62"},
      {"broken by a new sequence", {{"\x1b[1\x1b[A", 0}}, "Up"},
      {"cut off: never completed", {{"\x1b[1;5", 0}}, ""},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Decode(c.arrivals), c.keys) << c.name;
}

// Within the window an Esc joins what follows: q at 10 gives Alt+q, q at 300 gives Esc and q.
// After two Escs the next bytes decide: a known sequence becomes Alt plus its key, while before x
// the first Esc stands alone and the second makes Alt+x. A sequence that runs out of time after
// ESC [4 is lost, so the ~ at 100 is a typed character and does not complete End.
TEST(KeyDecoder, TimeTellsASequenceFromEscTypedByHand) {
  // clang-format off
  const Case cases[] = {
      {"lone Esc", {{"\x1b", 0}}, "Char 1B"},
      {"two Esc in one read", {{"\x1b\x1b", 0}}, "Char 1B | Char 1B"},
      {"Alt+letter", {{"\x1bq", 0}}, "Alt+Char 71"},
      {"Alt+letter in two reads", {{"\x1b", 0}, {"q", 10}}, "Alt+Char 71"},
      {"Esc then a letter by hand", {{"\x1b", 0}, {"q", 300}}, "Char 1B | Char 71"},
      {"Esc then [ by hand", {{"\x1b", 0}, {"[A", 200}}, "Char 1B | Char 5B | Char 41"},
      {"Alt+[ alone", {{"\x1b[", 0}}, "Alt+Char 5B"},
      {"Alt+O alone", {{"\x1bO", 0}}, "Alt+Char 4F"},
      {"End in three reads", {{"\x1b", 0}, {"[4", 5}, {"~", 12}}, "End"},
      {"SGR click split", {{"\x1b[<0;5", 0}, {";3M", 8}}, "Press 4,2"},
      {"sequence left unfinished, then a letter", {{"\x1b[4", 0}, {"~", 100}},
       "Char 7E"},
      {"Alt+Down as ESC then a sequence", {{"\x1b\x1bOB", 0}}, "Alt+Down"},
      {"Alt+F1 in two reads", {{"\x1b", 0}, {"\x1b[11~", 3}}, "Alt+F1"},
      {"Alt+Tab", {{"\x1b\t", 0}}, "Alt+Tab"},
      {"Alt+e acute", {{"\x1b\xc3\xa9", 0}}, "Alt+Char 82"},
      {"Esc, Esc then a letter", {{"\x1b\x1bx", 0}}, "Char 1B | Alt+Char 78"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Decode(c.arrivals), c.keys) << c.name;
}

// Inside a paste the window cuts nothing: pauses of 400 and 500 ms and an end mark split over two
// reads still give one event. An escape loses only its ESC byte, so [A stays as text. A character
// without a code page byte gives a Refused ahead of the paste, which keeps the rest.
TEST(KeyDecoder, ABracketedPasteIsOneEvent) {
  // clang-format off
  const Case cases[] = {
      {"in one read", {{"\x1b[200~12a4\x1b[201~", 0}}, "Paste \"12a4\""},
      {"split and slow", {{"\x1b[200~12", 0}, {"a", 500}, {"4\x1b[2", 900}, {"01~x", 1000}},
       "Paste \"12a4\" | Char 78"},
      {"line breaks kept, controls left out", {{"\x1b[200~a\r\nb\tc\x1b[201~", 0}},
       "Paste \"a\\r\\nbc\""},
      {"an escape inside is text", {{"\x1b[200~\x1b[Ax\x1b[201~", 0}}, "Paste \"[Ax\""},
      {"UTF-8 to code page", {{"\x1b[200~\xc3\xa9\xe2\x82\xac!\x1b[201~", 0}},
       "Refused | Paste \"\x82!\""},
      {"empty", {{"\x1b[200~\x1b[201~", 0}}, ""},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Decode(c.arrivals), c.keys) << c.name;
}

// A broken UTF-8 character gives one Refused, and the byte that broke it is read afresh: C3 then x
// gives Refused and x. E0 80 AF spells / in three bytes where only the one-byte form is valid. A
// character cut off by the end of input is refused when its window ends.
TEST(KeyDecoder, CharactersBecomeCodePageBytesOrAreRefused) {
  // clang-format off
  const Case cases[] = {
      {"e acute", {{"\xc3\xa9", 0}}, "Char 82"},
      {"frame glyph", {{"\xe2\x94\x82", 0}}, "Char B3"},
      {"no-break space", {{"\xc2\xa0", 0}}, "Char FF"},
      {"split over reads", {{"\xe2", 0}, {"\x94", 2}, {"\x82", 4}}, "Char B3"},
      {"euro refused", {{"\xe2\x82\xac", 0}}, "Refused"},
      {"emoji refused", {{"\xf0\x9f\x98\x80", 0}}, "Refused"},
      {"C1 control refused", {{"\xc2\x9b", 0}}, "Refused"},
      {"stray continuation", {{"\x80x", 0}}, "Refused | Char 78"},
      {"broken by a letter", {{"\xc3x", 0}}, "Refused | Char 78"},
      {"overlong", {{"\xe0\x80\xaf", 0}}, "Refused"},
      {"cut off", {{"\xe2\x94", 0}}, "Refused"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Decode(c.arrivals), c.keys) << c.name;
  // Without UTF-8 a byte is its own code point: E9 is U+00E9, which the code page holds at 82.
  EXPECT_EQ(Decode({{"\xe9", 0}}, /*utf8=*/false), "Char 82") << "ISO 8859-1 e acute";
}

TEST(KeyDecoder, EveryCp437GlyphTypedBecomesItsByte) {
  // Glyphs of the bytes below 0x20 (U+263A for 0x01) arrive as those bytes, without ctrl:
  // typed, not control keys.
  for (int b = 1; b < 256; ++b) {
    const char32_t glyph = codepage::Cp437ToUnicode(static_cast<std::uint8_t>(b));
    if (glyph < 0x80) continue;  // ASCII and its control codes are tested above
    std::string utf8;
    if (glyph < 0x800) {
      utf8 = {static_cast<char>(0xC0 | (glyph >> 6)), static_cast<char>(0x80 | (glyph & 0x3F))};
    } else {
      // Three bytes are enough, as the code page has no glyph beyond U+FFFF: U+2502 gives E2 94
      // 82.
      utf8 = {static_cast<char>(0xE0 | (glyph >> 12)),
              static_cast<char>(0x80 | ((glyph >> 6) & 0x3F)),
              static_cast<char>(0x80 | (glyph & 0x3F))};
    }
    KeyDecoder decoder;
    const std::vector<DecodedInput> out = decoder.Feed(utf8, Clock::time_point{});
    // A complete character comes out of Feed at once, without Expire. ASSERT stops the test here,
    // so out[0] is not read from an empty vector.
    ASSERT_EQ(out.size(), 1u) << "byte " << b;
    EXPECT_EQ(out[0].key.ch, b) << "byte " << b;
    // Ctrl+A gives byte 01 too; this flag tells it from the typed glyph.
    EXPECT_FALSE(out[0].key.ctrl) << "byte " << b;
  }
}

}  // namespace
}  // namespace brix::forms::terminal
