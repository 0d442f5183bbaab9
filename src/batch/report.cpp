#include "batch/report.hpp"

#include <cstdint>
#include <optional>
#include <string>

#include "batch/exit_status.hpp"
#include "batch/shown_text.hpp"
#include "codepage/cp437.hpp"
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
ReportJson NetworksOf(const BoardFiles& board, std::int32_t recordNumber,
                      const records::MessageBaseRecord& base, std::ostream& err) {
  const NetworkListRead read = ReadNetworkList(board.paths, base);
  if (read.problem && read.problem->Code() == fileio::ErrorCode::OutOfMemory) {
    err << "brixdbm: " << RecordLabel(recordNumber, base)
        << ": network list not read: " << FileErrorText(*read.problem) << '\n';
  }
  const std::optional<std::string>& list = read.text;
  if (!list) return nullptr;
  std::string shown;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = list->find("\r\n", start);
    shown += codepage::Cp437ToUtf8(std::string_view(*list).substr(start, end - start));
    if (end == std::string::npos) break;
    shown += "\r\n";
    start = end + 2;
  }
  return shown;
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

ReportJson BasesReport(const BoardFiles& board, std::ostream& err) {
  ReportJson bases = ReportJson::array();
  for (std::size_t i = 0; i < board.bases.size(); ++i) {
    const records::MessageBaseRecord& base = board.bases[i];
    ReportJson entry = {{"record", i + 1}};
    for (std::size_t row = 0; row < records::kMessageBaseFields.size(); ++row) {
      const records::RecordField& field = records::kMessageBaseFields[row];
      const records::BaseField id = records::BaseFieldAt(row);
      switch (field.kind) {
        case records::FieldKind::Text:
          entry[field.json] = ShownText(base.Text(id));
          break;
        case records::FieldKind::Int16:
        case records::FieldKind::Byte:
          entry[field.json] = base.Number(id);
          break;
        case records::FieldKind::Reserved:
          break;
      }
    }
    entry["networks"] = NetworksOf(board, static_cast<std::int32_t>(i + 1), base, err);
    bases.push_back(std::move(entry));
  }
  return bases;
}

int DumpBoard(std::ostream& out, std::ostream& err) {
  if (!HoldsBoardElseSay(err)) return kRefused;
  ReportJson report;
  try {
    const BoardFiles board = ReadBoardFiles();
    report["groups"] = GroupsReport(board);
    report["bases"] = BasesReport(board, err);
  } catch (const fileio::FileError& error) {
    err << "brixdbm: cannot read " << FileErrorText(error) << '\n';
    return kFileFailed;
  }
  // The writer escapes what JSON requires; DEL and the C1 controls are escaped as well, so
  // that a report shown on a terminal cannot drive it.
  out << codepage::EscapedText(report.dump(2), codepage::TextOrigin::Host,
                               codepage::TextForm::JsonDocument)
      << '\n';
  return AfterReport(out, err, kDone);
}

}  // namespace brix::batch
