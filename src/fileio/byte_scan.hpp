#pragma once
// Finding the first of a few byte values in a text eight bytes at a time: the index is read
// and written in bulk, and most of its lines hold none of the bytes that need care.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brix::fileio {

namespace scan {

inline constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;

// The high bit of each byte of `word` that is zero, exactly: no carry crosses a byte.
constexpr std::uint64_t ZeroBytes(std::uint64_t word) {
  return ~(((word & kLow7) + kLow7) | word | kLow7);
}

}  // namespace scan

// The position of the first byte of `text` that is one of `bytes`, or text.size().
template <std::size_t N>
std::size_t FindFirstOf(std::string_view text, const std::array<char, N>& bytes) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    std::uint64_t hits = 0;
    for (char byte : bytes) {
      hits |= scan::ZeroBytes(word ^ (0x0101010101010101ULL * static_cast<unsigned char>(byte)));
    }
    if (hits == 0) continue;
    // The first byte in memory is the lowest on a little-endian host, the highest otherwise.
    const int bit = std::endian::native == std::endian::little ? std::countr_zero(hits)
                                                               : std::countl_zero(hits);
    return i + static_cast<std::size_t>(bit / 8);
  }
  for (; i < text.size(); ++i) {
    for (char byte : bytes) {
      if (text[i] == byte) return i;
    }
  }
  return text.size();
}

// The position of the first byte of `text` whose value is below `limit` (1 to 128), or
// text.size(): one test finds any of the control bytes that need care, and most text has none.
inline std::size_t FindFirstBelow(std::string_view text, unsigned char limit) {
  std::size_t i = 0;
  // A borrow can mark a byte above a marked one, never below: only the lowest mark is sure,
  // and it comes first in memory on a little-endian host only.
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t below = 0x0101010101010101ULL * limit;
    for (; i + 8 <= text.size(); i += 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      const std::uint64_t hits = (word - below) & ~word & 0x8080808080808080ULL;
      if (hits != 0) return i + static_cast<std::size_t>(std::countr_zero(hits) / 8);
    }
  }
  for (; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) < limit) return i;
  }
  return text.size();
}

// Where the CRs, LFs and zero bytes are among the 16 bytes at `at`: bit i for byte i. These
// three are the bytes a line splitter must look at; a block with none of them is plain text.
struct LineMarks {
  std::uint32_t crs = 0, lfs = 0, zeros = 0;
  std::uint32_t Any() const { return crs | lfs | zeros; }
};

inline LineMarks LineMarks16(const char* at) {
  LineMarks marks;
#if defined(__SSE2__)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const auto mask = [&](char byte) {
    return static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(byte))));
  };
  marks.crs = mask('\r');
  marks.lfs = mask('\n');
  marks.zeros = mask('\0');
#else
  for (int i = 0; i < 16; ++i) {
    marks.crs |= static_cast<std::uint32_t>(at[i] == '\r') << i;
    marks.lfs |= static_cast<std::uint32_t>(at[i] == '\n') << i;
    marks.zeros |= static_cast<std::uint32_t>(at[i] == '\0') << i;
  }
#endif
  return marks;
}

}  // namespace brix::fileio
