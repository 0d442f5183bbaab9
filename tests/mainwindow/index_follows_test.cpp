// After a save that changes a base's long name, group or QWK number, the working index is the
// one a fresh start would write, and the base list and Find follow it. A group code of no
// group is said before it is saved.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fileio/record_file.hpp"
#include "fileio/text_line_file.hpp"
#include "mainwindow/everyday_fixture.hpp"
#include "records/index_entry.hpp"

namespace brix::testing {
namespace {

using namespace mainwindow;  // the windows' control handles

using forms::InputEvent;
using forms::Key;

// The index a fresh start writes from the board as it is now, by start-up's own steps.
std::string FreshIndex(const TempBoard& board) {
  auto groups = fileio::RecordFile::Open("DBGROUP.CFG", records::GroupRecord::kSize,
                                         fileio::Access::ReadWrite);
  auto bases = fileio::RecordFile::Open("database.cfg", records::MessageBaseRecord::kSize,
                                        fileio::Access::ReadWrite);
  auto out = fileio::TextLineFile::OpenOutput("fresh.dat");
  records::WriteIndex(out, groups, bases);
  out.Close();
  const std::string bytes = board.Read("fresh.dat");
  std::filesystem::remove(board.Dir() / "fresh.dat");
  return bytes;
}

ino_t InodeOf(const TempBoard& board, const char* name) {
  struct stat st {};
  EXPECT_EQ(::stat((board.Dir() / name).c_str(), &st), 0);
  return st.st_ino;
}

class IndexFollowsTest : public EverydayTest {
 protected:
  // Shows General Chat, sets `box` to `text`, saves with the queued `answers` (then Enter for
  // the confirmation, if it comes); returns every box's text.
  std::string EditAndSave(forms::ControlRef box, const std::string& text,
                          const std::vector<InputEvent>& answers = {}, bool saved = true) {
    f.ShowItem(fixture::kAlphaItem, 0);
    f.Ctl(box).SetText(text);
    std::vector<InputEvent> keys = answers;
    if (saved) keys.push_back(Enter());
    std::string seen;
    for (const forms::CellGrid& frame : Run(InputEvent::Char('v', true), keys)) {
      for (const std::string& row : Rows(frame)) seen += row + "\n";
    }
    return seen;
  }
};

TEST_F(IndexFollowsTest, ARenamedBaseIsListedAndFoundByItsNewName) {
  const std::string box = EditAndSave(kLongName, "General Talk");
  EXPECT_NE(box.find("Database updated."), std::string::npos) << box;
  EXPECT_EQ(Visible(f.Board().Read("nettemp.dat")), Visible(FreshIndex(f.Board())));
  EXPECT_EQ(f.Listed(), (std::vector<std::string>{Padded("General Talk"), Padded("Sysop Corner"),
                                                  Padded("General Chat")}));
  EXPECT_EQ(f.Ctl(kBases).ListIndex(), 0);  // still on the base saved
  // Find finds it by the new name, in every later search.
  f.Ctl(kBases).SetListIndex(1);
  std::vector<InputEvent> find = Typed("talk");
  find.push_back(Enter());
  Run(CtrlF(), find);
  EXPECT_EQ(f.Ctl(kBases).ListIndex(), 0);
  EXPECT_NE(StatusRow().find("Found General Talk (GENERAL) in group Alpha Messages"),
            std::string::npos)
      << StatusRow();
  // The base shown is the renamed entry: F5 reads it again.
  f.Key(Key::F5);
  EXPECT_NE(StatusRow().find("Reloaded from disk"), std::string::npos) << StatusRow();
  EXPECT_EQ(f.Ctl(kLongName).Text(), Padded("General Talk"));
}

TEST_F(IndexFollowsTest, ABaseMovedToAnotherGroupLeavesTheListAndJoinsThatGroupsList) {
  EditAndSave(kGroupCode, "F");
  EXPECT_EQ(Visible(f.Board().Read("nettemp.dat")), Visible(FreshIndex(f.Board())));
  EXPECT_EQ(f.Listed(), (std::vector<std::string>{Padded("Sysop Corner"), Padded("General Chat")}));
  EXPECT_EQ(f.Editor().Main().Shown()->code, "F");
  EXPECT_EQ(f.Editor().Main().Shown()->typeLetter, "F");
  f.Ctl(kGroups).SetListIndex(fixture::kFileItem);
  EXPECT_EQ(f.Listed(), (std::vector<std::string>{Padded("General Chat"), Padded("Uploads")}));
  // Enter on it in its new group shows the base saved, with nothing to ask.
  f.ShowItem(fixture::kFileItem, 0);
  EXPECT_EQ(f.Editor().Main().Shown()->recordNumber, fixture::kGeneral);
  EXPECT_EQ(f.Ctl(kDbType).Text(), "File");
}

TEST_F(IndexFollowsTest, AQwkNumberChangeRewritesTheIndexAndOtherSavesLeaveIt) {
  const ino_t before = InodeOf(f.Board(), "nettemp.dat");
  const std::string index = f.Board().Read("nettemp.dat");
  EditAndSave(kReadSL, "44");
  EXPECT_EQ(InodeOf(f.Board(), "nettemp.dat"), before) << "rewritten for a field it lacks";
  EXPECT_EQ(f.Board().Read("nettemp.dat"), index);

  EditAndSave(kQwkNumber, "70");
  EXPECT_NE(InodeOf(f.Board(), "nettemp.dat"), before);
  const std::string fresh = FreshIndex(f.Board());
  EXPECT_EQ(Visible(f.Board().Read("nettemp.dat")), Visible(fresh));
  EXPECT_NE(fresh.find(Padded("General Chat") + "\r\n 1 \r\n 70 \r\n"), std::string::npos);
}

// The rewrite reads the board as it is: what another program changed meanwhile is in it too.
TEST_F(IndexFollowsTest, TheRewriteTakesInOtherProgramsChanges) {
  std::vector<records::MessageBaseRecord> bases = fixture::Bases();
  bases[fixture::kSysop - 1].SetText(records::BaseField::LongName, "Sysop Lounge");
  f.ShowItem(fixture::kAlphaItem, 0);
  f.WriteBases(bases);
  EditAndSave(kLongName, "General Talk");
  EXPECT_EQ(Visible(f.Board().Read("nettemp.dat")), Visible(FreshIndex(f.Board())));
  EXPECT_EQ(f.Listed()[1], Padded("Sysop Lounge"));
}

TEST_F(IndexFollowsTest, ARewriteThatFailsLeavesTheListAndSaysSo) {
  const std::string index = f.Board().Read("nettemp.dat");
  const std::string groups = f.Board().Read("DBGROUP.CFG");
  f.ShowItem(fixture::kAlphaItem, 0);
  std::filesystem::remove(f.Board().Dir() / "DBGROUP.CFG");
  const std::string box = EditAndSave(kLongName, "General Talk");
  EXPECT_NE(box.find("Database updated."), std::string::npos) << box;
  EXPECT_EQ(f.Board().Read("nettemp.dat"), index);
  EXPECT_FALSE(f.Board().Exists("DBGROUP.CFG")) << "the rewrite made a board file again";
  EXPECT_EQ(f.Listed()[0], Padded("General Chat"));
  EXPECT_NE(StatusRow().find("Saved; the list is as before: file not found"), std::string::npos)
      << StatusRow();
  f.Board().Write("DBGROUP.CFG", groups);
}

TEST_F(IndexFollowsTest, AGroupOfNoGroupIsSaidBeforeItIsSaved) {
  const std::string bases = f.Board().Read("database.cfg");
  const std::string index = f.Board().Read("nettemp.dat");
  for (const InputEvent& no : {InputEvent::Char('n'), InputEvent::Char(27), Enter()}) {
    const std::string box = EditAndSave(kGroupCode, "Z", {no}, false);
    EXPECT_NE(box.find("Group Z matches no group: the base will be listed in no group."),
              std::string::npos)
        << box;
    EXPECT_NE(box.find("Save anyway?"), std::string::npos) << box;
    EXPECT_NE(box.find(" No such group "), std::string::npos) << box;
    EXPECT_EQ(box.find("Database updated."), std::string::npos) << box;
    EXPECT_EQ(f.Board().Read("database.cfg"), bases);
    EXPECT_EQ(f.Board().Read("nettemp.dat"), index);
    EXPECT_EQ(f.Ctl(kGroupCode).Text(), "Z");
    EXPECT_NE(StatusRow().find("Not saved: the group matches no group"), std::string::npos)
        << StatusRow();
    f.Ctl(kGroupCode).SetText("A");  // nothing to ask about at the next Show
  }
}

TEST_F(IndexFollowsTest, AGroupOfNoGroupSavedAnywayLeavesEveryList) {
  struct Case {
    const char* typed;
    char stored;
  };
  for (const Case& c : {Case{"Z", 'Z'}, Case{"", ' '}}) {
    SCOPED_TRACE(c.typed);
    fixture::Write(f.Board());
    records::RewriteIndex();
    const std::string box = EditAndSave(kGroupCode, c.typed, {InputEvent::Char('y')});
    EXPECT_NE(box.find("matches no group"), std::string::npos) << box;
    EXPECT_NE(box.find("Database updated."), std::string::npos) << box;
    EXPECT_EQ(f.Board().Read("database.cfg")[74], c.stored);
    EXPECT_EQ(Visible(f.Board().Read("nettemp.dat")), Visible(FreshIndex(f.Board())));
    EXPECT_EQ(f.Listed(),
              (std::vector<std::string>{Padded("Sysop Corner"), Padded("General Chat")}));
  }
}

TEST_F(IndexFollowsTest, AGroupOfAGroupAsksNothing) {
  const std::string box = EditAndSave(kGroupCode, "L");
  EXPECT_EQ(box.find("matches no group"), std::string::npos) << box;
  EXPECT_NE(box.find("Database updated."), std::string::npos) << box;
}

}  // namespace
}  // namespace brix::testing
