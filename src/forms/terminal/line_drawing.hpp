#pragma once
// Which of the terminal's line-drawing characters stands for a code page 437 byte, for
// terminals whose locale cannot show the glyphs themselves.

#include <cstdint>

namespace brix::forms::terminal {

enum class LineGlyph : std::uint8_t {
  None,  // no line-drawing character: use the byte's ASCII stand-in
  HLine,
  VLine,
  UpperLeft,
  UpperRight,
  LowerLeft,
  LowerRight,
  LeftTee,  // ├: a vertical line with a branch to the right
  RightTee,
  TopTee,  // ┬
  BottomTee,
  Plus,
  Shade,
  Block,
  ArrowLeft,
  ArrowRight,
  ArrowUp,
  ArrowDown,
  Diamond,
  Bullet,
  Degree,
  PlusMinus,
  LessEqual,
  GreaterEqual,
  Pi,
  Sterling,
};

// Double and mixed frames fold onto the single-line set, which is all the alternate
// character set has.
LineGlyph LineGlyphOf(std::uint8_t byte);

}  // namespace brix::forms::terminal
