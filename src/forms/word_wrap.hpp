#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brix::forms {

// One line of text in pieces of at most `room` cells (at least 1), broken at the last blank
// that fits and otherwise cut hard; the blank a break falls on is dropped.
std::vector<std::string> WrapAtBlanks(std::string_view line, int room);

}  // namespace brix::forms
