#pragma once
// The board the window's stories run on, in the window tests and in the real terminal alike:
// a group of each kind, bases with every field set and told apart by their values, two bases
// of one long name, and a network list directory with lists present and missing.

#include <string>
#include <vector>

#include "records/board_builder.hpp"
#include "records/group_record.hpp"
#include "records/message_base_record.hpp"
#include "test_support/board_records.hpp"
#include "test_support/temp_board.hpp"
#include "test_support/temp_dir.hpp"

namespace brix::testing::fixture {

// The group box's items, in file order.
constexpr int kAlphaItem = 0, kFileItem = 1, kPassthruItem = 2, kLocalItem = 3;
// Record numbers in database.cfg.
constexpr int kGeneral = 1, kUploads = 2, kSysop = 3, kFido = 4, kLocal = 5, kTwin = 6;

// The network lists on the board: GENERAL's ends with a line break, UPLOADS' does not; the
// other bases have none.
inline const std::string kGeneralList = "FIDONET 1:234/5\r\nWWIVNET @1234\r\n";
inline const std::string kUploadsList = "OLD1\r\nOLD2";

inline std::vector<records::GroupRecord> Groups() {
  return {MakeGroup('A', 'M', "Alpha Messages"), MakeGroup('F', 'F', "File Areas"),
          MakeGroup(255, 'M', "Passthru"), MakeGroup('L', 'm', "Local Echoes")};
}

inline std::vector<records::MessageBaseRecord> Bases() {
  return {
      FullBase({.group = 'A',
                .fileName = "GENERAL",
                .longName = "General Chat",
                .maxNo = 500,
                .readSL = 10,
                .writeSL = 20,
                .age = 16,
                .tag = 3,
                .qwk = 7,
                .co = 1,
                .hdCd = 8224}),
      FullBase({.group = 'F',
                .fileName = "UPLOADS",
                .path = "C:\\UP",
                .longName = "Uploads",
                .dbRes = 1,
                .maxNo = 1000,
                .readSL = 20,
                .writeSL = 30,
                .tag = 5,
                .hra = 1,
                .qwk = 9,
                .co = 2,
                .validate = 1,
                .freq = 1,
                .hdCd = 1}),
      FullBase({.group = 'A',
                .fileName = "SYSOP",
                .longName = "Sysop Corner",
                .maxNo = 200,
                .readSL = 100,
                .writeSL = 255,
                .age = 21,
                .hra = 2,
                .qwk = 8,
                .validate = 1,
                .freq = 1,
                .hdCd = 8224}),
      FullBase({.group = 255,
                .fileName = "FIDO",
                .path = "OLDPATH",
                .longName = "Fidonet Echoes",
                .maxNo = 300,
                .readSL = 50,
                .writeSL = 60,
                .hra = 2,
                .qwk = 12,
                .co = 1,
                .freq = 1,
                .hdCd = 77}),
      FullBase({.group = 'L',
                .fileName = "LOCAL",
                .path = "D:\\LOCAL",
                .longName = "Local Echo",
                .maxNo = 250,
                .readSL = 15,
                .writeSL = 25,
                .tag = 2,
                .qwk = 21,
                .freq = 1,
                .hdCd = 1}),
      FullBase({.group = 'A', .fileName = "TWIN", .longName = "General Chat", .qwk = 2}),
  };
}

// Writes the whole board into `dir`: groups, bases, system paths naming NETS, and the lists.
inline void Write(const test::TempDir& dir) {
  dir.Write("DBGROUP.CFG", RecordBytes(Groups()));
  dir.Write("database.cfg", RecordBytes(Bases()));
  dir.Write("syspaths.cfg", SysPathsWith("NETS"));
  dir.MakeDir("NETS", 0777);
  dir.Write("NETS/GENERAL.NET", kGeneralList);
  dir.Write("NETS/UPLOADS.NET", kUploadsList);
}

}  // namespace brix::testing::fixture
