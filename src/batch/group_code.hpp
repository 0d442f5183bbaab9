#pragma once
// A base's group code as the window shows and takes it: one character, besides the number the
// report prints.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/apply.hpp"
#include "batch/board_files.hpp"

namespace brix::batch {

// The code byte of a one-character text ("L", or "\u00a0" for code 255), or nothing with
// `fault` saying why the text is none.
std::optional<std::uint8_t> GroupCodeOfText(std::string_view utf8, std::string& fault);

// Whether some group of the board has `code`.
bool GroupExists(const BoardFiles& board, std::uint8_t code);

// "record 13 (New Users): group Z matches no group: it will be listed in no group", for each
// base whose group an apply changes to a code no group has. Scripts may mean it (a group to
// be added later), so it is a warning, not a fault.
std::vector<std::string> UnmatchedGroupLines(const std::vector<BaseChange>& changes,
                                             const BoardFiles& board);

}  // namespace brix::batch
