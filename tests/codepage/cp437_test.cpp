#include "codepage/cp437.hpp"

#include <gtest/gtest.h>

#include <set>

namespace brix::codepage {
namespace {

TEST(Cp437, EveryByteRoundTripsThroughItsGlyph) {
  std::set<char32_t> seen;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const char32_t glyph = Cp437ToUnicode(byte);
    // insert reports false for a glyph already seen, so passing for all 256 bytes proves that no
    // two share one. Without that the way back could not be unique.
    EXPECT_TRUE(seen.insert(glyph).second) << "byte " << b << " shares its glyph";
    const auto back = UnicodeToCp437(glyph);
    // ASSERT rather than EXPECT, as the next line dereferences the optional.
    ASSERT_TRUE(back.has_value()) << "byte " << b;
    EXPECT_EQ(*back, byte) << "byte " << b;
    // Only 0x00 may map to a C0 control, DEL or C1 control; it is drawn as a blank.
    if (b != 0) {
      EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << "byte " << b;
    }
  }
}

TEST(Cp437, ChosenGlyphs) {
  struct Case {
    std::uint8_t byte;
    char32_t glyph;
    const char* utf8;
  };
  const Case cases[] = {
      {0x00, 0x0000, ""},       {0x01, 0x263A, "\u263A"}, {0x0D, 0x266A, "\u266A"},
      {0x1B, 0x2190, "\u2190"}, {0x41, U'A', "A"},        {0x7F, 0x2302, "\u2302"},
      {0x80, 0x00C7, "\u00C7"}, {0x82, 0x00E9, "\u00E9"}, {0xB3, 0x2502, "\u2502"},
      {0xC9, 0x2554, "\u2554"}, {0xDB, 0x2588, "\u2588"}, {0xE1, 0x00DF, "\u00DF"},
      {0xFE, 0x25A0, "\u25A0"}, {0xFF, 0x00A0, "\u00A0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph) << "byte " << int(c.byte);
    std::string out;
    AppendUtf8(out, c.glyph);
    // U+0000 in UTF-8 is a single NUL byte, which the const char* in the table cannot express, so
    // this row checks only the glyph.
    if (c.byte == 0) out.clear();
    EXPECT_EQ(out, c.utf8) << "byte " << int(c.byte);
  }
}

TEST(Cp437, TextBecomesUtf8WithoutControlBytes) {
  const std::string text = "A\x1B[2J\x07\x0D\x0A\x82\xFF";
  // Line breaks are not kept as such: 0x0D and 0x0A become the glyphs U+266A and U+25D9 like any
  // other byte.
  const std::string utf8 = Cp437ToUtf8(text);
  EXPECT_EQ(utf8, "A\u2190[2J\u2022\u266A\u25D9\u00E9\u00A0");
  // Without the cast, a signed char would make every UTF-8 byte from 0x80 up negative and so less
  // than 0x20.
  for (char c : utf8)
    EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << "control byte in output";
}

TEST(Cp437, UnicodeWithoutAByteIsRefused) {
  // 0x0007 is refused although byte 0x07 exists: that byte stands for its glyph U+2022, not for
  // the control character.
  const char32_t refused[] = {0x20AC /* euro */, 0x4E2D, 0x1F600, 0x0007, 0x001B, 0x0080, 0xFFFD};
  for (char32_t cp : refused)
    EXPECT_FALSE(UnicodeToCp437(cp).has_value()) << std::hex << uint32_t(cp);
}

TEST(Cp437, LookAlikesMapToTheirGlyph) {
  struct Case {
    char32_t cp;
    std::uint8_t byte;
  };
  // These go one way only. U+03B2 gives byte 0xE1, but 0xE1 gives back U+00DF.
  const Case cases[] = {{0x03B2, 0xE1}, {0x03BC, 0xE6}, {0x2126, 0xEA}, {0x2211, 0xE4}};
  for (const Case& c : cases) EXPECT_EQ(UnicodeToCp437(c.cp), c.byte) << std::hex << uint32_t(c.cp);
}

TEST(Cp437, AsciiStandInIsAlwaysPrintable) {
  for (int b = 0; b < 256; ++b) {
    const char c = AsciiStandIn(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "byte " << b;
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(c, static_cast<char>(b)) << "ASCII byte " << b;
    }
  }
}

TEST(Cp437, ChosenAsciiStandIns) {
  struct Case {
    std::uint8_t byte;
    char standIn;
  };
  const Case cases[] = {{0x00, ' '}, {0x01, 'o'}, {0x1B, '<'}, {0x1A, '>'}, {0x82, 'e'},
                        {0x80, 'C'}, {0xA5, 'N'}, {0xB3, '|'}, {0xBA, '|'}, {0xC4, '-'},
                        {0xCD, '-'}, {0xDA, '+'}, {0xC9, '+'}, {0xC5, '+'}, {0xB1, '#'},
                        {0xDB, '#'}, {0xFE, '#'}, {0xFF, ' '}};
  for (const Case& c : cases) EXPECT_EQ(AsciiStandIn(c.byte), c.standIn) << "byte " << int(c.byte);
}

TEST(Cp437, Utf8Decoding) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u32string expected;
  };
  // A bad sequence gives one U+FFFD however many bytes it took, and the byte that breaks it off is
  // decoded afresh: E2 94 is replaced once, then C3 A9 still gives U+00E9. F4 90 80 80 would be
  // 0x110000, just past the last code point.
  const Case cases[] = {
      {"ascii", "Ab1", U"Ab1"},
      {"two bytes", "\xC3\xA9", U"\u00E9"},
      {"three bytes", "\xE2\x94\x82", U"\u2502"},
      {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
      {"stray continuation", "a\x80z", U"a\uFFFDz"},
      {"broken off by ascii", "\xC3z", U"\uFFFDz"},
      {"broken off by a lead", "\xE2\x94\xC3\xA9", U"\uFFFD\u00E9"},
      {"truncated at end", "a\xE2\x94", U"a\uFFFD"},
      {"overlong slash", "\xC0\xAF", U"\uFFFD"},
      {"overlong three", "\xE0\x80\xAF", U"\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD"},
      {"invalid lead", "\xFF", U"\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.utf8), c.expected) << c.name;
}

TEST(Cp437, EveryByteComesBackFromItsUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  // Control bytes survive because they travel as glyphs; a raw escape in UTF-8 is refused, as the
  // next test shows.
  const Cp437Text back = Utf8ToCp437(Cp437ToUtf8(all));
  EXPECT_TRUE(back.complete);
  EXPECT_EQ(back.bytes, all);
}

TEST(Cp437, Utf8TextToBytes) {
  struct Case {
    const char* name;
    std::string utf8;
    bool complete;
    std::string bytes;  // all of them, or those before the refused character
    char32_t refused;
    std::size_t refusedIndex;
  };
  const Case cases[] = {
      {"empty", "", true, "", 0, 0},
      {"ascii", "Main Board", true, "Main Board", 0, 0},
      {"accents and frames", "Caf\u00E9 \u2502\u2588", true, "Caf\x82 \xB3\xDB", 0, 0},
      {"control glyphs", "\u263A\u266A\u2190", true, "\x01\x0D\x1B", 0, 0},
      {"look-alike", "\u03BC", true, "\xE6", 0, 0},
      {"nul", std::string("a\0b", 3), true, std::string("a\0b", 3), 0, 0},
      {"euro refused", "ab\u20ACc", false, "ab", 0x20AC, 2},
      {"refused after a wide char", "\u00E9\u4E2D", false, "\x82", 0x4E2D, 1},
      {"raw escape refused", "x\x1B[2J", false, "x", 0x1B, 1},
      {"raw CR refused", "a\rb", false, "a", 0x0D, 1},
      {"malformed refused", "ok\xC3", false, "ok", 0xFFFD, 2},
      {"emoji refused first", "\U0001F600", false, "", 0x1F600, 0},
  };
  for (const Case& c : cases) {
    const Cp437Text got = Utf8ToCp437(c.utf8);
    EXPECT_EQ(got.complete, c.complete) << c.name;
    EXPECT_EQ(got.bytes, c.bytes) << c.name;
    // The last two columns are checked only for refused text; their zeros in the complete rows are
    // fillers.
    if (!c.complete) {
      EXPECT_EQ(got.refused, c.refused) << c.name;
      EXPECT_EQ(got.refusedIndex, c.refusedIndex) << c.name;
    }
  }
}

TEST(Cp437, AppendUtf8ReplacesInvalidCodePoints) {
  // The first and last surrogate, and the first value above U+10FFFF.
  const char32_t invalid[] = {0xD800, 0xDFFF, 0x110000};
  for (char32_t cp : invalid) {
    std::string out;
    AppendUtf8(out, cp);
    EXPECT_EQ(out, "\uFFFD") << std::hex << uint32_t(cp);
  }
}

}  // namespace
}  // namespace brix::codepage
