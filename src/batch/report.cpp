#include "batch/report.hpp"

#include <cstdint>
#include <optional>
#include <string>

#include "batch/exit_status.hpp"
#include "batch/shown_text.hpp"
#include "codepage/escaped_text.hpp"
#include "fileio/error_code.hpp"
#include "records/group_record.hpp"
#include "records/message_base_fields.hpp"
#include "records/message_base_record.hpp"

namespace brix::batch {

namespace {

// A base of no kind has no type: null, not an empty name.
ReportJson KindName(records::BaseKind kind) {
  if (kind == records::BaseKind::None) return nullptr;
  return std::string(records::BaseKindName(kind));
}

// The list as Show reads it, each byte as its glyph like every other text, CR LF between
// lines; null when the base has none or it cannot be reached. A list too large to read is
// null too, and said on `err`: null alone would read as a base without one.
std::optional<std::string> NetworksOf(const NetworkLists& lists, std::int32_t recordNumber,
                                      const records::MessageBaseRecord& base, std::ostream& err) {
  const NetworkListRead read = lists.Read(base);
  if (read.problem && read.problem->Code() == fileio::ErrorCode::OutOfMemory) {
    err << "brixdbm: " << RecordLabel(recordNumber, base)
        << ": network list not read: " << FileErrorText(*read.problem) << '\n';
  }
  if (!read.text) return std::nullopt;
  return ShownListText(*read.text);
}

// The report as it is made, in the bytes of the whole document dumped with an indent of two
// and then escaped (DEL and the C1 controls too, so that a report shown on a terminal cannot
// drive it), without ever holding the whole document: a board of 146,000 bases is written
// in pieces of a megabyte.
class ReportWriter {
 public:
  explicit ReportWriter(std::ostream& out) : out_(out) {}
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;
  ~ReportWriter() { Flush(); }

  // The members of one element of an array of objects, which is opened before its first.
  void BeginElement(bool first) {
    text_ += first ? "\n    {" : ",\n    {";
    firstMember_ = true;
  }
  // A full piece goes out after the element that filled it.
  void EndElement() {
    text_ += "\n    }";
    if (text_.size() >= kPiece) Flush();
  }
  void Number(std::string_view key, long long value) { Key(key) += std::to_string(value); }
  void Text(std::string_view key, std::string_view utf8) { Key(key) += Quoted(utf8); }
  void Null(std::string_view key) { Key(key) += "null"; }
  // JSON as the library writes it, escaped as the rest.
  void Json(std::string_view text) {
    text_ +=
        codepage::EscapedText(text, codepage::TextOrigin::Host, codepage::TextForm::JsonDocument);
  }
  // A member of the top object after the first that is an array of objects.
  void BeginArray(std::string_view key) {
    text_ += ",\n  \"";
    text_.append(key);
    text_ += "\": [";
  }
  void EndArray(std::size_t count) { text_ += count == 0 ? "]" : "\n  ]"; }
  void EndDocument() { text_ += "\n}\n"; }

  void Flush() {
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }

 private:
  static constexpr std::size_t kPiece = 1 << 20;

  std::string& Key(std::string_view key) {
    text_ += firstMember_ ? "\n      \"" : ",\n      \"";
    firstMember_ = false;
    text_.append(key);
    text_ += "\": ";
    return text_;
  }

  std::ostream& out_;
  std::string text_;
  bool firstMember_ = true;
};

// The groups are few: their array is written as the library writes it, one level in.
void WriteGroups(const BoardFiles& board, ReportWriter& writer) {
  std::string text = "{\n  \"groups\": ";
  for (const char c : GroupsReport(board).dump(2)) {
    text += c;
    if (c == '\n') text += "  ";
  }
  writer.Json(text);
}

void WriteBases(const BoardFiles& board, ReportWriter& writer, std::ostream& err) {
  const NetworkLists lists(board.paths);
  writer.BeginArray("bases");
  for (std::size_t i = 0; i < board.bases.size(); ++i) {
    const records::MessageBaseRecord& base = board.bases[i];
    writer.BeginElement(i == 0);
    writer.Number("record", static_cast<long long>(i + 1));
    for (std::size_t row = 0; row < records::kMessageBaseFields.size(); ++row) {
      const records::RecordField& field = records::kMessageBaseFields[row];
      const records::BaseField id = records::BaseFieldAt(row);
      switch (field.kind) {
        case records::FieldKind::Text:
          writer.Text(field.json, ShownText(base.Text(id)));
          break;
        case records::FieldKind::Int16:
        case records::FieldKind::Byte:
          writer.Number(field.json, base.Number(id));
          break;
        case records::FieldKind::Reserved:
          break;
      }
    }
    const std::optional<std::string> networks =
        NetworksOf(lists, static_cast<std::int32_t>(i + 1), base, err);
    if (networks) {
      writer.Text("networks", *networks);
    } else {
      writer.Null("networks");
    }
    writer.EndElement();
  }
  writer.EndArray(board.bases.size());
}

}  // namespace

ReportJson GroupsReport(const BoardFiles& board) {
  ReportJson groups = ReportJson::array();
  for (std::size_t i = 0; i < board.groups.size(); ++i) {
    const records::GroupRecord& group = board.groups[i];
    groups.push_back({{"record", i + 1},
                      {"code", group.Code()},
                      {"baseType", ShownByte(group.BaseType())},
                      {"name", ShownText(group.Name())},
                      {"type", KindName(group.Kind())}});
  }
  return groups;
}

int DumpBoard(std::ostream& out, std::ostream& err) {
  if (!HoldsBoardElseSay(err)) return kRefused;
  BoardFiles board;
  try {
    board = ReadBoardFiles();
  } catch (const fileio::FileError& error) {
    err << "brixdbm: cannot read " << FileErrorText(error) << '\n';
    return kFileFailed;
  }
  {
    ReportWriter writer(out);
    WriteGroups(board, writer);
    WriteBases(board, writer, err);
    writer.EndDocument();
  }
  return kDone;
}

}  // namespace brix::batch
