#pragma once
// The combo-box choices of the coded base fields. Decoding maps every stored value to a
// choice; encoding compares the box text exactly (case and blanks count).

#include <cstdint>
#include <string>
#include <string_view>

namespace brix::records {

// "HD" is stored as two blank bytes (0x2020), which is what the board software expects.
inline constexpr std::int16_t kHdCdHd = 8224;
inline constexpr std::int16_t kHdCdCd = 1;

std::string DecodeHra(std::int16_t stored);          // 2 "A", 1 "R", else "H"
std::int16_t EncodeHra(std::string_view text);       // "A" 2, "R" 1, else 0
std::string DecodeValidate(std::int16_t stored);     // 0 "NO", else "YES"
std::int16_t EncodeValidate(std::string_view text);  // "YES" 1, else 0
std::string DecodeFreq(std::int16_t stored);         // 1 "YES", else "NO"
std::int16_t EncodeFreq(std::string_view text);      // "YES" 1, else 0
std::string DecodeHdCd(std::int16_t stored);         // 1 "CD", else "HD"
std::int16_t EncodeHdCd(std::string_view text);      // "HD" 8224, "CD" 1, else 0

}  // namespace brix::records
