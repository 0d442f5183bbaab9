#pragma once
// Bases with every field set, and a board with a network list directory, for the tests of
// showing and saving.

#include <string>

#include "mainwindow/editor_fixture.hpp"

namespace brix::testing {

struct Fields {
  std::uint8_t group = 'M';
  std::string fileName = "GENERAL";
  std::string path;
  std::string longName = "General Chat";
  std::int16_t dbRes = 0, maxNo = 500, readSL = 10, writeSL = 20, age = 0, tag = 0, hra = 0,
               qwk = 7, co = 0, validate = 0, freq = 0, hdCd = 8224;
};

// Reserved bytes get a pattern of their own, so that a save that touches them shows.
inline records::MessageBaseRecord FullBase(const Fields& f) {
  records::MessageBaseRecord r;
  for (std::size_t i = 0; i < r.Raw().size(); ++i) r.Raw()[i] = static_cast<std::uint8_t>(0xA0 + i);
  r.SetFileName(f.fileName);
  r.SetPath(f.path);
  r.SetLongName(f.longName);
  r.SetGroup(f.group);
  r.SetDbRes(f.dbRes);
  r.SetMaxNo(f.maxNo);
  r.SetReadSL(f.readSL);
  r.SetWriteSL(f.writeSL);
  r.SetAge(f.age);
  r.SetTag(f.tag);
  r.SetHra(f.hra);
  r.SetQwkNumber(f.qwk);
  r.SetCo(f.co);
  r.SetValidate(f.validate);
  r.SetFreq(f.freq);
  r.SetHdCd(f.hdCd);
  return r;
}

// A syspaths.cfg whose network list directory is `dir` (blank-filled like the board's own).
inline std::string SysPathsWith(const std::string& dir) {
  std::string bytes(360, ' ');
  bytes.replace(280, dir.size(), dir);
  return bytes;
}

// Groups of every kind: M Message, F File, 255 Passthru, m (lower case) no kind.
inline std::vector<records::GroupRecord> EveryKindOfGroup() {
  return {MakeGroup('M', 'M', "Messages"), MakeGroup('F', 'F', "Files"),
          MakeGroup(255, 'M', "Passthru"), MakeGroup('N', 'm', "No kind")};
}

class ShowSaveFixture : public EditorFixture {
 public:
  explicit ShowSaveFixture(int rows = 25) : EditorFixture(rows) {
    Board().Write("syspaths.cfg", SysPathsWith("NETS"));
    std::filesystem::create_directory(Board().Dir() / "NETS");
  }

  // Chooses the group at `groupIndex` and shows the list's item `item` with Enter.
  void ShowItem(int groupIndex, int item) {
    Ctl("Combo1").SetListIndex(groupIndex);
    Ctl("List1").SetFocus();
    Ctl("List1").SetListIndex(item);
    Char(13);
  }

  // Presses Save and closes its message box with Enter; returns the box's text lines.
  std::string Save() {
    const std::size_t before = Display().waitedFrames.size();
    Display().Push(forms::InputEvent::Char(13));
    Char('v', true);
    std::string seen;
    for (std::size_t i = before; i < Display().waitedFrames.size(); ++i) {
      const forms::CellGrid& frame = Display().waitedFrames[i];
      for (int y = 0; y < frame.Height(); ++y) seen += frame.RowText(y) + "\n";
    }
    return seen;
  }
};

}  // namespace brix::testing
