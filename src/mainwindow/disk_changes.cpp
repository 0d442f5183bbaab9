/*
 * Reports how a base on disk differs from what the window last showed, and words those differences
 * for the operator. ChangedFields walks the binding rows and compares the record's raw bytes,
 * while ChangedList does the same for the network list's file. Both produce DiskChange entries,
 * whose flag tells a change on disk alone from one that meets an edit. ChangesQuestion and
 * MergedMessage turn the collected entries into the text of the box and of the status line.
 * Nothing here changes a record or a file.
 */
#include "mainwindow/disk_changes.hpp"

#include <algorithm>
#include <cstddef>

#include "fileio/fixed_text.hpp"
#include "forms/window.hpp"
#include "mainwindow/field_bindings.hpp"
#include "mainwindow/form1_template.hpp"

namespace brix::mainwindow {

namespace {

using records::MessageBaseRecord;

// So many lines still fit a box on the smallest screen.
constexpr std::size_t kMostLines = 10;

// The two values of one field as the operator knows them from the window.
std::pair<std::string, std::string> Values(const FieldBinding& binding,
                                           const MessageBaseRecord& shown,
                                           const MessageBaseRecord& now) {
  // Texts lose the blanks that fill their fixed width, and the quotes keep an empty value visible.
  // The group letter is not trimmed, so a blank group shows as a quoted blank.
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
  // If stored 2 and 3 both decoded to YES, the line would read "YES (2)" and "YES (3)" instead of
  // naming the same word twice.
  return {a + " (" + numbers[0] + ")", b + " (" + numbers[1] + ")"};
}

}  // namespace

std::vector<DiskChange> ChangedFields(forms::Window& form1, const MessageBaseRecord& shown,
                                      const MessageBaseRecord& now, const MessageBaseRecord& yours,
                                      const std::vector<bool>& edited) {
  std::vector<DiskChange> changes;
  const std::span<const FieldBinding> rows = FieldBindings();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const FieldBinding& binding = rows[i];
    // The field test comes first because Networks can be Written and yet has no record field to
    // dereference below.
    if (!binding.field || !Written(form1, binding)) continue;
    const records::BaseField field = *binding.field;
    // Bytes decide, not shown texts, so two stored numbers with the same word still count as a
    // change.
    if (std::ranges::equal(shown.BytesOf(field), now.BytesOf(field))) continue;
    const auto [before, after] = Values(binding, shown, now);
    // An edit that comes to what the disk now holds is no conflict.
    const bool yoursToo = i < edited.size() && edited[i] &&
                          !std::ranges::equal(yours.BytesOf(field), now.BytesOf(field));
    std::string line = std::string(binding.caption) + ": " + before + " when shown, " + after;
    // Yours is paired with the disk value, so a choice of yours gets its number exactly when its
    // word equals the one on disk.
    line += yoursToo ? " on disk, " + Values(binding, now, yours).second + " yours: yours kept"
                     : " now: taken from disk";
    changes.push_back({binding.caption, yoursToo, std::move(line)});
  }
  return changes;
}

std::optional<DiskChange> ChangedList(const ListOnDisk& shown,
                                      const std::optional<std::string>& now, bool edited) {
  // Two absent files compare equal, but an absent file and an empty one do not. Past this test at
  // most one side is absent, which lets the next line tell removed, made and changed apart.
  if (now == shown.bytes) return std::nullopt;
  const char* what = !now ? " was removed" : !shown.bytes ? " was made" : " was changed";
  const std::string_view caption = BindingOf(kNetworks).caption;
  return DiskChange{caption, edited,
                    std::string(caption) + ": " + shown.name + what +
                        (edited ? ": yours kept" : ": taken from disk")};
}

std::string ChangesQuestion(const std::vector<DiskChange>& changes) {
  std::string text = "Another program changed this base on disk since it was shown:";
  // Ten changes are all listed; eleven give nine lines and "and 2 more".
  const std::size_t listed =
      changes.size() > kMostLines ? kMostLines - 1 : changes.size();  // room for "and N more"
  for (std::size_t i = 0; i < listed; ++i) text += "\r\n" + changes[i].line;
  if (listed < changes.size()) {
    text += "\r\nand " + std::to_string(changes.size() - listed) + " more";
  }
  text +=
      "\r\nMerge takes these into the window and keeps your edits, writing nothing; Overwrite "
      "saves the window over them.";
  return text;
}

std::string MergedMessage(const std::vector<DiskChange>& changes) {
  std::string both;
  for (const DiskChange& change : changes) {
    if (change.yoursToo) both += (both.empty() ? "" : ", ") + std::string(change.caption);
  }
  // The count takes in both kinds of change, while the names cover only those changed on both
  // sides.
  const std::string merged =
      "Merged " + std::to_string(changes.size()) + (changes.size() == 1 ? " change" : " changes");
  // The status line has room for one of the two remarks beside the count.
  if (both.empty()) return merged + " from disk; check and save";
  return merged + "; " + both + " changed on both sides, yours kept";
}

}  // namespace brix::mainwindow
