#include <gtest/gtest.h>

#include "fileio/dos_names.hpp"
#include "mainwindow/everyday_fixture.hpp"

namespace brix::testing {
namespace {

using namespace mainwindow;  // the windows' control handles

using forms::InputEvent;
using forms::Key;

constexpr const char* kDetail = "Alt+V saves, F5 reverts";

bool Marked(const std::string& status) { return status.ends_with("Changed "); }

TEST_F(EverydayTest, RevertDropsTheEditsAndReadsTheBaseShownAgain) {
  f.ShowItem(fixture::kAlphaItem, 0);  // General Chat
  f.Ctl(kLongName).SetText("Edited name");
  f.Ctl(kReadSL).SetText("77");
  f.Ctl(kNetworks).SetText("EDITED LIST");
  // The list's selection moves on; the base shown is still the one F5 reads.
  f.Ctl(kBases).SetListIndex(1);
  // Someone else changes the record on disk meanwhile.
  std::vector<records::MessageBaseRecord> bases = fixture::Bases();
  bases[0].SetNumber(BaseField::ReadSL, 11);
  f.WriteBases(bases);
  f.Display().Push(InputEvent::Char('y'));  // Discard the changes?
  f.Key(Key::F5);
  EXPECT_EQ(f.Ctl(kLongName).Text(), Padded("General Chat"));
  EXPECT_EQ(f.Ctl(kReadSL).Text(), "11");
  EXPECT_EQ(f.Ctl(kNetworks).Text(), "FIDONET 1:234/5\r\nWWIVNET @1234");
  EXPECT_EQ(f.Editor().Main().Shown()->recordNumber, fixture::kGeneral);
  EXPECT_EQ(f.Ctl(kBases).ListIndex(), 1);
  EXPECT_NE(StatusRow().find("Reloaded from disk"), std::string::npos) << StatusRow();
  EXPECT_FALSE(Marked(StatusRow())) << StatusRow();
  // Nothing was written: the board's files are as the test left them.
  EXPECT_EQ(f.Board().Read("NETS/GENERAL.NET"), fixture::kGeneralList);
  f.Key(Key::Down);
  EXPECT_EQ(StatusRow().find("Reloaded"), std::string::npos);
}

TEST_F(EverydayTest, RevertWithNoBaseShownDoesNothing) {
  f.Ctl(kLongName).SetText("typed");
  f.Key(Key::F5);
  EXPECT_EQ(f.Ctl(kLongName).Text(), "typed");
  EXPECT_EQ(StatusRow().find("Reloaded"), std::string::npos);
  EXPECT_FALSE(f.Editor().Main().Shown().has_value());
}

TEST_F(EverydayTest, ChangedMarkFromTheFirstEditUntilSaveShowOrRevert) {
  EXPECT_FALSE(Marked(StatusRow()));  // nothing shown: nothing to lose
  f.ShowItem(fixture::kAlphaItem, 0);
  f.Ctl(kBases).SetFocus();
  EXPECT_FALSE(Marked(StatusRow())) << StatusRow();

  struct Step {
    const char* what;
    std::function<void()> act;
    bool marked;
  };
  const std::vector<Step> steps = {
      {"a field typed in",
       [&] {
         f.Ctl(kAge).SetFocus();
         f.Char('5');
       },
       true},
      {"saved", [&] { f.Save(); }, false},
      {"the network list edited",
       [&] {
         f.Ctl(kNetworks).SetFocus();
         f.Char('X');
       },
       true},
      {"another base shown, the edits discarded",
       [&] {
         f.Display().Push(InputEvent::Char('y'));
         f.ShowItem(fixture::kAlphaItem, 1);
       },
       false},
      {"a choice typed",
       [&] {
         f.Ctl(kHra).SetFocus();
         f.Char('R');
       },
       true},
      {"reverted, the edits discarded",
       [&] {
         f.Display().Push(InputEvent::Char('y'));
         f.Key(Key::F5);
       },
       false},
      {"typed and typed back",
       [&] {
         f.Ctl(kMaxNo).SetFocus();
         f.Key(Key::End);
         f.Char('1');
         f.Key(Key::Backspace);
       },
       false},
      {"another group chosen keeps the mark",
       [&] {
         f.Ctl(kMaxNo).SetFocus();
         f.Char('9');
         f.Ctl(kGroups).SetListIndex(fixture::kFileItem);
       },
       true},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(Marked(StatusRow()), step.marked) << step.what << ": " << StatusRow();
  }
}

TEST_F(EverydayTest, ChangedMarkIsNeverCut) {
  f.ShowItem(fixture::kAlphaItem, 0);
  f.Ctl(kAge).SetFocus();
  f.Char('5');
  // Beside the hints and a field's help, 80 columns leave no room for the detail
  // ("Alt+V saves, F5 reverts"); the status line's own tests show it where it fits.
  EXPECT_NE(StatusRow().find("│ Age: age needed to use the base"), std::string::npos);
  EXPECT_TRUE(Marked(StatusRow())) << StatusRow();
  // The File Name's help is long: it is cut, the mark is not.
  f.Ctl(kFileName).SetFocus();
  const std::string row = StatusRow();
  EXPECT_TRUE(Marked(row)) << row;
  EXPECT_EQ(row.find(kDetail), std::string::npos) << row;
  EXPECT_NE(row.find("File Name: network list NETS"), std::string::npos) << row;
  EXPECT_TRUE(f.App().Screen().At(75, 24).reverse);
  EXPECT_FALSE(f.App().Screen().At(60, 24).reverse);
}

TEST_F(EverydayTest, AFailedSaveKeepsTheMarkAndSaysWhyUntilTheNextKey) {
  f.ShowItem(fixture::kAlphaItem, 0);
  f.Ctl(kAge).SetFocus();
  f.Char('5');
  // The list's directory goes behind the program's back: the list cannot be written.
  std::filesystem::remove_all(f.Board().Dir() / "NETS");
  const std::string box = f.Save();
  EXPECT_NE(box.find("Not saved"), std::string::npos) << box;
  const std::string row = StatusRow();
  EXPECT_EQ(row.rfind(" Not saved: path not found (NETS", 0), 0u) << row;
  EXPECT_TRUE(Marked(row)) << row;
  f.Key(Key::Right);
  EXPECT_EQ(StatusRow().find("Not saved"), std::string::npos) << StatusRow();
  EXPECT_TRUE(Marked(StatusRow()));
  EXPECT_EQ(f.Board().Read("database.cfg"), RecordBytes(fixture::Bases()));
}

struct DirCase {
  const char* label;
  std::string listDir;
  const char* mapDrive;  // a host directory under the board to map C: to, or nullptr
  const char* said;      // in the status line after Show and in the File Name help; "" none
};
std::ostream& operator<<(std::ostream& out, const DirCase& c) { return out << c.label; }

class ListDirectory : public ::testing::TestWithParam<DirCase> {
 protected:
  void TearDown() override { fileio::BoardNames().UnmapAll(); }
};

TEST_P(ListDirectory, ShowSaysWhenTheListDirectoryCannotBeReached) {
  const DirCase& c = GetParam();
  ShowSaveFixture f;
  fixture::Write(f.Board());
  f.Board().Write("syspaths.cfg", SysPathsWith(c.listDir));
  std::filesystem::create_directories(f.Board().Dir() / "drivec" / "BBS" / "NETS");
  f.Board().Write("drivec/BBS/NETS/GENERAL.NET", "MAPPED\r\n");
  if (c.mapDrive != nullptr) {
    fileio::BoardNames().MapDrive('C', (f.Board().Dir() / c.mapDrive).string());
  }
  ASSERT_EQ(f.Start(), std::nullopt);
  f.ShowItem(fixture::kAlphaItem, 0);
  const std::string status = f.Row(24);
  f.Ctl(kFileName).SetFocus();
  const std::string help = f.Ctl(kFileName).Help();
  if (*c.said == '\0') {
    EXPECT_EQ(status.find("network lists are"), std::string::npos) << c.label << ": " << status;
    EXPECT_TRUE(f.Ctl(kNetworks).Enabled()) << c.label;
    return;
  }
  EXPECT_NE(status.find(c.said), std::string::npos) << c.label << ": " << status;
  EXPECT_EQ(help, std::string("File Name: ") + c.said) << c.label;
  EXPECT_FALSE(f.Ctl(kNetworks).Enabled()) << c.label;
  EXPECT_EQ(f.Ctl(kNetworks).Text(), "") << c.label;
  // The message lasts until the next key; the help keeps saying it.
  f.Key(Key::Tab);
  EXPECT_EQ(f.Row(24).find(c.said), std::string::npos) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListDirectory,
    ::testing::Values(
        DirCase{"an unmapped drive", "C:\\BBS\\NETS", nullptr,
                "network lists are on C:, which is not mapped: start with --drive C=DIR"},
        DirCase{"a drive letter in small letters", "c:\\bbs\\nets", nullptr,
                "network lists are on C:, which is not mapped: start with --drive C=DIR"},
        DirCase{"a directory that does not exist", "GONE", nullptr,
                "network lists are in GONE, which does not exist"},
        DirCase{"a mapped drive", "C:\\BBS\\NETS", "drivec", ""},
        DirCase{"a mapped drive without the directory", "C:\\BBS\\LISTS", "drivec",
                "network lists are in C:\\BBS\\LISTS, which does not exist"},
        DirCase{"a base without a list in a directory that exists", "NETS", nullptr, ""}));

}  // namespace
}  // namespace brix::testing
