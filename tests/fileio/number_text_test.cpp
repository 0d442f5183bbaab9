/*
 * Checks the conversions between text, numbers and stored 16-bit values. TextToNumber reads
 * leniently and yields a double, RoundHalfEven settles fractions, and StoreInt16 rounds before
 * checking the range; its tests feed it from TextToNumber, so they follow the path from typed text
 * to stored value. Little-endian access, integer output and the check for a possible start of a
 * number are tested apart. Errors surface as FileError, except for a bad record offset, which
 * throws std::out_of_range.
 */
#include "fileio/number_text.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fileio/error_code.hpp"

namespace brix::fileio {
namespace {

struct NumberCase {
  std::string text;
  double value;
};

TEST(TextToNumberTest, ReadsByTheLenientRule) {
  // Blanks, tabs and line feeds are skipped even between digits, and reading stops at the first
  // character that cannot continue the number: "1 . 2 5" is 1.25, "1.2.3" is 1.2. E and D both
  // start an exponent, and one without digits is ignored, so "3E+" is 3. &H reads hexadecimal, &O
  // or a bare & octal, so "&O18" stops at the 8 and gives 1. A sign before & gives 0.
  const std::vector<NumberCase> cases = {
      {"", 0},
      {"   ", 0},
      {"abc", 0},
      {"7abc", 7},
      {"1 2", 12},
      {"  42  ", 42},
      {"\t1\n2\t3", 123},
      {"-17", -17},
      {"+17", 17},
      {"- 5", -5},
      {"--5", 0},
      {"1.5", 1.5},
      {".5", 0.5},
      {"5.", 5},
      {"1 . 2 5", 1.25},
      {"1.2.3", 1.2},
      {"-1.5E2", -150},
      {"1.5e2", 150},
      {"25E-1", 2.5},
      {"2D3", 2000},
      {"2d+2", 200},
      {"3E", 3},
      {"3E+", 3},
      {"3Ex", 3},
      {"E5", 0},
      {".", 0},
      {"-", 0},
      {"1,000", 1},
      {"12#", 12},
      {"0", 0},
      {"-0", 0},
      {"007", 7},
      {"&H1F", 31},
      {"&h1f", 31},
      {"& H 1 F", 31},
      {"&HFFFF", 65535},
      {"&HG", 0},
      {"&H", 0},
      {"&O17", 15},
      {"&o17", 15},
      {"&O18", 1},
      {"&17", 15},
      {"&", 0},
      {"&X1", 0},
      {"-&H1F", 0},
      {"32767", 32767},
      {"40000", 40000},
      // Whole numbers, read the short way, exactly as the rule reads them.
      {" 12 ", 12},
      {"- 1 2", -12},
      {"12-3", 12},
      {"+-5", 0},
      {"1\t2\n3x", 123},
      {"123456789012345", 123456789012345.0},
      {"-999999999999999", -999999999999999.0},
      {"1234567890123456", 1234567890123456.0},
      {"00000000000000000042", 42},
      {"99999999999999999", 1e17},
  };
  for (const auto& c : cases) {
    // The comparison allows a few units in the last place and treats -0 as equal to 0, so the sign
    // of zero needs its own test.
    EXPECT_DOUBLE_EQ(TextToNumber(c.text), c.value) << "text: \"" << c.text << "\"";
  }
}

// A negative zero reads, and rounds, as zero without a sign: a field stores it as 0.
TEST(TextToNumberTest, ZeroHasNoSign) {
  for (const char* text : {"-0", " - 0 ", "-000", "-0.0", "-0E5"}) {
    EXPECT_FALSE(std::signbit(TextToNumber(text))) << "text: \"" << text << "\"";
  }
  EXPECT_FALSE(std::signbit(RoundHalfEven(-0.0)));
  EXPECT_FALSE(std::signbit(RoundHalfEven(-0.4)));
}

TEST(TextToNumberTest, ExaminesOnly128CharactersAfterLeadingBlanks) {
  struct LongCase {
    std::string name;
    std::string text;
    double value;
  };
  const std::string digits127(127, '1');
  // One digit more or less changes these long values tenfold, so the cut is visible although a
  // double cannot hold 128 digits exactly.
  const std::vector<LongCase> cases = {
      // 127 ones then a 2: the 2 is the 128th character and still counts.
      {"128th character read", digits127 + "2", std::stod(digits127 + "2")},
      // Past the 128th character nothing is read, even digits.
      {"129th character dropped", std::string(128, '1') + "9", std::stod(std::string(128, '1'))},
      // Leading blanks do not use up the 128.
      {"leading blanks skipped first", std::string(200, ' ') + "5", 5},
      {"leading tabs and line feeds", std::string(100, '\t') + std::string(100, '\n') + "6", 6},
      // Blanks inside the examined part do use it up: 1 then 126 blanks then 2 is 12; a 3
      // after them is the 129th character.
      {"inner blanks count", "1" + std::string(126, ' ') + "23", 12},
      // Under 128 characters the whole text is read.
      {"short text whole", "1" + std::string(120, ' ') + "23", 123},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(TextToNumber(c.text), c.value) << c.name;
  }
}

TEST(TextToNumberTest, ExtremeExponentsDoNotMisbehave) {
  // An exponent beyond the range of a double yields infinity or zero, not an exception.
  EXPECT_TRUE(std::isinf(TextToNumber("1E99999")));
  EXPECT_LT(TextToNumber("-1E99999"), 0);
  EXPECT_EQ(TextToNumber("1E-99999"), 0);
  // Zero digits stay zero whatever the exponent; multiplying 0 by an infinite power of ten would
  // give NaN.
  EXPECT_EQ(TextToNumber("0E99999"), 0);
  // Sixty exponent digits fit no built-in integer, so accumulating them must not wrap round to a
  // small or negative exponent.
  EXPECT_TRUE(std::isinf(TextToNumber("1E" + std::string(60, '9'))));
  EXPECT_EQ(TextToNumber("1E-" + std::string(60, '9')), 0);
  // These texts are 104 and 121 characters long, inside the 128 examined, so the exponent and the
  // trailing zeros still count.
  EXPECT_DOUBLE_EQ(TextToNumber(std::string(100, '0') + "1E-1"), 0.1);
  EXPECT_DOUBLE_EQ(TextToNumber("1" + std::string(120, '0')), 1e120);
}

TEST(RoundHalfEvenTest, RoundsHalvesToTheEvenNeighbour) {
  // Exact halves go to the even neighbour: 2.5 to 2, 3.5 to 4, and likewise below zero. From 2^52
  // upward a double has no fraction, so the values at the end, around 2^52 and at 2^53, must come
  // back unchanged, as must 1e300.
  const std::vector<std::pair<double, double>> cases = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-3.5, -4},
      {0.5, 0},
      {1.5, 2},
      {-0.5, 0},
      {2.4, 2},
      {2.6, 3},
      {-2.6, -3},
      {0, 0},
      {7, 7},
      {1e300, 1e300},
      {32766.5, 32766},
      {32767.5, 32768},
      {-32768.5, -32768},
      {-7, -7},
      {-3.0, -3},
      {4503599627370495.0, 4503599627370495.0},
      {-4503599627370495.0, -4503599627370495.0},
      {9007199254740992.0, 9007199254740992.0},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(RoundHalfEven(in), out) << "value: " << in;
  }
}

TEST(StoreInt16Test, StoresRoundedValuesInRange) {
  // The range applies after rounding: -32768.5 goes to the even -32768 and just fits.
  const std::vector<std::pair<std::string, std::int16_t>> cases = {
      {"2.5", 2},           {"3.5", 4},         {"-2.5", -2}, {"32767", 32767}, {"-32768", -32768},
      {"-32768.5", -32768}, {"32766.5", 32766}, {"", 0},      {"abc", 0},       {"&H7FFF", 32767},
  };
  for (const auto& [text, stored] : cases) {
    EXPECT_EQ(StoreInt16(TextToNumber(text)), stored) << "text: \"" << text << "\"";
  }
}

TEST(StoreInt16Test, RaisesOverflowOutsideTheRange) {
  // 32767.5 rounds to 32768 and -32768.6 to -32769, both out of range. &HFFFF is 65535 and raises
  // overflow; it is not taken as the bit pattern of -1.
  const std::vector<std::string> cases = {"40000",    "32767.5", "32768",   "-32769",
                                          "-32768.6", "&HFFFF",  "1E99999", "-1E99999"};
  for (const auto& text : cases) {
    try {
      StoreInt16(TextToNumber(text), "MaxMessages");
      ADD_FAILURE() << "no error for \"" << text << "\"";
    } catch (const FileError& error) {
      EXPECT_EQ(error.Code(), ErrorCode::Overflow) << text;
      // The name passed as second argument travels in the error's file name, which lets the
      // message point at a field.
      EXPECT_EQ(error.FileName(), "MaxMessages") << text;
    }
  }
  // NaN compares false with both limits, so a test for "below or above" alone would let it
  // through.
  EXPECT_THROW(StoreInt16(std::nan("")), FileError);
}

TEST(IntegerToTextTest, HasASignPositionAndNoTrailingBlank) {
  // Zero and positive values get a blank where the minus sign would stand. LONG_MIN has no
  // positive counterpart in a long, so negating it first would overflow; its expected text holds
  // for a 64-bit long.
  const std::vector<std::pair<long, std::string>> cases = {
      {0, " 0"},
      {5, " 5"},
      {-3, "-3"},
      {32767, " 32767"},
      {-32768, "-32768"},
      {1234567890L, " 1234567890"},
      {LONG_MIN, "-9223372036854775808"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(IntegerToText(value), text) << "value: " << value;
  }
}

TEST(LittleEndianTest, ReadsAndWritesExplicitByteOrder) {
  const std::vector<std::pair<std::int16_t, std::vector<std::uint8_t>>> cases = {
      {0, {0x00, 0x00}},  {1, {0x01, 0x00}},      {0x1234, {0x34, 0x12}},
      {-1, {0xFF, 0xFF}}, {-32768, {0x00, 0x80}}, {32767, {0xFF, 0x7F}},
  };
  for (const auto& [value, bytes] : cases) {
    // The value goes into bytes 2 and 3; the 0xAA bytes around them reveal a write that strays.
    std::vector<std::uint8_t> record(5, 0xAA);
    WriteInt16LE(record, 2, value);
    EXPECT_EQ(record[0], 0xAA);
    EXPECT_EQ(record[1], 0xAA);
    EXPECT_EQ(record[2], bytes[0]) << value;
    EXPECT_EQ(record[3], bytes[1]) << value;
    EXPECT_EQ(record[4], 0xAA);
    EXPECT_EQ(ReadInt16LE(record, 2), value);
  }
  std::vector<std::uint8_t> record(4);
  // Offset 3 of 4 leaves room for one byte, and two are needed.
  EXPECT_THROW(ReadInt16LE(record, 3), std::out_of_range);
  EXPECT_THROW(WriteInt16LE(record, 4, 1), std::out_of_range);
  // The largest offset plus 2 wraps round to 1, so a bounds check done by adding would accept it.
  EXPECT_THROW(ReadInt16LE(record, static_cast<std::size_t>(-1)), std::out_of_range);
}

// The start of a number by the reading rule: every prefix of a text that reads whole as a
// number is one, and a text with a character reading would stop at is not.
TEST(IsNumberStartTest, TakesEveryBeginningOfANumberAndNothingElse) {
  // Stricter than TextToNumber, which reads "7abc" as 7. Unfinished text passes if more typing
  // could complete it, as with "-.", "1E+" or "&". An exponent needs a digit before it, so "e5"
  // and ".e5" fail, and it takes no decimal point, so "1e5." fails too.
  const std::pair<const char*, bool> cases[] = {
      {"", true},       {"  ", true},     {"-", true},    {"+12", true},  {"12.5", true},
      {".5", true},     {"-.", true},     {"1e", true},   {"1E+", true},  {"1.5D-3", true},
      {" 1 2 ", true},  {"1\t2\n", true}, {"&", true},    {"&H", true},   {"&h1f", true},
      {"&O17", true},   {"&17", true},    {"x", false},   {"12a", false}, {"1.2.3", false},
      {"--1", false},   {"1-", false},    {"e5", false},  {".e5", false}, {"1e5.", false},
      {"1e+-5", false}, {"&HG", false},   {"&O8", false}, {"&8", false},  {"&H1&", false},
      {"7abc", false},  {"1,000", false},
  };
  for (const auto& [text, start] : cases) EXPECT_EQ(IsNumberStart(text), start) << text;
}

}  // namespace
}  // namespace brix::fileio
