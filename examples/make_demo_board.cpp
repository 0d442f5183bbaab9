// Writes the demo board of examples/board: groups, bases, system paths and network lists,
// through the same record types the editor uses. Run by make_demo_board.sh.

#include <array>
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
#include "records/message_base_record.hpp"
#include "records/network_list_file.hpp"
#include "records/system_paths.hpp"

namespace {

using brix::records::GroupRecord;
using brix::records::MessageBaseRecord;

struct Base {
  const char* fileName;
  const char* path;
  const char* longName;
  std::int16_t dbRes;
  std::uint8_t group;
  std::int16_t maxNo, readSL, writeSL, age, tag, hra, qwkNumber, co, validate, freq, hdCd;
};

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
  MessageBaseRecord base;
  // The board keeps its own bytes in the reserved runs; the editor must carry them through.
  base.Raw()[MessageBaseRecord::Offset::Reserved1] = static_cast<std::uint8_t>(index + 1);
  base.Raw()[MessageBaseRecord::Offset::Reserved3 + 27] = 0xFE;
  base.SetFileName(b.fileName);
  base.SetPath(b.path);
  base.SetLongName(b.longName);
  base.SetDbRes(b.dbRes);
  base.SetGroup(b.group);
  base.SetMaxNo(b.maxNo);
  base.SetReadSL(b.readSL);
  base.SetWriteSL(b.writeSL);
  base.SetAge(b.age);
  base.SetTag(b.tag);
  base.SetHra(b.hra);
  base.SetQwkNumber(b.qwkNumber);
  base.SetCo(b.co);
  base.SetValidate(b.validate);
  base.SetFreq(b.freq);
  base.SetHdCd(b.hdCd);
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
