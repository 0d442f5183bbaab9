#include "mainwindow/disk_changes.hpp"

#include <algorithm>
#include <cstddef>

#include "fileio/fixed_text.hpp"
#include "forms/window.hpp"
#include "mainwindow/form1_template.hpp"
#include "records/coded_fields.hpp"

namespace brix::mainwindow {

namespace {

using records::BaseField;
using records::MessageBaseRecord;

// The label that names each field Save writes, in the order the question lists them.
struct Named {
  BaseField field;
  forms::ControlRef label;
};
constexpr Named kWritten[] = {
    {BaseField::Group, kGroupCodeLabel},
    {BaseField::FileName, kFileNameLabel},
    {BaseField::Path, kPathLabel},
    {BaseField::LongName, kLongNameLabel},
    {BaseField::DbRes, kDbResLabel},
    {BaseField::MaxNo, kMaxNoLabel},
    {BaseField::ReadSL, kReadSLLabel},
    {BaseField::WriteSL, kWriteSLLabel},
    {BaseField::Age, kAgeLabel},
    {BaseField::Tag, kTagLabel},
    {BaseField::Hra, kHraLabel},
    {BaseField::Co, kCoLabel},
    {BaseField::QwkNumber, kQwkNumberLabel},
    {BaseField::Validate, kValidateLabel},
    {BaseField::Freq, kFreqLabel},
    {BaseField::HdCd, kHdCdLabel},
};

// So many lines still fit a box on the smallest screen.
constexpr std::size_t kMostLines = 10;

std::string Caption(forms::Window& form1, forms::ControlRef label) {
  std::string caption = form1[label].Text();
  std::erase(caption, '&');
  if (caption.empty() || caption.back() != ':') caption += ':';
  return caption;
}

// A choice box shows its word; the stored numbers tell apart two values that show alike.
std::optional<std::string> Coded(BaseField field, std::int16_t value) {
  switch (field) {
    case BaseField::Hra:
      return records::DecodeHra(value);
    case BaseField::Validate:
      return records::DecodeValidate(value);
    case BaseField::Freq:
      return records::DecodeFreq(value);
    case BaseField::HdCd:
      return records::DecodeHdCd(value);
    default:
      return std::nullopt;
  }
}

// The two values of one field as the operator knows them from the window.
std::pair<std::string, std::string> Values(BaseField field, const MessageBaseRecord& shown,
                                           const MessageBaseRecord& now) {
  if (records::FieldOf(field).kind == records::FieldKind::Text) {
    return {'"' + fileio::TrimRight(shown.Text(field)) + '"',
            '"' + fileio::TrimRight(now.Text(field)) + '"'};
  }
  if (field == BaseField::Group) {
    return {'"' + std::string(1, static_cast<char>(shown.Group())) + '"',
            '"' + std::string(1, static_cast<char>(now.Group())) + '"'};
  }
  const auto before = static_cast<std::int16_t>(shown.Number(field));
  const auto after = static_cast<std::int16_t>(now.Number(field));
  const std::string numbers[] = {std::to_string(before), std::to_string(after)};
  if (auto a = Coded(field, before), b = Coded(field, after); a && b) {
    if (*a != *b) return {*a, *b};
    return {*a + " (" + numbers[0] + ")", *b + " (" + numbers[1] + ")"};
  }
  return {numbers[0], numbers[1]};
}

}  // namespace

std::vector<std::string> ChangedFields(forms::Window& form1, const MessageBaseRecord& shown,
                                       const MessageBaseRecord& now, bool hdCdWritten) {
  std::vector<std::string> lines;
  for (const Named& named : kWritten) {
    if (named.field == BaseField::HdCd && !hdCdWritten) continue;
    if (std::ranges::equal(shown.BytesOf(named.field), now.BytesOf(named.field))) continue;
    const auto [before, after] = Values(named.field, shown, now);
    lines.push_back(Caption(form1, named.label) + " " + before + " when shown, " + after + " now");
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
