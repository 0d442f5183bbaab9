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

std::string ShownByte(std::uint8_t byte) {
  const char c = static_cast<char>(byte);
  return codepage::Cp437ToUtf8(std::string_view(&c, 1));
}

json KindName(records::BaseKind kind) {
  switch (kind) {
    case records::BaseKind::Message:
      return "Message";
    case records::BaseKind::File:
      return "File";
    case records::BaseKind::Passthru:
      return "Passthru";
    case records::BaseKind::None:
      break;
  }
  return nullptr;
}

// Every whole record of `name`; a missing file has none. Opened read only and never created.
template <typename Record, typename Visit>
void ForEachRecord(std::string_view name, Visit visit) {
  std::optional<fileio::RecordFile> file = fileio::RecordFile::OpenExisting(name, Record::kSize);
  if (!file) return;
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
        bases.push_back({{"record", n},
                         {"fileName", Shown(base.FileName())},
                         {"path", Shown(base.Path())},
                         {"longName", Shown(base.LongName())},
                         {"dbRes", base.DbRes()},
                         {"group", base.Group()},
                         {"maxNo", base.MaxNo()},
                         {"readSL", base.ReadSL()},
                         {"writeSL", base.WriteSL()},
                         {"age", base.Age()},
                         {"tag", base.Tag()},
                         {"hra", base.Hra()},
                         {"qwkNumber", base.QwkNumber()},
                         {"co", base.Co()},
                         {"validate", base.Validate()},
                         {"freq", base.Freq()},
                         {"hdCd", base.HdCd()}});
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
  out.flush();
  if (!out) {
    err << "brixdbm: cannot write the report\n";
    return 1;
  }
  return 0;
}

}  // namespace brix::startup
