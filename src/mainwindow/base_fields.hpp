#pragma once

#include "records/message_base_record.hpp"

namespace brix::forms {
class Window;
}

namespace brix::mainwindow {

// Fills the fields that every kind of base shows from `record`.
void FillCommonFields(forms::Window& form1, const records::MessageBaseRecord& record);

// `record` with every field replaced from the window's boxes. Every conversion happens here,
// before anything is written: a number that does not fit throws error 6 naming the field.
records::MessageBaseRecord FieldsToRecord(forms::Window& form1, records::MessageBaseRecord record);

// A 16-bit value as the boxes show it: its digits, a minus sign when negative, no blank.
std::string DecimalText(std::int16_t value);

}  // namespace brix::mainwindow
