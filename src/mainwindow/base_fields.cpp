#include "mainwindow/base_fields.hpp"

#include "fileio/fixed_text.hpp"
#include "fileio/number_text.hpp"
#include "forms/window.hpp"
#include "mainwindow/form1_template.hpp"
#include "records/coded_fields.hpp"

namespace brix::mainwindow {

namespace {

using records::BaseField;
using records::MessageBaseRecord;

// The box that shows each number field, and the caption that names it in an error message.
struct NumberField {
  forms::ControlRef control;
  const char* caption;
  BaseField field;
};

// QWK Number is filled by its own step, since what the window does with it depends on the
// base's kind; it is saved like every other number.
constexpr NumberField kQwkNumberField = {kQwkNumber, "QWK Number", BaseField::QwkNumber};
constexpr NumberField kNumbers[] = {
    {kDbRes, "dbres", BaseField::DbRes},
    {kReadSL, "Read SL", BaseField::ReadSL},
    {kWriteSL, "Write SL", BaseField::WriteSL},
    {kAge, "Age", BaseField::Age},
    {kMaxNo, "Max No", BaseField::MaxNo},
    {kTag, "Tag", BaseField::Tag},
    {kCo, "Co", BaseField::Co},
};

void StoreNumber(forms::Window& form1, const NumberField& field, MessageBaseRecord& record) {
  const double value = fileio::TextToNumber(form1[field.control].Text());
  record.SetNumber(field.field, fileio::StoreInt16(value, field.caption));
}

}  // namespace

std::string DecimalText(std::int16_t value) {
  return fileio::TrimLeft(fileio::IntegerToText(value));
}

void FillCommonFields(forms::Window& form1, const MessageBaseRecord& record) {
  for (const NumberField& field : kNumbers) {
    form1[field.control].SetText(
        DecimalText(static_cast<std::int16_t>(record.Number(field.field))));
  }
  form1[kHra].SetText(records::DecodeHra(record.Hra()));
  form1[kFileName].SetText(record.FileName());
  form1[kLongName].SetText(record.LongName());
  form1[kGroupCode].SetText(std::string(1, static_cast<char>(record.Group())));
  form1[kValidate].SetText(records::DecodeValidate(record.Validate()));
}

MessageBaseRecord FieldsToRecord(forms::Window& form1, MessageBaseRecord record) {
  StoreNumber(form1, kQwkNumberField, record);
  record.SetFileName(form1[kFileName].Text());
  record.SetPath(fileio::Trim(form1[kPath].Text()));
  record.SetLongName(form1[kLongName].Text());
  const std::string group = form1[kGroupCode].Text();
  record.SetGroup(group.empty() ? ' ' : static_cast<std::uint8_t>(group[0]));
  for (const NumberField& field : kNumbers) StoreNumber(form1, field, record);
  record.SetValidate(records::EncodeValidate(form1[kValidate].Text()));
  record.SetHra(records::EncodeHra(form1[kHra].Text()));
  record.SetFreq(records::EncodeFreq(form1[kFreq].Text()));
  // HD/CD is only offered for File bases; otherwise the stored value stays as it was.
  if (form1[kHdCd].Enabled()) record.SetHdCd(records::EncodeHdCd(form1[kHdCd].Text()));
  return record;
}

}  // namespace brix::mainwindow
