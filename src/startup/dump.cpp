/*
 * Builds one JSON object in memory from two record files and prints it only when both have been
 * read. DumpBoard asks Groups and then Bases for an array; each passes a callback to
 * ForEachRecord, which opens the file, reads its records in order and hands them over with their
 * numbers. Text goes through the code page conversion on the way, and a FileError from either file
 * surfaces in DumpBoard as a message and exit code 1.
 */
#include "startup/dump.hpp"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "codepage/cp437.hpp"
#include "fileio/error_code.hpp"
#include "fileio/fixed_text.hpp"
#include "fileio/record_file.hpp"
#include "records/group_record.hpp"
#include "records/message_base_fields.hpp"
#include "records/message_base_record.hpp"

namespace brix::startup {

namespace {

// Members keep the order they are added in, the order of the record layouts.
using json = nlohmann::ordered_json;

// The board's bytes as their code page 437 glyphs, so that the report is valid UTF-8 whatever
// the files hold.
std::string Shown(std::string_view bytes) {
  return codepage::Cp437ToUtf8(fileio::TrimRight(bytes));
}

// Unlike Shown it does not trim, so a blank byte still appears as a one-character string.
std::string ShownByte(std::uint8_t byte) {
  const char c = static_cast<char>(byte);
  return codepage::Cp437ToUtf8(std::string_view(&c, 1));
}

// A base of no kind has no type: null, not an empty name.
json KindName(records::BaseKind kind) {
  if (kind == records::BaseKind::None) return nullptr;
  return std::string(records::BaseKindName(kind));
}

// Every whole record of `name`; a missing file has none. Opened read only and never created.
template <typename Record, typename Visit>
void ForEachRecord(std::string_view name, Visit visit) {
  std::optional<fileio::RecordFile> file = fileio::RecordFile::OpenExisting(name, Record::kSize);
  if (!file) return;
  // Record numbers start at 1, so the loop below runs up to and including the count; a count of 0
  // visits nothing.
  const auto count = static_cast<std::int32_t>(file->RecordCount());
  for (std::int32_t n = 1; n <= count; ++n) {
    Record record;
    file->Read(n, record.Raw());
    visit(n, record);
  }
  file->Close();
}

json Groups() {
  json groups = json::array();
  ForEachRecord<records::GroupRecord>(records::kGroupsFileName,
                                      [&](std::int32_t n, const records::GroupRecord& group) {
                                        groups.push_back({{"record", n},
                                                          {"code", group.Code()},
                                                          {"baseType", ShownByte(group.BaseType())},
                                                          {"name", Shown(group.Name())},
                                                          {"type", KindName(group.Kind())}});
                                      });
  return groups;
}

json Bases() {
  json bases = json::array();
  ForEachRecord<records::MessageBaseRecord>(
      records::kBasesFileName, [&](std::int32_t n, const records::MessageBaseRecord& base) {
        // The double braces make an object with one member, not an array: for record 3 the entry
        // starts as {"record": 3}.
        json entry = {{"record", n}};
        for (std::size_t row = 0; row < records::kMessageBaseFields.size(); ++row) {
          const records::RecordField& field = records::kMessageBaseFields[row];
          // The row number links the layout table to the accessors, so both must keep the same
          // order or values land under the wrong key.
          const records::BaseField id = records::BaseFieldAt(row);
          switch (field.kind) {
            case records::FieldKind::Text:
              entry[field.json] = Shown(base.Text(id));
              break;
            case records::FieldKind::Int16:
            case records::FieldKind::Byte:
              entry[field.json] = base.Number(id);
              break;
            // Reserved fields get no key, so an entry can have fewer members than the table has
            // rows.
            case records::FieldKind::Reserved:
              break;
          }
        }
        bases.push_back(std::move(entry));
      });
  return bases;
}

}  // namespace

int DumpBoard(std::ostream& out, std::ostream& err) {
  json report;
  try {
    report["groups"] = Groups();
    report["bases"] = Bases();
  } catch (const fileio::FileError& error) {
    err << "brixdbm: cannot read " << error.FileName() << ": " << fileio::ErrorMeaning(error.Code())
        << " (error " << static_cast<int>(error.Code()) << ")\n";
    return 1;
  }
  out << report.dump(2) << '\n';
  // Flushing first brings a failed buffered write into the stream's state, where the test below
  // sees it.
  out.flush();
  if (!out) {
    err << "brixdbm: cannot write the report\n";
    return 1;
  }
  return 0;
}

}  // namespace brix::startup
