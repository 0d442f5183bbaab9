#pragma once
// Fixed-width text fields inside records, and the text operations used on their contents.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace brix::fileio {

// All bytes of the field, padding included.
std::string FixedToText(std::span<const std::uint8_t> field);
// Left-justified, filled with blanks, cut at the field's width.
void StoreFixed(std::span<std::uint8_t> field, std::string_view text);

// Blanks (0x20) only; zero bytes, tabs and other control bytes stay.
std::string TrimRight(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string Trim(std::string_view text);

// The first n bytes (all of them when shorter; none for n <= 0).
std::string Left(std::string_view text, long n);
// The one-byte text of a code 0..255; other codes throw 5.
std::string CharOf(long code);
// The code of the first byte; an empty text throws 5.
int CodeOf(std::string_view text);
// Byte-wise on unsigned values, then the shorter is smaller: <0, 0, >0.
int CompareText(std::string_view a, std::string_view b) noexcept;

}  // namespace brix::fileio
