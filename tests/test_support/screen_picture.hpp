#pragma once
// A whole screen compared with the picture of what it must show. On a difference the message
// lists every row that differs, as the picture has it and as the screen shows it, with a mark
// under each cell that differs, so that a moved field reads at a glance.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace brix::testing {

// The cells of a UTF-8 row: one code point each.
inline std::vector<std::string> Cells(std::string_view row) {
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < row.size();) {
    std::size_t length = 1;
    while (i + length < row.size() &&
           (static_cast<unsigned char>(row[i + length]) & 0xC0) == 0x80) {
      ++length;
    }
    cells.emplace_back(row.substr(i, length));
    i += length;
  }
  return cells;
}

inline ::testing::AssertionResult SamePicture(const std::vector<std::string>& picture,
                                              const std::vector<std::string>& screen) {
  std::ostringstream diff;
  int differing = 0;
  const std::size_t rows = std::max(picture.size(), screen.size());
  for (std::size_t y = 0; y < rows; ++y) {
    const std::string want = y < picture.size() ? picture[y] : "(no row)";
    const std::string seen = y < screen.size() ? screen[y] : "(no row)";
    if (want == seen) continue;
    ++differing;
    const std::vector<std::string> a = Cells(want), b = Cells(seen);
    std::string marks;
    for (std::size_t x = 0; x < std::max(a.size(), b.size()); ++x) {
      const bool same = x < a.size() && x < b.size() && a[x] == b[x];
      marks += same ? ' ' : '^';
    }
    while (!marks.empty() && marks.back() == ' ') marks.pop_back();
    diff << "row " << y << "\n  picture |" << want << "|\n  screen  |" << seen << "|\n           "
         << marks << "\n";
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the screen differs from its picture in " << differing << " of " << rows << " rows:\n"
         << diff.str();
}

}  // namespace brix::testing
