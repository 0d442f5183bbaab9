#pragma once
// Numbers to text and back, by the board program's lenient rules.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace brix::fileio {

// A sign position (blank or "-") and the digits, no trailing blank: 5 -> " 5".
std::string IntegerToText(long value);

// Blanks, tabs and line feeds are ignored anywhere; an optional sign, digits, a decimal point
// and an E or D exponent, or &H / &O (or & and octal digits); reading stops at the first
// character that cannot continue; no number gives 0.
double TextToNumber(std::string_view text);

// Whether `text` begins a number by TextToNumber's rule, so that typing on could complete it
// (an empty text does): blanks, tabs and line feeds anywhere; an optional sign, digits, one
// decimal point, then an E or D exponent after a digit, with its own sign and digits; or &,
// then H and hexadecimal digits, or O (or nothing) and octal digits.
bool IsNumberStart(std::string_view text);

// Nearest integer, halves to the even neighbour.
double RoundHalfEven(double value);

// Rounds half-even into a 16-bit field; outside -32768..32767 (or not a number) throws
// FileError 6 naming `fieldName`.
std::int16_t StoreInt16(double value, std::string_view fieldName = {});

// Explicit little-endian 16-bit fields; the offset must leave two bytes.
std::int16_t ReadInt16LE(std::span<const std::uint8_t> bytes, std::size_t offset);
void WriteInt16LE(std::span<std::uint8_t> bytes, std::size_t offset, std::int16_t value);

}  // namespace brix::fileio
