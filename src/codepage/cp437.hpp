#pragma once
// Code page 437: the board's byte set, shown on a Unicode terminal as its glyphs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brix::codepage {

// The glyph of each byte. 0x00 is U+0000 (shown as a blank by the backends); 0x01..0x1F and
// 0x7F are the glyphs the text-mode screen shows for them, never control characters.
char32_t Cp437ToUnicode(std::uint8_t byte);

// The byte that shows `cp`, or nothing when code page 437 has none. A few look-alikes
// (Greek beta, micro sign, ohm sign, n-ary sum) map to the glyph that stands for them.
std::optional<std::uint8_t> UnicodeToCp437(char32_t cp);

// A UTF-8 text as code page bytes. A character with no byte (and malformed UTF-8, which
// decodes to U+FFFD) is refused: the conversion stops there and names it, so that nothing
// the operator did not write can reach a board file.
struct Cp437Text {
  std::string bytes;             // the whole text, or the bytes before the refused character
  bool complete = true;          // false when a character was refused
  char32_t refused = 0;          // the refused character
  std::size_t refusedIndex = 0;  // its place in the text, counted in characters from 0
};
Cp437Text Utf8ToCp437(std::string_view utf8);

// Appends `cp` as UTF-8; an invalid code point (surrogate, above U+10FFFF) becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

// Every byte as the UTF-8 of its glyph.
std::string Cp437ToUtf8(std::string_view bytes);

// A readable printable ASCII character for each byte, for terminals without UTF-8: accented
// letters become their base letter, frames + - |, blocks #, control glyphs a look-alike.
// Never a control byte: the result is always in 0x20..0x7E.
char AsciiStandIn(std::uint8_t byte);

// Decodes UTF-8 one byte at a time (typed input arrives that way). Malformed input
// (a stray continuation, an overlong form, a surrogate, a sequence broken off) yields U+FFFD.
class Utf8Decoder {
 public:
  // Appends to `out` what `byte` completes: nothing while a sequence is open, one code point,
  // or U+FFFD for a broken-off sequence followed by what the byte itself starts or is.
  void Feed(std::uint8_t byte, std::u32string& out);
  // Appends U+FFFD when a sequence is left open (the input ended inside it).
  void Finish(std::u32string& out);
  bool InSequence() const { return need_ != 0; }

 private:
  char32_t value_ = 0;
  char32_t min_ = 0;
  int need_ = 0;
};

// Decodes a whole UTF-8 string, malformed parts as U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace brix::codepage
