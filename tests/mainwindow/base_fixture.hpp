#pragma once
// Bases with every field set, and a board with a network list directory, for the tests of
// showing and saving.

#include <string>

#include "mainwindow/editor_fixture.hpp"
#include "test_support/board_records.hpp"

namespace brix::testing {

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
    Ctl(mainwindow::kGroups).SetListIndex(groupIndex);
    Ctl(mainwindow::kBases).SetFocus();
    Ctl(mainwindow::kBases).SetListIndex(item);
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
