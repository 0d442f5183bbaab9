/*
 * Maps a code page 437 byte to a line-drawing glyph in two steps: the unbroken range of frame
 * characters is looked up in a table, and the scattered symbols go through a switch. It keeps no
 * state, and a byte that matches neither gives None.
 */
#include "forms/terminal/line_drawing.hpp"

#include <array>

namespace brix::forms::terminal {

// The table is indexed by byte - 0xB3, so its entries must stay in code order: 0xC9, a double
// upper left corner, is entry 22 and gives UpperLeft.
LineGlyph LineGlyphOf(std::uint8_t byte) {
  using G = LineGlyph;
  // 0xB3..0xDA: the frame characters, in code page order.
  // clang-format off
  static constexpr std::array<G, 0xDA - 0xB3 + 1> kFrames = {
      G::VLine, G::RightTee, G::RightTee, G::RightTee, G::UpperRight, G::UpperRight,  // B3..B8
      G::RightTee, G::VLine, G::UpperRight, G::LowerRight, G::LowerRight, G::LowerRight,  // B9..BE
      G::UpperRight, G::LowerLeft, G::BottomTee, G::TopTee, G::LeftTee, G::HLine,  // BF..C4
      G::Plus, G::LeftTee, G::LeftTee, G::LowerLeft, G::UpperLeft, G::BottomTee,  // C5..CA
      G::TopTee, G::LeftTee, G::HLine, G::Plus, G::BottomTee, G::BottomTee,  // CB..D0
      G::TopTee, G::TopTee, G::LowerLeft, G::LowerLeft, G::UpperLeft, G::UpperLeft,  // D1..D6
      G::Plus, G::Plus, G::LowerRight, G::UpperLeft,  // D7..DA
  };
  // clang-format on
  if (byte >= 0xB3 && byte <= 0xDA) return kFrames[byte - 0xB3];
  // Bytes outside 0xB3..0xDA get here, and several may share one glyph.
  switch (byte) {
    case 0xB0:
    case 0xB1:
    case 0xB2:
      return G::Shade;
    case 0xDB:
      return G::Block;
    case 0x11:
    case 0x1B:
      return G::ArrowLeft;
    case 0x10:
    case 0x1A:
      return G::ArrowRight;
    case 0x18:
    case 0x1E:
      return G::ArrowUp;
    case 0x19:
    case 0x1F:
      return G::ArrowDown;
    case 0x04:
      return G::Diamond;
    case 0x07:
    case 0xF9:
      return G::Bullet;
    case 0xF8:
      return G::Degree;
    case 0xF1:
      return G::PlusMinus;
    case 0xF3:
      return G::LessEqual;
    case 0xF2:
      return G::GreaterEqual;
    case 0xE3:
      return G::Pi;
    case 0x9C:
      return G::Sterling;
    default:
      return G::None;
  }
}

}  // namespace brix::forms::terminal
