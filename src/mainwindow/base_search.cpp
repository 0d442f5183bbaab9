#include "mainwindow/base_search.hpp"

#include <array>

#include "fileio/fixed_text.hpp"

namespace brix::mainwindow {

namespace {

// Code page 437's letters with a case partner: lower and upper.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 8> kAccentedPairs = {{
    {0x87, 0x80},  // ç Ç
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x84, 0x8E},  // ä Ä
    {0x86, 0x8F},  // å Å
    {0x91, 0x92},  // æ Æ
    {0x94, 0x99},  // ö Ö
    {0xA4, 0xA5},  // ñ Ñ
}};

std::uint8_t Folded(std::uint8_t ch) {
  if (ch >= 'A' && ch <= 'Z') return static_cast<std::uint8_t>(ch - 'A' + 'a');
  for (const auto& [lower, upper] : kAccentedPairs) {
    if (ch == upper) return lower;
  }
  return ch;
}

// Letters and digits: ASCII, and the code page's accented letters (0x80 to 0x9A, 0xA0 to
// 0xA5, without the currency signs 0x9B to 0x9F).
bool IsWordByte(std::uint8_t ch) {
  if ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) {
    return true;
  }
  return (ch >= 0x80 && ch <= 0x9A) || (ch >= 0xA0 && ch <= 0xA5);
}

bool SameAt(std::string_view field, std::size_t at, std::string_view text, bool matchCase) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto a = static_cast<std::uint8_t>(field[at + i]);
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (matchCase ? a != b : Folded(a) != Folded(b)) return false;
  }
  return true;
}

}  // namespace

bool Matches(std::string_view field, const SearchOptions& options) {
  const std::string_view text = options.text;
  if (text.empty() || text.size() > field.size()) return false;
  for (std::size_t at = 0; at + text.size() <= field.size(); ++at) {
    if (!SameAt(field, at, text, options.matchCase)) continue;
    if (!options.wholeWord) return true;
    const bool before = at > 0 && IsWordByte(static_cast<std::uint8_t>(field[at - 1]));
    const std::size_t end = at + text.size();
    const bool after = end < field.size() && IsWordByte(static_cast<std::uint8_t>(field[end]));
    if (!before && !after) return true;
  }
  return false;
}

}  // namespace brix::mainwindow
