/*
 * Ties the fields of a base record to the boxes of the main window through one constant table.
 * FillFields walks the table to carry a record into the boxes, and FieldsToRecord carries the
 * boxes back into a copy of a record, with FieldText and Store converting single values. Written
 * decides which rows take part in that way back. A check at compile time holds the table to the
 * record's layout, and the conversions rely on it when they use a row's field or coding.
 */
#include "mainwindow/field_bindings.hpp"

#include <algorithm>
#include <stdexcept>

#include "fileio/fixed_text.hpp"
#include "fileio/number_text.hpp"
#include "forms/window.hpp"
#include "mainwindow/form1_template.hpp"
#include "records/coded_fields.hpp"

namespace brix::mainwindow {

namespace {

using records::BaseField;
using records::MessageBaseRecord;

// AddChoices adds the words in this order, so it is also the order of the items in the box. The
// stored numbers come from the coding functions, not from a word's position.
constexpr std::string_view kHraWords[] = {"H", "R", "A"};
constexpr std::string_view kYesNo[] = {"YES", "NO"};
constexpr std::string_view kHdCdWords[] = {"HD", "CD"};
constexpr Coding kHraCoding{records::DecodeHra, records::EncodeHra, kHraWords};
constexpr Coding kValidateCoding{records::DecodeValidate, records::EncodeValidate, kYesNo};
constexpr Coding kFreqCoding{records::DecodeFreq, records::EncodeFreq, kYesNo};
constexpr Coding kHdCdCoding{records::DecodeHdCd, records::EncodeHdCd, kHdCdWords};

using C = Conversion;
using U = UsedBy;

// Columns: record field, box, label, caption, conversion, coding, used by, kept while
// disabled, help, box row, label row.
// clang-format off
constexpr FieldBinding kBindings[] = {
    {BaseField::Group, kGroupCode, kGroupCodeLabel, "Group", C::GroupLetter, nullptr, U::Every, false, "the base's group code", 12, 12},
    {std::nullopt, kDbType, kDbTypeLabel, "DB Type", C::BaseKind, nullptr, U::Every, false, "", 12, 12},
    {BaseField::FileName, kFileName, kFileNameLabel, "File Name", C::Text, nullptr, U::Every, false, "up to 8 characters", 11, 11},
    {BaseField::Path, kPath, kPathLabel, "Path", C::TrimmedText, nullptr, U::FileBases, false, "a File base's directory", 11, 11},
    {BaseField::LongName, kLongName, kLongNameLabel, "Long Name", C::Text, nullptr, U::Every, false, "the name callers see", 10, 10},
    {BaseField::DbRes, kDbRes, kDbResLabel, "dbres", C::Number, nullptr, U::Every, false, "a reserved number", 12, 12},
    {BaseField::MaxNo, kMaxNo, kMaxNoLabel, "Max No", C::Number, nullptr, U::Every, false, "most messages kept", 9, 9},
    {BaseField::ReadSL, kReadSL, kReadSLLabel, "Read SL", C::Number, nullptr, U::Every, false, "security level to read", 9, 9},
    {BaseField::WriteSL, kWriteSL, kWriteSLLabel, "Write SL", C::Number, nullptr, U::Every, false, "security level to write", 9, 9},
    {BaseField::Age, kAge, kAgeLabel, "Age", C::Number, nullptr, U::Every, false, "age needed to use the base", 9, 9},
    {BaseField::Tag, kTag, kTagLabel, "Tag", C::Number, nullptr, U::Every, false, "the base's tag number", 8, 8},
    {BaseField::Hra, kHra, kHraLabel, "H/R/A", C::Choice, &kHraCoding, U::Every, false, "H, R or A", 8, 8},
    {BaseField::Co, kCo, kCoLabel, "Co", C::Number, nullptr, U::Every, false, "the base's Co number", 8, 8},
    {BaseField::QwkNumber, kQwkNumber, kQwkNumberLabel, "QWK Number", C::Number, nullptr, U::MessageBases, false, "number in QWK packets", 8, 8},
    {BaseField::Validate, kValidate, kValidateLabel, "Validate?", C::Choice, &kValidateCoding, U::Every, false, "YES or NO", 7, 7},
    {BaseField::Freq, kFreq, kFreqLabel, "Freq?", C::Choice, &kFreqCoding, U::FileBases, false, "file requests, YES or NO", 7, 7},
    {BaseField::HdCd, kHdCd, kHdCdLabel, "HD/CD", C::Choice, &kHdCdCoding, U::FileBases, true, "hard disk or CD-ROM", 7, 7},
    {std::nullopt, kNetworks, kNetworksLabel, "Networks", C::NetworkList, nullptr, U::Every, false, "one entry per line", 6, 5},
};
// clang-format on

// Every field of the record has exactly one row, but the reserved runs, which the window
// never shows and Save takes from disk as they are; a row has a coding exactly when it is a
// choice, and a record field exactly when its conversion writes one.
constexpr bool CoversTheRecord() {
  for (std::size_t i = 0; i < records::kMessageBaseFields.size(); ++i) {
    const BaseField field = records::BaseFieldAt(i);
    // A row without a field holds nothing and so matches no field here. Two rows for one field
    // count 2 and fail the check, just as a missing row does with 0.
    const auto rows =
        std::ranges::count_if(kBindings, [&](const FieldBinding& b) { return b.field == field; });
    const bool reserved = records::kMessageBaseFields[i].kind == records::FieldKind::Reserved;
    if (rows != (reserved ? 0 : 1)) return false;
  }
  for (const FieldBinding& b : kBindings) {
    if ((b.coding != nullptr) != (b.conversion == C::Choice)) return false;
    const bool inRecord = b.conversion != C::BaseKind && b.conversion != C::NetworkList;
    if (b.field.has_value() != inRecord) return false;
  }
  return true;
}
// A table that breaks these rules does not compile. Without the check, a choice row lacking its
// coding would make FieldText and Store follow a null pointer.
static_assert(CoversTheRecord());

// Used only while the kind allows it; a base of no kind uses every box.
bool InUse(UsedBy usedBy, records::BaseKind kind) {
  switch (usedBy) {
    case UsedBy::FileBases:
      return kind == records::BaseKind::File || kind == records::BaseKind::None;
    case UsedBy::MessageBases:
      return kind == records::BaseKind::Message || kind == records::BaseKind::None;
    case UsedBy::Every:
      break;
  }
  return true;
}

// Expects a row with a record field; FieldsToRecord passes no others.
void Store(const FieldBinding& b, const std::string& text, MessageBaseRecord& record) {
  const BaseField field = *b.field;
  switch (b.conversion) {
    case C::Number:
      // The caption goes along so that an error about a number that does not fit can name the box.
      record.SetNumber(field, fileio::StoreInt16(fileio::TextToNumber(text), b.caption));
      break;
    case C::Text:
      record.SetText(field, text);
      break;
    case C::TrimmedText:
      record.SetText(field, fileio::Trim(text));
      break;
    case C::Choice:
      record.SetNumber(field, b.coding->encode(text));
      break;
    case C::GroupLetter:
      // The cast goes through an unsigned byte because char may be signed: the character 0xE9 is
      // stored as 233, not as -23. Characters after the first are ignored.
      record.SetNumber(field, text.empty() ? ' ' : static_cast<std::uint8_t>(text[0]));
      break;
    case C::BaseKind:
    case C::NetworkList:
      throw std::logic_error("the box " + std::string(b.caption) + " has no record field");
  }
}

}  // namespace

std::span<const FieldBinding> FieldBindings() { return kBindings; }

// Asking for a reserved run throws, as the table has no row for it.
const FieldBinding& BindingOf(BaseField field) {
  for (const FieldBinding& b : kBindings) {
    if (b.field == field) return b;
  }
  throw std::logic_error("the base field " + std::string(records::FieldOf(field).name) +
                         " is not in the window");
}

// Only boxes are compared, so passing a row's label throws even though the row exists.
const FieldBinding& BindingOf(forms::ControlRef box) {
  for (const FieldBinding& b : kBindings) {
    if (b.box.control == box.control) return b;
  }
  throw std::logic_error("the control " + std::string(box.control) + " shows no base field");
}

std::string HelpLine(const FieldBinding& binding) {
  return std::string(binding.caption) + ": " + std::string(binding.help);
}

// The network list has no record field, so it must be tested before the field is. Of the other
// rows only HD/CD is skipped while its box is disabled. A disabled Path is still written, as the
// blank that FillFields put there, and a disabled QWK Number is written from the stored value it
// was filled with.
bool Written(forms::Window& form1, const FieldBinding& binding) {
  if (binding.conversion == C::NetworkList) return form1[binding.box].Enabled();
  if (!binding.field) return false;
  return !binding.keptWhenDisabled || form1[binding.box].Enabled();
}

std::string DecimalText(std::int16_t value) {
  return fileio::TrimLeft(fileio::IntegerToText(value));
}

std::string FieldText(const FieldBinding& binding, const MessageBaseRecord& record) {
  const BaseField field = *binding.field;
  switch (binding.conversion) {
    case C::Text:
    case C::TrimmedText:
      return record.Text(field);
    case C::GroupLetter:
      return std::string(1, static_cast<char>(record.Number(field)));
    case C::Number:
      // The cast reads the number as signed 16 bits, so 65535 would show as -1.
      return DecimalText(static_cast<std::int16_t>(record.Number(field)));
    case C::Choice:
      return binding.coding->decode(static_cast<std::int16_t>(record.Number(field)));
    case C::BaseKind:
    case C::NetworkList:
      break;
  }
  throw std::logic_error("the box " + std::string(binding.caption) + " has no record field");
}

void FillFields(forms::Window& form1, records::BaseKind kind, const MessageBaseRecord& record) {
  for (const FieldBinding& b : kBindings) {
    if (b.conversion == C::NetworkList) continue;  // the list's own step fills it
    forms::Control& box = form1[b.box];
    if (b.conversion == C::BaseKind) {
      box.SetText(std::string(records::BaseKindName(kind)));
      continue;
    }
    // For a message base, Path, Freq and HD/CD are disabled and blanked. For a file base, QWK
    // Number is disabled but still filled, because FieldsToRecord reads it back: blanking it would
    // lose the stored number.
    const bool inUse = InUse(b.usedBy, kind);
    // Boxes used by every kind keep whatever enabled state they have.
    if (b.usedBy != UsedBy::Every) box.SetEnabled(inUse);
    box.SetText(inUse || b.usedBy == UsedBy::MessageBases ? FieldText(b, record) : "");
  }
  // An unused Path box loses its frame and its label too, as the window's design has it.
  const bool path = InUse(BindingOf(BaseField::Path).usedBy, kind);
  form1[kPathLabel].SetEnabled(path);
  form1[kPath].SetBorderStyle(path ? forms::kBorderSingle : forms::kBorderNone);
}

// The record comes by value, so fields that are not written, and the reserved runs, keep the bytes
// passed in. If a conversion throws, the caller's own record is untouched.
MessageBaseRecord FieldsToRecord(forms::Window& form1, MessageBaseRecord record) {
  std::vector<const FieldBinding*> order;
  for (const FieldBinding& b : kBindings) {
    if (b.field && Written(form1, b)) order.push_back(&b);
  }
  // The order decides which box an error names, since the first conversion that throws ends the
  // loop. If Age and Tag both hold numbers too large, the one with the lower tab index is
  // reported. Rows with equal tab indexes stay in table order.
  std::ranges::stable_sort(order, {},
                           [&](const FieldBinding* b) { return form1[b->box].TabIndex(); });
  for (const FieldBinding* b : order) Store(*b, form1[b->box].Text(), record);
  return record;
}

// No row is skipped, not even DB Type or Networks, so an index here is also an index into
// FieldBindings: 0 is Group and 17 is Networks. Comparing two such lists by position depends on
// that.
std::vector<std::string> BoxTexts(forms::Window& form1) {
  std::vector<std::string> texts;
  for (const FieldBinding& b : kBindings) texts.push_back(form1[b.box].Text());
  return texts;
}

// Nothing is cleared first, so a second call on the same window would add the words again.
void AddChoices(forms::Window& form1) {
  for (const FieldBinding& b : kBindings) {
    if (b.coding == nullptr) continue;
    for (std::string_view word : b.coding->words) form1[b.box].AddItem(std::string(word));
  }
}

}  // namespace brix::mainwindow
