#pragma once
// The board the window's stories run on, in the window tests and in the real terminal alike:
// a group of each kind, bases with every field set and told apart by their values, two bases
// of one long name, and a network list directory with lists present and missing.

#include <string>
#include <vector>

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
      FullBase({{BaseField::Group, 'A'},
                {BaseField::FileName, "GENERAL"},
                {BaseField::LongName, "General Chat"},
                {BaseField::MaxNo, 500},
                {BaseField::ReadSL, 10},
                {BaseField::WriteSL, 20},
                {BaseField::Age, 16},
                {BaseField::Tag, 3},
                {BaseField::QwkNumber, 7},
                {BaseField::Co, 1},
                {BaseField::HdCd, 8224}}),
      FullBase({{BaseField::Group, 'F'},
                {BaseField::FileName, "UPLOADS"},
                {BaseField::Path, "C:\\UP"},
                {BaseField::LongName, "Uploads"},
                {BaseField::DbRes, 1},
                {BaseField::MaxNo, 1000},
                {BaseField::ReadSL, 20},
                {BaseField::WriteSL, 30},
                {BaseField::Tag, 5},
                {BaseField::Hra, 1},
                {BaseField::QwkNumber, 9},
                {BaseField::Co, 2},
                {BaseField::Validate, 1},
                {BaseField::Freq, 1},
                {BaseField::HdCd, 1}}),
      FullBase({{BaseField::Group, 'A'},
                {BaseField::FileName, "SYSOP"},
                {BaseField::LongName, "Sysop Corner"},
                {BaseField::MaxNo, 200},
                {BaseField::ReadSL, 100},
                {BaseField::WriteSL, 255},
                {BaseField::Age, 21},
                {BaseField::Hra, 2},
                {BaseField::QwkNumber, 8},
                {BaseField::Validate, 1},
                {BaseField::Freq, 1},
                {BaseField::HdCd, 8224}}),
      FullBase({{BaseField::Group, 255},
                {BaseField::FileName, "FIDO"},
                {BaseField::Path, "OLDPATH"},
                {BaseField::LongName, "Fidonet Echoes"},
                {BaseField::MaxNo, 300},
                {BaseField::ReadSL, 50},
                {BaseField::WriteSL, 60},
                {BaseField::Hra, 2},
                {BaseField::QwkNumber, 12},
                {BaseField::Co, 1},
                {BaseField::Freq, 1},
                {BaseField::HdCd, 77}}),
      FullBase({{BaseField::Group, 'L'},
                {BaseField::FileName, "LOCAL"},
                {BaseField::Path, "D:\\LOCAL"},
                {BaseField::LongName, "Local Echo"},
                {BaseField::MaxNo, 250},
                {BaseField::ReadSL, 15},
                {BaseField::WriteSL, 25},
                {BaseField::Tag, 2},
                {BaseField::QwkNumber, 21},
                {BaseField::Freq, 1},
                {BaseField::HdCd, 1}}),
      FullBase({{BaseField::Group, 'A'},
                {BaseField::FileName, "TWIN"},
                {BaseField::LongName, "General Chat"},
                {BaseField::QwkNumber, 2}}),
  };
}

// Writes the whole board into `dir` (into its folder `under` when given): groups, bases,
// system paths naming NETS, and the lists.
inline void Write(const test::TempDir& dir, const std::string& under = "") {
  const std::string at = under.empty() ? "" : under + "/";
  dir.Write(at + "DBGROUP.CFG", RecordBytes(Groups()));
  dir.Write(at + "database.cfg", RecordBytes(Bases()));
  dir.Write(at + "syspaths.cfg", SysPathsWith("NETS"));
  dir.MakeDir(at + "NETS", 0777);
  dir.Write(at + "NETS/GENERAL.NET", kGeneralList);
  dir.Write(at + "NETS/UPLOADS.NET", kUploadsList);
}

}  // namespace brix::testing::fixture
