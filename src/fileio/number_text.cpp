/*
 * Converts between text and numbers and moves 16-bit values in and out of byte spans. TextToNumber
 * drops the ignored characters, then hands the rest to RadixNumber or DecimalNumber, which stop at
 * the first character that does not fit instead of failing. IsNumberStart follows the same grammar
 * but accepts unfinished beginnings, so a change to one needs the matching change in the other.
 * StoreInt16 rounds through RoundHalfEven before it tests the range.
 */
#include "fileio/number_text.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "fileio/error_code.hpp"

namespace brix::fileio {

namespace {

constexpr std::size_t kExamined = 128;

// A carriage return is not among them, so it ends the number like any other stray character.
bool IsIgnored(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// &H and &O (and a bare & before octal digits) give the unsigned value of the digits read.
double RadixNumber(std::string_view s) {
  int radix = 8;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == 'H' || s[i] == 'h')) {
    radix = 16;
    ++i;
  } else if (i < s.size() && (s[i] == 'O' || s[i] == 'o')) {
    ++i;
  }
  double value = 0;
  // A double does not wrap as an integer would: &HFFFF gives 65535, not -1. No digits at all give
  // 0.
  for (; i < s.size() && DigitValue(s[i]) < radix; ++i) value = value * radix + DigitValue(s[i]);
  return value;
}

double DecimalNumber(std::string_view s) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::string whole, fraction;
  while (i < s.size() && IsDigit(s[i])) whole += s[i++];
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) fraction += s[i++];
  }
  if (whole.empty() && fraction.empty()) return 0;
  // Leaving here drops the sign of zero: "-0" gives 0, not minus zero.
  if (whole.find_first_not_of('0') == std::string::npos &&
      fraction.find_first_not_of('0') == std::string::npos) {
    return 0;
  }
  long exponent = 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t j = i + 1;
    bool negativeExponent = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) negativeExponent = s[j++] == '-';
    if (j < s.size() && IsDigit(s[j])) {
      for (; j < s.size() && IsDigit(s[j]); ++j) {
        // Stops growing at six digits, at most 999999, so a long run of digits cannot overflow.
        if (exponent < 100000) exponent = exponent * 10 + (s[j] - '0');
      }
      if (negativeExponent) exponent = -exponent;
    }
  }
  // Rebuilt in the form from_chars reads, which knows neither a plus sign nor D: "+.5D2" becomes
  // "0.5e2", which is 50.
  std::string form = (whole.empty() ? std::string("0") : whole);
  if (!fraction.empty()) {
    form += '.';
    form += fraction;
  }
  form += 'e';
  form += std::to_string(exponent);
  double value = 0;
  auto [end, error] = std::from_chars(form.data(), form.data() + form.size(), value);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    // The exponent's sign decides, as TextToNumber passes at most 128 characters, too few for the
    // digits alone to leave a double's range: a positive exponent means too large, a negative one
    // too small.
    value = exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

}  // namespace

std::string IntegerToText(long value) {
  const bool negative = value < 0;
  // Unsigned subtraction gives the magnitude of the lowest long too, which negating `value` itself
  // would overflow.
  unsigned long magnitude =
      negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  char digits[24];
  auto done = std::to_chars(digits, digits + sizeof digits, magnitude);
  std::string text(1, negative ? '-' : ' ');
  text.append(digits, done.ptr);
  return text;
}

double TextToNumber(std::string_view text) {
  if (text.size() >= kExamined) {
    std::size_t first = 0;
    while (first < text.size() && IsIgnored(text[first])) ++first;
    text = text.substr(first, kExamined);
  }
  std::string s;
  s.reserve(text.size());
  for (char c : text) {
    if (!IsIgnored(c)) s += c;
  }
  if (!s.empty() && s.front() == '&') return RadixNumber(std::string_view(s).substr(1));
  return DecimalNumber(s);
}

bool IsNumberStart(std::string_view text) {
  std::string s;
  for (char c : text) {
    if (!IsIgnored(c)) s += c;
  }
  std::size_t i = 0;
  if (!s.empty() && s.front() == '&') {
    int radix = 8;
    if (s.size() > 1 && (s[1] == 'H' || s[1] == 'h')) radix = 16;
    // "&", "&H" and "&17" are accepted as beginnings, "&8" is not.
    i = radix == 16 || (s.size() > 1 && (s[1] == 'O' || s[1] == 'o')) ? 2 : 1;
    for (; i < s.size(); ++i) {
      if (DigitValue(s[i]) >= radix) return false;
    }
    return true;
  }
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  bool digits = false;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (IsDigit(s[i])) {
      digits = true;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (i == s.size()) return true;
  const char e = s[i];
  // "1E" and "1E-" pass, while "E5" and ".E5" fail for want of a digit before the letter.
  if (!digits || (e != 'E' && e != 'e' && e != 'D' && e != 'd')) return false;
  ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i])) return false;
  }
  return true;
}

double RoundHalfEven(double value) {
  // From 2^52 up a double has no fraction left, and below it the cast to 64 bits cannot overflow.
  if (!std::isfinite(value) || std::fabs(value) >= 4503599627370496.0) return value;
  // A whole number, the common case, is itself (zero without its sign), with no library calls.
  const auto whole = static_cast<std::int64_t>(value);
  if (static_cast<double>(whole) == value) return static_cast<double>(whole);
  const double below = std::floor(value);
  const double rest = value - below;
  if (rest < 0.5) return below + 0.0;
  if (rest > 0.5) return below + 1.0;
  // A tie goes to the even side: 2.5 has 2 below and becomes 2, 3.5 has 3 below and becomes 4,
  // -2.5 has -3 below and becomes -2.
  return std::fmod(below, 2.0) == 0.0 ? below + 0.0 : below + 1.0;
}

std::int16_t StoreInt16(double value, std::string_view fieldName) {
  const double rounded = RoundHalfEven(value);
  // Negated so that NaN, which fails both comparisons, throws too. Rounding comes first: 32767.4
  // fits, 32767.5 becomes 32768 and throws, -32768.5 becomes -32768 and fits.
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) {
    throw FileError(ErrorCode::Overflow, std::string(fieldName));
  }
  return static_cast<std::int16_t>(rounded);
}

std::int16_t ReadInt16LE(std::span<const std::uint8_t> bytes, std::size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 2) {
    throw std::out_of_range("16-bit field beyond the record");
  }
  const auto raw = static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
  return static_cast<std::int16_t>(raw);
}

void WriteInt16LE(std::span<std::uint8_t> bytes, std::size_t offset, std::int16_t value) {
  if (offset > bytes.size() || bytes.size() - offset < 2) {
    throw std::out_of_range("16-bit field beyond the record");
  }
  const auto raw = static_cast<std::uint16_t>(value);
  bytes[offset] = static_cast<std::uint8_t>(raw & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>(raw >> 8);
}

}  // namespace brix::fileio
