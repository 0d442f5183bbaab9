/*
 * Checks fixed-width text fields and the small string helpers around them. StoreFixed fills or
 * cuts text to a byte field and FixedToText hands the field back whole, so taking off padding is a
 * separate step for the Trim functions. Tables run through blanks, NULs and bytes above 0x7F,
 * since these are where C string handling or signed characters would give different results.
 */
#include "fileio/fixed_text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fileio/error_code.hpp"

namespace brix::fileio {
namespace {

// Building from iterators keeps NUL bytes, so whole fields can be compared as strings.
std::string Bytes(const std::vector<std::uint8_t>& field) {
  return std::string(field.begin(), field.end());
}

TEST(FixedTextTest, StoreFillsWithBlanksOrCuts) {
  struct Case {
    std::size_t width;
    std::string text;
    std::string stored;
  };
  // Text shorter than the width is filled with blanks, longer text loses its end. A NUL is stored
  // like any other byte: three bytes "a\0b" in width 4 gain one blank. The explicit lengths keep
  // those NULs in the literals.
  const std::vector<Case> cases = {
      {8, "abc", "abc     "},
      {8, "abcdefghij", "abcdefgh"},
      {8, "abcdefgh", "abcdefgh"},
      {8, "", "        "},
      {4, std::string("a\0b", 3), std::string("a\0b ", 4)},
      {3, "\xDB\xB3\x01", "\xDB\xB3\x01"},
      {0, "abc", ""},
  };
  for (const auto& c : cases) {
    // Starting from zero bytes makes a position the store failed to fill differ from a blank.
    std::vector<std::uint8_t> field(c.width, 0x00);
    StoreFixed(field, c.text);
    EXPECT_EQ(Bytes(field), c.stored) << "width " << c.width << ", text \"" << c.text << "\"";
    EXPECT_EQ(FixedToText(field), c.stored);
  }
}

TEST(FixedTextTest, StoreTouchesOnlyTheField) {
  std::vector<std::uint8_t> record(12, 0x00);
  // The span covers bytes 2 to 9, so bytes 0, 1, 10 and 11 must keep their zeros.
  StoreFixed(std::span(record).subspan(2, 8), "xy");
  EXPECT_EQ(Bytes(record), std::string("\0\0xy      \0\0", 12));
}

TEST(FixedTextTest, ReadGivesAllBytesAsTheyAre) {
  const std::vector<std::uint8_t> field = {'A', 0x00, ' ', 0xFF, ' ', ' '};
  EXPECT_EQ(FixedToText(field), std::string("A\0 \xFF  ", 6));
}

TEST(TrimTest, RemovesBlanksOnly) {
  struct Case {
    std::string text;
    std::string right, left, both;
  };
  const std::string zeros(40, '\0');
  // Blank means the space character here: tabs and NULs stay, so a field of 40 zero bytes does not
  // trim to empty. In the last row the NUL also shields nothing but itself, as the blank after it
  // still goes.
  const std::vector<Case> cases = {
      {"abc     ", "abc", "abc     ", "abc"},
      {"   abc", "   abc", "abc", "abc"},
      {"  a b  ", "  a b", "a b  ", "a b"},
      {"", "", "", ""},
      {"     ", "", "", ""},
      {zeros, zeros, zeros, zeros},
      {"\tabc\t", "\tabc\t", "\tabc\t", "\tabc\t"},
      {std::string(" a\0 ", 4), std::string(" a\0", 3), std::string("a\0 ", 3),
       std::string("a\0", 2)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrimRight(c.text), c.right) << "text \"" << c.text << "\"";
    EXPECT_EQ(TrimLeft(c.text), c.left) << "text \"" << c.text << "\"";
    EXPECT_EQ(Trim(c.text), c.both) << "text \"" << c.text << "\"";
  }
}

TEST(TextOpsTest, LeftCharOfCodeOf) {
  EXPECT_EQ(Left("abcdef", 3), "abc");
  EXPECT_EQ(Left("ab", 5), "ab");
  EXPECT_EQ(Left("ab", 0), "");
  // A negative count gives empty text instead of an error.
  EXPECT_EQ(Left("ab", -1), "");
  EXPECT_EQ(CharOf(255), "\xFF");
  EXPECT_EQ(CharOf(0), std::string(1, '\0'));
  EXPECT_EQ(CodeOf("\xFF"), 255);
  EXPECT_EQ(CodeOf("Mx"), 'M');
  // These lie just outside the accepted codes 0 to 255.
  for (long bad : {256L, -1L}) {
    try {
      CharOf(bad);
      ADD_FAILURE() << bad;
    } catch (const FileError& error) {
      EXPECT_EQ(error.Code(), ErrorCode::IllegalFunctionCall) << bad;
    }
  }
  try {
    CodeOf("");
    ADD_FAILURE();
  } catch (const FileError& error) {
    EXPECT_EQ(error.Code(), ErrorCode::IllegalFunctionCall);
  }
}

TEST(TextOpsTest, ComparesBytesUnsignedThenLength) {
  struct Case {
    std::string a, b;
    int sign;
  };
  // No padding is applied, so "a " sorts after "a". The byte 0x80 must sort after 0x7F; as a
  // signed char it would be -128 and sort before.
  const std::vector<Case> cases = {
      {"abc", "abc", 0},  {"abc", "abd", -1}, {"ab", "abc", -1}, {"abc", "ab", 1},
      {"ABC", "abc", -1}, {"a ", "a", 1},     {"\xFF", "a", 1},  {"\x80", "\x7F", 1},
      {"", "", 0},        {"", "a", -1},
  };
  for (const auto& c : cases) {
    const int result = CompareText(c.a, c.b);
    // Reduces the result to -1, 0 or 1, as its size is not part of the contract tested.
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << "\"" << c.a << "\" vs \"" << c.b << "\"";
  }
}

}  // namespace
}  // namespace brix::fileio
