/*
 * Moves text in and out of fixed-width byte fields and trims, cuts and compares it byte by byte,
 * with no shared state. Text shorter than its field comes back from FixedToText with its blanks,
 * so TrimRight has to follow where the bare text is wanted.
 */
#include "fileio/fixed_text.hpp"

#include <algorithm>

#include "fileio/error_code.hpp"

namespace brix::fileio {

std::string FixedToText(std::span<const std::uint8_t> field) {
  return std::string(field.begin(), field.end());
}

void StoreFixed(std::span<std::uint8_t> field, std::string_view text) {
  // The smaller size bounds both steps: "AB" into five bytes copies 2 and fills 3 blanks, while
  // "ABCDEF" copies 5 and fills none.
  const std::size_t kept = std::min(field.size(), text.size());
  std::copy_n(text.begin(), kept, field.begin());
  std::fill(field.begin() + static_cast<std::ptrdiff_t>(kept), field.end(), std::uint8_t{' '});
}

std::string TrimRight(std::string_view text) {
  std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string TrimLeft(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  // An empty or all-blank text must be caught first, since substr(npos) would throw
  // std::out_of_range.
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

std::string Left(std::string_view text, long n) {
  if (n <= 0) return {};
  return std::string(text.substr(0, static_cast<std::size_t>(n)));
}

std::string CharOf(long code) {
  if (code < 0 || code > 255) throw FileError(ErrorCode::IllegalFunctionCall, "");
  return std::string(1, static_cast<char>(static_cast<unsigned char>(code)));
}

int CodeOf(std::string_view text) {
  if (text.empty()) throw FileError(ErrorCode::IllegalFunctionCall, "");
  // Without the cast, byte 0xE9 would come out negative where char is signed, instead of 233.
  return static_cast<unsigned char>(text.front());
}

int CompareText(std::string_view a, std::string_view b) noexcept {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace brix::fileio
