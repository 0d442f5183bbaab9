#include "mainwindow/disk_changes.hpp"

#include <algorithm>
#include <cstddef>

#include "fileio/fixed_text.hpp"
#include "forms/window.hpp"
#include "mainwindow/field_bindings.hpp"

namespace brix::mainwindow {

namespace {

using records::MessageBaseRecord;

// So many lines still fit a box on the smallest screen.
constexpr std::size_t kMostLines = 10;

// The two values of one field as the operator knows them from the window.
std::pair<std::string, std::string> Values(const FieldBinding& binding,
                                           const MessageBaseRecord& shown,
                                           const MessageBaseRecord& now) {
  switch (binding.conversion) {
    case Conversion::Text:
    case Conversion::TrimmedText:
      return {'"' + fileio::TrimRight(FieldText(binding, shown)) + '"',
              '"' + fileio::TrimRight(FieldText(binding, now)) + '"'};
    case Conversion::GroupLetter:
      return {'"' + FieldText(binding, shown) + '"', '"' + FieldText(binding, now) + '"'};
    default:
      break;
  }
  const std::string numbers[] = {std::to_string(shown.Number(*binding.field)),
                                 std::to_string(now.Number(*binding.field))};
  if (binding.conversion != Conversion::Choice) return {numbers[0], numbers[1]};
  // A choice box shows its word; the stored numbers tell apart two values that show alike.
  const std::string a = FieldText(binding, shown), b = FieldText(binding, now);
  if (a != b) return {a, b};
  return {a + " (" + numbers[0] + ")", b + " (" + numbers[1] + ")"};
}

}  // namespace

std::vector<std::string> ChangedFields(forms::Window& form1, const MessageBaseRecord& shown,
                                       const MessageBaseRecord& now) {
  std::vector<std::string> lines;
  for (const FieldBinding& binding : FieldBindings()) {
    if (!binding.field || !Written(form1, binding)) continue;
    if (std::ranges::equal(shown.BytesOf(*binding.field), now.BytesOf(*binding.field))) continue;
    const auto [before, after] = Values(binding, shown, now);
    lines.push_back(std::string(binding.caption) + ": " + before + " when shown, " + after +
                    " now");
  }
  return lines;
}

std::optional<std::string> ChangedList(const ListOnDisk& shown,
                                       const std::optional<std::string>& now) {
  if (now == shown.bytes) return std::nullopt;
  if (!now) return "Networks: " + shown.name + " was removed";
  if (!shown.bytes) return "Networks: " + shown.name + " was made";
  return "Networks: " + shown.name + " was changed";
}

std::string ChangesQuestion(const std::vector<std::string>& changes) {
  std::string text = "Another program changed this base on disk since it was shown:";
  const std::size_t listed =
      changes.size() > kMostLines ? kMostLines - 1 : changes.size();  // room for "and N more"
  for (std::size_t i = 0; i < listed; ++i) text += "\r\n" + changes[i];
  if (listed < changes.size()) {
    text += "\r\nand " + std::to_string(changes.size() - listed) + " more";
  }
  text += "\r\nSave over these changes?";
  return text;
}

}  // namespace brix::mainwindow
