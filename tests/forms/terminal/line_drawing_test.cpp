/*
 * Checks how code page 437 bytes map to line glyphs, and that the mapping agrees with the ASCII
 * fallback. One test is a table of single bytes; the other runs over the whole block of frame
 * bytes and derives the expected character from the glyph, so the two functions must change
 * together.
 */
#include "forms/terminal/line_drawing.hpp"

#include <gtest/gtest.h>

#include "codepage/cp437.hpp"

namespace brix::forms::terminal {
namespace {

TEST(LineGlyphOf, FramesFoldOntoTheSingleLineSet) {
  struct Case {
    std::uint8_t byte;
    LineGlyph glyph;
  };
  // Double and mixed frames share the glyph of the single shape: C9 and D5 are UpperLeft, as DA
  // is. The half block DC has no glyph, though its neighbour DB is Block.
  const Case cases[] = {
      {0xB3, LineGlyph::VLine},      {0xBA, LineGlyph::VLine},      {0xC4, LineGlyph::HLine},
      {0xCD, LineGlyph::HLine},      {0xDA, LineGlyph::UpperLeft},  {0xC9, LineGlyph::UpperLeft},
      {0xD5, LineGlyph::UpperLeft},  {0xBF, LineGlyph::UpperRight}, {0xBB, LineGlyph::UpperRight},
      {0xC0, LineGlyph::LowerLeft},  {0xC8, LineGlyph::LowerLeft},  {0xD9, LineGlyph::LowerRight},
      {0xBC, LineGlyph::LowerRight}, {0xC3, LineGlyph::LeftTee},    {0xCC, LineGlyph::LeftTee},
      {0xB4, LineGlyph::RightTee},   {0xB9, LineGlyph::RightTee},   {0xC2, LineGlyph::TopTee},
      {0xCB, LineGlyph::TopTee},     {0xC1, LineGlyph::BottomTee},  {0xCA, LineGlyph::BottomTee},
      {0xC5, LineGlyph::Plus},       {0xCE, LineGlyph::Plus},       {0xB1, LineGlyph::Shade},
      {0xDB, LineGlyph::Block},      {0x1B, LineGlyph::ArrowLeft},  {0x10, LineGlyph::ArrowRight},
      {0x18, LineGlyph::ArrowUp},    {0x1F, LineGlyph::ArrowDown},  {0xF8, LineGlyph::Degree},
      {'A', LineGlyph::None},        {0x82, LineGlyph::None},       {0x00, LineGlyph::None},
      {0xDC, LineGlyph::None},
  };
  for (const Case& c : cases) EXPECT_EQ(LineGlyphOf(c.byte), c.glyph) << "byte " << int(c.byte);
}

// Each frame byte's stand-in agrees with its shape, so the two fallbacks never disagree.
TEST(LineGlyphOf, AgreesWithTheAsciiStandIns) {
  for (int b = 0xB3; b <= 0xDA; ++b) {
    const LineGlyph g = LineGlyphOf(static_cast<std::uint8_t>(b));
    const char standIn = codepage::AsciiStandIn(static_cast<std::uint8_t>(b));
    // Only the straight lines have their own character: C4 expects -, while corner C9 expects +,
    // as do tees and crossings.
    const char expected = g == LineGlyph::VLine ? '|' : g == LineGlyph::HLine ? '-' : '+';
    EXPECT_EQ(standIn, expected) << "byte " << b;
  }
}

}  // namespace
}  // namespace brix::forms::terminal
