/*
 * Takes pieces off the front of a line while it is longer than the width; what remains becomes the
 * last piece, even when empty.
 */
#include "forms/word_wrap.hpp"

#include <algorithm>

namespace brix::forms {

std::vector<std::string> WrapAtBlanks(std::string_view line, int room) {
  const auto width = static_cast<std::size_t>(std::max(room, 1));
  std::vector<std::string> pieces;
  while (line.size() > width) {
    // Searching one cell past the width keeps a word that ends at the edge: "abc def" at 3 gives
    // "abc" and "def".
    std::size_t cut = line.substr(0, width + 1).rfind(' ');
    if (cut == std::string_view::npos || cut == 0) cut = width;
    pieces.emplace_back(line.substr(0, cut));
    line.remove_prefix(cut);
    if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  }
  pieces.emplace_back(line);
  return pieces;
}

}  // namespace brix::forms
