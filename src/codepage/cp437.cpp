/*
 * Converts between the board's bytes and Unicode in both directions through one glyph table. Going
 * out, a byte indexes the table and its code point is encoded as UTF-8; coming in, UTF-8 is
 * decoded to code points, which a reverse map built from the same table turns back into bytes.
 * Malformed input becomes U+FFFD in the decoder, and as no byte has that glyph, the strict
 * conversion stops there.
 */
#include "codepage/cp437.hpp"

#include <array>
#include <unordered_map>

namespace brix::codepage {
namespace {

// Built at compile time from three parts: 0x00 to 0x1F from `low`, 0x20 to 0x7E as plain ASCII,
// 0x80 to 0xFF from `high`. The reverse map needs the glyphs to stay distinct.
constexpr std::array<char32_t, 256> kGlyphs = [] {
  std::array<char32_t, 256> t{};
  // clang-format off
  constexpr char32_t low[32] = {
      0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
      0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
      0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
      0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  constexpr char32_t high[128] = {
      0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
      0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
      0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
      0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
      0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
      0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
      0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
      0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
      0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
      0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
      0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
      0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
      0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
      0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
      0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
      0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
  // clang-format on
  for (int i = 0; i < 32; ++i) t[i] = low[i];
  for (int i = 32; i < 127; ++i) t[i] = static_cast<char32_t>(i);
  // The house glyph; left to the ASCII loop, this byte would be the control character DEL.
  t[127] = 0x2302;
  for (int i = 0; i < 128; ++i) t[128 + i] = high[i];
  return t;
}();

// One printable stand-in per byte, in table order, 16 to a line.
// clang-format off
constexpr std::string_view kStandIns =
    " oov****#o#mfdd*"   // 00 blank, faces, suits, bullets, gender signs, notes, sun
    "><|!PS-|^v><L-^v"   // 10 pointers, arrows, pilcrow, section
    " !\"#$%&'()*+,-./"  // 20
    "0123456789:;<=>?"   // 30
    "@ABCDEFGHIJKLMNO"   // 40
    "PQRSTUVWXYZ[\\]^_"  // 50
    "`abcdefghijklmno"   // 60
    "pqrstuvwxyz{|}~^"   // 70 .. 7F house
    "CueaaaaceeeiiiAA"   // 80
    "EaAooouuyOUcLYPf"   // 90
    "aiounNao?--//!<>"   // A0
    "###|++++++|+++++"   // B0 shades, then frames
    "++++-++++++++-++"   // C0
    "+++++++++++#####"   // D0 frames, then blocks
    "aBGpSsutFOOd8oen"   // E0 Greek and mathematics
    "=+><()/~o..vn2# ";  // F0
// clang-format on
static_assert(kStandIns.size() == 256);

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t byte) { return kGlyphs[byte]; }

// Control characters other than U+0000 find no byte: 0x0A stands for U+25D9 in the table, so a
// line feed is refused.
std::optional<std::uint8_t> UnicodeToCp437(char32_t cp) {
  static const std::unordered_map<char32_t, std::uint8_t> reverse = [] {
    std::unordered_map<char32_t, std::uint8_t> m;
    for (int i = 0; i < 256; ++i) m.emplace(kGlyphs[i], static_cast<std::uint8_t>(i));
    // These four work one way only: U+03B2 gives 0xE1, which reads back as U+00DF. As emplace
    // never overwrites, they cannot displace a glyph of the table.
    m.emplace(0x03B2, 0xE1);  // beta: the same glyph as sharp s
    m.emplace(0x03BC, 0xE6);  // Greek mu: the micro sign
    m.emplace(0x2126, 0xEA);  // ohm sign: omega
    m.emplace(0x2211, 0xE4);  // n-ary sum: sigma
    return m;
  }();
  if (auto it = reverse.find(cp); it != reverse.end()) return it->second;
  return std::nullopt;
}

// The lead byte tells the length and each later byte carries six bits: U+2592 becomes E2 96 92.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  // Only a first guess: glyphs from U+0800 up, such as the frames, take three bytes.
  out.reserve(bytes.size() * 2);
  // Line breaks do not survive this: 0x0A comes out as the three bytes of U+25D9. A zero byte
  // stays a zero byte.
  for (char c : bytes) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

Cp437Text Utf8ToCp437(std::string_view utf8) {
  Cp437Text result;
  const std::u32string chars = DecodeUtf8(utf8);
  result.bytes.reserve(chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const auto byte = UnicodeToCp437(chars[i]);
    if (!byte) {
      result.complete = false;
      result.refused = chars[i];
      // Counts characters, not bytes: in "é€" the euro sign is refused at index 1, though it
      // starts at byte 2.
      result.refusedIndex = i;
      return result;
    }
    result.bytes.push_back(static_cast<char>(*byte));
  }
  return result;
}

char AsciiStandIn(std::uint8_t byte) { return kStandIns[byte]; }

// One call can append two characters: E2 then 0x41 gives U+FFFD and "A" on the second byte.
// EscapedText's check for well-formed text relies on that.
void Utf8Decoder::Feed(std::uint8_t byte, std::u32string& out) {
  if (need_ != 0) {
    if ((byte & 0xC0) == 0x80) {
      value_ = (value_ << 6) | (byte & 0x3F);
      if (--need_ == 0) {
        // Judged only once the sequence is whole, so C0 80 (value 0, below 0x80) yields a single
        // U+FFFD.
        const bool bad =
            value_ < min_ || value_ > 0x10FFFF || (value_ >= 0xD800 && value_ <= 0xDFFF);
        out.push_back(bad ? 0xFFFD : value_);
      }
      return;
    }
    // The sequence broke off; the byte starts afresh.
    need_ = 0;
    out.push_back(0xFFFD);
  }
  if (byte < 0x80) {
    out.push_back(byte);
  } else if ((byte & 0xE0) == 0xC0) {
    value_ = byte & 0x1F;
    min_ = 0x80;
    need_ = 1;
  } else if ((byte & 0xF0) == 0xE0) {
    value_ = byte & 0x0F;
    min_ = 0x800;
    need_ = 2;
  } else if ((byte & 0xF8) == 0xF0) {
    // Leads F5 to F7 are accepted here and fail the U+10FFFF limit at the end.
    value_ = byte & 0x07;
    min_ = 0x10000;
    need_ = 3;
  } else {
    out.push_back(0xFFFD);  // a stray continuation byte, or 0xF8..0xFF
  }
}

void Utf8Decoder::Finish(std::u32string& out) {
  if (need_ != 0) out.push_back(0xFFFD);
  // Leaves the decoder ready for a new text.
  need_ = 0;
}

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  Utf8Decoder decoder;
  for (char c : utf8) decoder.Feed(static_cast<std::uint8_t>(c), out);
  decoder.Finish(out);
  return out;
}

}  // namespace brix::codepage
