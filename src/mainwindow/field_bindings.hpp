#pragma once
// One row per base field that the main window shows or Save writes: its record field, its box
// and label, the caption that names it in messages, how its text and its bytes convert, its
// status help and its row in the lower block. The layout, Show's fill, Save's conversions, the
// comparison with the disk, the Changed mark and the help all walk these rows, so a field
// added or dropped here is added or dropped everywhere at once. The geometry of the boxes
// stays in the window's template.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/control_ref.hpp"
#include "records/group_record.hpp"
#include "records/message_base_record.hpp"

namespace brix::forms {
class Window;
}

namespace brix::mainwindow {

enum class Conversion {
  Number,       // TextToNumber of the text, rounded half to even into 16 bits (error 6 beyond)
  Text,         // fixed text: cut or filled with blanks
  TrimmedText,  // fixed text of the box text without its leading and trailing blanks
  Choice,       // a word of the combo box, stored as the number its coding gives
  GroupLetter,  // the first character, a blank when the box is empty
  BaseKind,     // the kind's name, which the base's group decides; never written
  NetworkList,  // the lines of the base's network list file, written to that file
};

// The kinds of base a box is used for; a base of no kind uses every box, so that what Save
// writes back is what the window showed.
enum class UsedBy {
  Every,
  FileBases,     // others: disabled and blank
  MessageBases,  // others: disabled, but filled with the stored value that Save keeps
};

// The words of a choice box and the numbers they are stored as.
struct Coding {
  std::string (*decode)(std::int16_t stored);
  std::int16_t (*encode)(std::string_view text);
  std::span<const std::string_view> words;  // the box's items, in order
};

struct FieldBinding {
  std::optional<records::BaseField> field;  // nothing: DB Type and Networks
  forms::ControlRef box;
  forms::ControlRef label;
  std::string_view caption;  // the label's caption without its colon, as messages name it
  Conversion conversion;
  const Coding* coding;  // Choice only
  UsedBy usedBy;
  bool keptWhenDisabled;  // Save leaves the stored value while the box is disabled
  std::string_view help;  // what the status line says after the caption; empty: no help
  int boxRow, labelRow;   // in the lower block, rows above the window's foot
};

// The rows in the order the question about changes on disk names the fields.
std::span<const FieldBinding> FieldBindings();

// The row of `field` (every field but the reserved runs has one), or of the box `box`.
const FieldBinding& BindingOf(records::BaseField field);
const FieldBinding& BindingOf(forms::ControlRef box);

// The status line's help for the field: "Caption: help".
std::string HelpLine(const FieldBinding& binding);

// Whether Save writes the row's field (or, for Networks, the list) with the window as it is.
bool Written(forms::Window& form1, const FieldBinding& binding);

// The text the row's box shows for `record` (a record field's row only).
std::string FieldText(const FieldBinding& binding, const records::MessageBaseRecord& record);

// Fills every box of a record field, and DB Type, from `record` of a base of `kind`; enables
// and blanks the boxes that depend on the kind.
void FillFields(forms::Window& form1, records::BaseKind kind,
                const records::MessageBaseRecord& record);

// `record` with every field Save writes replaced from the window's boxes. Every conversion
// happens here, in the window's tab order, before anything is written: a number that does not
// fit throws error 6 naming the first such box.
records::MessageBaseRecord FieldsToRecord(forms::Window& form1, records::MessageBaseRecord record);

// The texts of the rows' boxes, in row order: what the Changed mark compares.
std::vector<std::string> BoxTexts(forms::Window& form1);

// Gives each choice box its words.
void AddChoices(forms::Window& form1);

// A 16-bit value as the boxes show it: its digits, a minus sign when negative, no blank.
std::string DecimalText(std::int16_t value);

}  // namespace brix::mainwindow
