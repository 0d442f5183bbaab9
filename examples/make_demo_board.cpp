// Writes the demo board of examples/board: groups, bases, system paths and network lists,
// through the same record types the editor uses. Run by make_demo_board.sh.

#include <array>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "fileio/fixed_text.hpp"
#include "fileio/record_file.hpp"
#include "records/group_record.hpp"
#include "records/message_base_fields.hpp"
#include "records/message_base_record.hpp"
#include "records/network_list_file.hpp"
#include "records/system_paths.hpp"

namespace {

using brix::records::GroupRecord;
using brix::records::MessageBaseRecord;

using brix::records::FieldKind;
using brix::records::kMessageBaseFields;

// One value of a base row: text for a text field, a number for the others.
struct Value {
  const char* text = nullptr;
  long number = 0;
  Value(const char* t) : text(t) {}
  template <std::integral Number>
  Value(Number n) : number(n) {}
};

// Every field of the record's table but the reserved runs, in the table's order.
constexpr std::size_t kValuesPerBase = [] {
  std::size_t n = 0;
  for (const auto& field : kMessageBaseFields) n += field.kind == FieldKind::Reserved ? 0 : 1;
  return n;
}();
using Base = std::array<Value, kValuesPerBase>;

// Mail groups, file areas, the network passthru (code 255) and one group whose small letter
// gives its bases no type. Base 9 names a group that does not exist.
const std::vector<GroupRecord>& Groups() {
  static const std::vector<GroupRecord> groups = [] {
    const struct {
      std::uint8_t code;
      char letter;
      const char* name;
    } rows[] = {{'A', 'M', "General Discussion"},
                {'F', 'F', "File Areas"},
                {255, 'M', "Network Passthru"},
                {'L', 'm', "Local Echoes"}};
    std::vector<GroupRecord> made;
    for (const auto& row : rows) {
      GroupRecord group;
      group.SetBaseType(static_cast<std::uint8_t>(row.letter));
      group.SetCode(row.code);
      group.SetName(row.name);
      made.push_back(group);
    }
    return made;
  }();
  return groups;
}

// clang-format off
const Base kBases[] = {
    // file     path                       long name               dbres grp  max  rsl  wsl age tag hra qwk co val frq hdcd
    {"GENERAL", "", "General Chat", 0, 'A', 500, 10, 20, 0, 0, 0, 7, 0, 0, 0, 8224},
    {"SYSOP", "", "Sysop Corner", 0, 'A', 200, 100, 255, 0, 0, 1, 1, 0, -1, 0, 8224},
    {"UPLOADS", "C:\\BBS\\FILES\\UPLOADS", "Uploads", 1, 'F', 1000, 20, 30, 0, 0, 0, 0, 0, 1,
     1, 8224},
    {"CDROM", "D:\\CDROM", "CD-ROM Library", 2, 'F', 0, 30, 255, 0, 0, 0, 0, 0, 0, 2, 1},
    {"NETMAIL", "", "FidoNet Netmail", 0, 255, 300, 50, 50, 0, 0, 0, -3, 1, 0, 0, 8224},
    {"ECHOMAIL", "", "Echomail Passthru", 0, 255, -1, 10, 20, 0, 0, 2, 12, 2, 2, 1, 0},
    {"LOCAL", "", "Local Echo", 0, 'L', 250, 10, 20, 0, 3, 2, 21, 0, 0, 0, 8224},
    {"CAFE", "", "Caf\x82 Fran\x87" "ais", 0, 'L', 100, 10, 10, 0, 0, 0, 22, 0, 0, 0, 8224},
    {"RETIRED", "C:\\BBS\\OLD", "Retired Files", 0, 'X', 50, 255, 255, 0, 0, 0, 0, 0, 0, 0, 1},
    {"GAMES", "", "Games & Door Talk", 0, 'A', 400, 10, 20, 0, -5, 0, 8, 0, 0, 0, 8224},
    {"PROGRAM", "C:\\BBS\\FILES\\PROG", "Programming Files", 3, 'F', 800, 20, 40, 0, 0, 0, 0, 0,
     -1, 1, 8224},
    {"LOUNGE", "", "Over 18 Lounge", 0, 'A', 300, 30, 30, 18, 0, 0, 9, 0, 2, 0, 8224},
    {"NEWUSER", "", "New Users", -2, 'A', 150, 0, 5, 0, 0, 0, 10, 0, 0, 0, 8224},
};
// clang-format on

MessageBaseRecord MakeBase(const Base& b, std::size_t index) {
  using brix::records::BaseField;
  using brix::records::FieldOf;
  MessageBaseRecord base;
  // The board keeps its own bytes in the reserved runs; the editor must carry them through.
  base.Raw()[FieldOf(BaseField::Reserved1).offset] = static_cast<std::uint8_t>(index + 1);
  base.Raw()[FieldOf(BaseField::Reserved3).offset + 27] = 0xFE;
  std::size_t next = 0;
  for (std::size_t row = 0; row < kMessageBaseFields.size(); ++row) {
    const FieldKind kind = kMessageBaseFields[row].kind;
    if (kind == FieldKind::Reserved) continue;
    const Value& value = b[next++];
    if (kind == FieldKind::Text) {
      base.SetText(brix::records::BaseFieldAt(row), value.text);
    } else {
      base.SetNumber(brix::records::BaseFieldAt(row), value.number);
    }
  }
  return base;
}

std::array<std::uint8_t, brix::records::SystemPaths::kSize> SysPaths() {
  const char* const fields[] = {"C:\\BBS",       "C:\\BBS\\MSGS",  "C:\\BBS\\FILES",
                                "C:\\BBS\\TEXT", "C:\\BBS\\DOORS", "C:\\BBS\\QWK",
                                "C:\\BBS\\TEMP", "NETS",           ""};
  std::array<std::uint8_t, brix::records::SystemPaths::kSize> bytes{};
  const std::span<std::uint8_t> all(bytes);
  for (std::size_t i = 0; i < 9; ++i) {
    brix::fileio::StoreFixed(all.subspan(i * 40, 40), fields[i]);
  }
  return bytes;
}

template <typename Record>
void WriteRecords(const char* name, const std::vector<Record>& records) {
  std::filesystem::remove(name);
  auto file = brix::fileio::RecordFile::Open(name, Record::kSize, brix::fileio::Access::ReadWrite);
  for (std::size_t i = 0; i < records.size(); ++i) {
    file.Write(static_cast<std::int32_t>(i + 1), records[i].Raw());
  }
  file.Close();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s BOARD-DIRECTORY\n", argv[0]);
    return 2;
  }
  std::filesystem::create_directories(std::filesystem::path(argv[1]) / "NETS");
  std::filesystem::current_path(argv[1]);

  WriteRecords("DBGROUP.CFG", Groups());
  std::vector<MessageBaseRecord> bases;
  for (const Base& b : kBases) bases.push_back(MakeBase(b, bases.size()));
  WriteRecords("database.cfg", bases);

  std::filesystem::remove("syspaths.cfg");
  auto paths = brix::fileio::RecordFile::Open("syspaths.cfg", brix::records::SystemPaths::kSize,
                                              brix::fileio::Access::ReadWrite);
  paths.Write(1, SysPaths());
  paths.Close();

  // Lists for some bases; SYSOP's is empty; the others have none.
  using brix::records::NetworkListFile;
  NetworkListFile("NETS", "GENERAL").Write("FIDONET 1:234/5\r\nWWIVNET @1234");
  NetworkListFile("NETS", "SYSOP").Write("");
  NetworkListFile("NETS", "NETMAIL").Write("FIDONET 1:234/5\r\nFIDONET 1:234/6\r\nFIDONET 2:50/1");
  NetworkListFile("NETS", "ECHOMAIL").Write("FIDONET 1:234/0\r\n\r\nRELAYNET ->MAIN");
  NetworkListFile("NETS", "CAFE").Write("FRANCENET 250:1/1");
  // SYSOP's list exists but is empty: replace the single line break written above.
  std::ofstream("NETS/SYSOP.NET", std::ios::binary | std::ios::trunc);
  return 0;
}
