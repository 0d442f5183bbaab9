/*
 * Builds the JSON objects for changes and turns any object into one printable line. Field and list
 * changes get the same five members, so a script can read both alike, and JsonLine applies the
 * escaping last, to the finished document.
 */
#include "batch/json_lines.hpp"

#include "batch/change_lines.hpp"
#include "batch/shown_text.hpp"
#include "codepage/escaped_text.hpp"
#include "fileio/fixed_text.hpp"

namespace brix::batch {

namespace {

LineJson ValueJson(const records::MessageBaseRecord& base, records::BaseField id) {
  switch (records::FieldOf(id).kind) {
    case records::FieldKind::Text:
      return ShownText(base.Text(id));
    case records::FieldKind::Reserved:
      return FieldValueText(base, id);  // hex
    default:
      // Reached by every kind not named above, so a new kind that is no number needs its own case.
      return base.Number(id);
  }
}

LineJson ListJson(const std::optional<std::string>& list) {
  // Null is kept for a list that is not there; one that exists but is empty gives a string.
  if (!list) return nullptr;
  return ShownListText(*list);
}

}  // namespace

std::string JsonLine(const LineJson& object) {
  // The indent of -1 keeps the object on one line, and false leaves characters beyond ASCII
  // unescaped. With the replace handler malformed UTF-8 does not make dump throw.
  return codepage::EscapedText(object.dump(-1, ' ', false, LineJson::error_handler_t::replace),
                               codepage::TextOrigin::Host, codepage::TextForm::JsonDocument) +
         '\n';
}

std::string BaseName(const records::MessageBaseRecord& base) {
  return ShownText(fileio::Trim(base.Text(records::BaseField::LongName)));
}

LineJson FieldChangeJson(std::int32_t record, const records::MessageBaseRecord& before,
                         const records::MessageBaseRecord& after, records::BaseField field) {
  // The name is the one before the change. If "Chat" becomes "Talk", "name" and "before" say
  // "Chat" and "after" says "Talk".
  return {{"record", record},
          {"name", BaseName(before)},
          {"field", FieldName(field)},
          {"before", ValueJson(before, field)},
          {"after", ValueJson(after, field)}};
}

LineJson ListChangeJson(std::int32_t record, const records::MessageBaseRecord& labelled,
                        const std::optional<std::string>& before,
                        const std::optional<std::string>& after) {
  return {{"record", record},
          {"name", BaseName(labelled)},
          {"field", "networks"},
          {"before", ListJson(before)},
          {"after", ListJson(after)}};
}

}  // namespace brix::batch
