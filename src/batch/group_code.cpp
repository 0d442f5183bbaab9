/*
 * Turns a group code given as text into its code page byte, and words a warning for each change
 * that moves a base to a code no group has.
 */
#include "batch/group_code.hpp"

#include <algorithm>

#include "batch/shown_text.hpp"
#include "codepage/cp437.hpp"

namespace brix::batch {

std::optional<std::uint8_t> GroupCodeOfText(std::string_view utf8, std::string& fault) {
  const std::u32string chars = codepage::DecodeUtf8(utf8);
  if (chars.size() != 1) {
    fault = "is not one character";
    return std::nullopt;
  }
  const std::optional<std::uint8_t> byte = codepage::UnicodeToCp437(chars[0]);
  if (!byte) fault = "has no code page 437 byte";
  return byte;
}

bool GroupExists(const BoardFiles& board, std::uint8_t code) {
  for (const records::GroupRecord& group : board.groups) {
    if (group.Code() == code) return true;
  }
  return false;
}

std::vector<std::string> UnmatchedGroupLines(const std::vector<BaseChange>& changes,
                                             const BoardFiles& board) {
  std::vector<std::string> lines;
  for (const BaseChange& change : changes) {
    const std::uint8_t code = change.updated.Number(records::BaseField::Group);
    const auto& fields = change.changedFields;
    // A base that already had an unmatched code gets no line unless this apply changes its group.
    if (std::find(fields.begin(), fields.end(), records::BaseField::Group) == fields.end() ||
        GroupExists(board, code)) {
      continue;
    }
    // The label is taken from the board's record, not from the updated one.
    lines.push_back(RecordLabel(change.record, board.bases[std::size_t(change.record - 1)]) +
                    ": group " + GroupCodeText(code) +
                    " matches no group: it will be listed in no group");
  }
  return lines;
}

}  // namespace brix::batch
