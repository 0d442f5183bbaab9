#include "mainwindow/base_fields.hpp"

#include "fileio/fixed_text.hpp"
#include "fileio/number_text.hpp"
#include "forms/window.hpp"
#include "records/coded_fields.hpp"

namespace brix::mainwindow {

namespace {

using records::MessageBaseRecord;

using records::BaseField;

// The box that shows each number field, and the caption that names it in an error message.
struct NumberField {
  const char* control;
  const char* caption;
  BaseField field;
};

// QWK Number is filled by its own step, since what the window does with it depends on the
// base's kind; it is saved like every other number.
constexpr NumberField kQwkNumber = {"Text1", "QWK Number", BaseField::QwkNumber};
constexpr NumberField kNumbers[] = {
    {"Text5", "dbres", BaseField::DbRes},      {"Text7", "Read SL", BaseField::ReadSL},
    {"Text8", "Write SL", BaseField::WriteSL}, {"Text9", "Age", BaseField::Age},
    {"Text13", "Max No", BaseField::MaxNo},    {"Text14", "Tag", BaseField::Tag},
    {"Text16", "Co", BaseField::Co},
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
  form1["Combo5"].SetText(records::DecodeHra(record.Hra()));
  form1["Text2"].SetText(record.FileName());
  form1["Text4"].SetText(record.LongName());
  form1["Text6"].SetText(std::string(1, static_cast<char>(record.Group())));
  form1["Combo4"].SetText(records::DecodeValidate(record.Validate()));
}

MessageBaseRecord FieldsToRecord(forms::Window& form1, MessageBaseRecord record) {
  StoreNumber(form1, kQwkNumber, record);
  record.SetFileName(form1["Text2"].Text());
  record.SetPath(fileio::Trim(form1["Text3"].Text()));
  record.SetLongName(form1["Text4"].Text());
  const std::string group = form1["Text6"].Text();
  record.SetGroup(group.empty() ? ' ' : static_cast<std::uint8_t>(group[0]));
  for (const NumberField& field : kNumbers) StoreNumber(form1, field, record);
  record.SetValidate(records::EncodeValidate(form1["Combo4"].Text()));
  record.SetHra(records::EncodeHra(form1["Combo5"].Text()));
  record.SetFreq(records::EncodeFreq(form1["Combo3"].Text()));
  // HD/CD is only offered for File bases; otherwise the stored value stays as it was.
  if (form1["Combo2"].Enabled()) record.SetHdCd(records::EncodeHdCd(form1["Combo2"].Text()));
  return record;
}

}  // namespace brix::mainwindow
