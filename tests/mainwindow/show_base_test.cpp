/*
 * Checks what the window shows when a base is opened from the list: which controls each kind of
 * group enables, how stored numbers and padded texts appear, and whether a network list is found.
 * The main fixture writes four groups and six bases and starts the window; its tests then pick a
 * group and an item and read the controls back. As all bases share the same controls, several
 * tests show bases in a row to catch state left by the one before. The edge tests build small
 * boards and spoil the system paths before start-up or the index after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "mainwindow/base_fixture.hpp"

namespace brix::testing {
namespace {

using namespace mainwindow;  // the windows' control handles

// Group box items of EveryKindOfGroup().
constexpr int kMessage = 0, kFile = 1, kPassthru = 2, kNoKind = 3;

// Opens one board per test. A group's bases are listed in record order: the File group holds
// records 2, 5 and 6, so its items 0, 1 and 2 are UPLOADS, CDROM and DISK.
class ShowBaseTest : public ::testing::Test {
 protected:
  // The tests depend on the order and the exact values of these records. Some values are unusual:
  // negative numbers, group code 255, a Path on a Passthru base, and HdCd 8224, which is 2020 in
  // hexadecimal, two blank characters read as a number.
  void SetUp() override {
    f.WriteGroups(EveryKindOfGroup());
    f.WriteBases({
        FullBase({{BaseField::Group, 'M'},
                  {BaseField::FileName, "GENERAL"},
                  {BaseField::LongName, "General Chat"},
                  {BaseField::MaxNo, -3},
                  {BaseField::Hra, 5},
                  {BaseField::QwkNumber, 7},
                  {BaseField::Validate, -1},
                  {BaseField::Freq, -1}}),
        FullBase({{BaseField::Group, 'F'},
                  {BaseField::FileName, "UPLOADS"},
                  {BaseField::Path, "C:\\FILES\\UP"},
                  {BaseField::LongName, "Uploads"},
                  {BaseField::Hra, 1},
                  {BaseField::QwkNumber, 9},
                  {BaseField::Validate, 0},
                  {BaseField::Freq, 1},
                  {BaseField::HdCd, 1}}),
        FullBase({{BaseField::Group, 255},
                  {BaseField::FileName, "FIDO"},
                  {BaseField::Path, "IGNORED"},
                  {BaseField::LongName, "Fidonet"},
                  {BaseField::Hra, 2},
                  {BaseField::QwkNumber, -3},
                  {BaseField::HdCd, 1}}),
        FullBase({{BaseField::Group, 'N'},
                  {BaseField::FileName, "ODD"},
                  {BaseField::Path, "D:\\ODD"},
                  {BaseField::LongName, "Odd one"},
                  {BaseField::QwkNumber, 4},
                  {BaseField::Freq, 1},
                  {BaseField::HdCd, 1}}),
        FullBase({{BaseField::Group, 'F'},
                  {BaseField::FileName, "CDROM"},
                  {BaseField::Path, "E:\\"},
                  {BaseField::LongName, "CD base"},
                  {BaseField::HdCd, 0}}),
        FullBase({{BaseField::Group, 'F'},
                  {BaseField::FileName, "DISK"},
                  {BaseField::LongName, "Disk base"},
                  {BaseField::HdCd, 8224}}),
    });
    // Only GENERAL gets a list, so UPLOADS can stand for a base without one.
    f.Board().Write("NETS/GENERAL.NET", "A\r\nB\r\n");
    ASSERT_EQ(f.Start(), std::nullopt);
  }
  ShowSaveFixture f;
};

// The state of the controls that depend on the group's kind. A text is empty where the kind does
// not use the field, and `pathBorder` is 1 where Path can be used and 0 where it cannot.
struct Expected {
  const char* type;
  bool hdCdEnabled;
  const char* hdCd;
  bool freqEnabled;
  const char* freq;
  bool qwkEnabled;
  bool pathEnabled;
  int pathBorder;
  std::string path;
};

// The type box must be disabled for every kind, so it has no field in Expected. `where` names the
// step, because a failure reported from this shared helper carries the same line for all of them.
void ExpectKind(ShowSaveFixture& f, const Expected& e, const std::string& where) {
  EXPECT_EQ(f.Ctl(kDbType).Text(), e.type) << where;
  EXPECT_FALSE(f.Ctl(kDbType).Enabled()) << where;
  EXPECT_EQ(f.Ctl(kHdCd).Enabled(), e.hdCdEnabled) << where;
  EXPECT_EQ(f.Ctl(kHdCd).Text(), e.hdCd) << where;
  EXPECT_EQ(f.Ctl(kFreq).Enabled(), e.freqEnabled) << where;
  EXPECT_EQ(f.Ctl(kFreq).Text(), e.freq) << where;
  EXPECT_EQ(f.Ctl(kQwkNumber).Enabled(), e.qwkEnabled) << where;
  EXPECT_EQ(f.Ctl(kPathLabel).Enabled(), e.pathEnabled) << where;
  EXPECT_EQ(f.Ctl(kPath).Enabled(), e.pathEnabled) << where;
  EXPECT_EQ(f.Ctl(kPath).BorderStyle(), e.pathBorder) << where;
  EXPECT_EQ(f.Ctl(kPath).Text(), e.path) << where;
}

// Record 1 stores Freq -1, yet the box is expected empty, as a Message base does not use the
// field.
const Expected kMessageShown{"Message", false, "", false, "", true, false, 0, ""};
// HdCd 1 reads CD and Freq 1 reads YES. Path shows the blanks that pad the stored field.
const Expected kFileShown{"File", true, "CD", true, "YES", false, true, 1, Padded("C:\\FILES\\UP")};
// The record stores the path IGNORED, which must not appear.
const Expected kPassthruShown{"Passthru", false, "", false, "", false, false, 0, ""};
// A group of no known kind leaves the type empty but enables all these fields, the QWK number
// included.
const Expected kNoKindShown{"", true, "CD", true, "YES", true, true, 1, Padded("D:\\ODD")};

// Each show has to undo what the one before it did. A Message base clears and disables Path, for
// example, so the File base after it must bring back the text, the border and the label. The order
// of the steps is therefore part of the test.
TEST_F(ShowBaseTest, KindDependentControlsInSequence) {
  const std::vector<std::tuple<int, const Expected*, const char*>> sequence = {
      {kMessage, &kMessageShown, "Message first"},
      {kFile, &kFileShown, "File after Message restores the path box"},
      {kMessage, &kMessageShown, "Message after File clears it"},
      {kPassthru, &kPassthruShown, "Passthru"},
      {kFile, &kFileShown, "File after Passthru"},
      {kNoKind, &kNoKindShown, "no kind after File: every field shown"},
      {kMessage, &kMessageShown, "Message after no kind"},
  };
  for (const auto& [group, expected, what] : sequence) {
    f.ShowItem(group, 0);
    ExpectKind(f, *expected, what);
    EXPECT_TRUE(f.Ctl(kSave).Enabled()) << what;
  }
}

// Compares the boxes with the stored values. ReadSL 10, WriteSL 20 and the zeros come from
// FullBase, since SetUp does not set them. Some numbers are shown as letters or words, such as HRA
// 2 as A, and the list loses its last line break.
TEST_F(ShowBaseTest, FieldsShowTheRecordDecoded) {
  f.ShowItem(kMessage, 0);
  const std::vector<std::pair<forms::ControlRef, std::string>> fields = {
      {kFileName, "GENERAL "},
      {kLongName, Padded("General Chat")},
      {kGroupCode, "M"},
      {kMaxNo, "-3"},
      {kReadSL, "10"},
      {kWriteSL, "20"},
      {kAge, "0"},
      {kTag, "0"},
      {kCo, "0"},
      {kDbRes, "0"},
      {kQwkNumber, "7"},
      {kHra, "H"},         // HRA 5
      {kValidate, "YES"},  // Validate -1
      {kNetworks, "A\r\nB"},
  };
  for (const auto& [control, text] : fields)
    EXPECT_EQ(f.Ctl(control).Text(), text) << control.control;
  EXPECT_TRUE(f.Ctl(kNetworks).Enabled());
  EXPECT_TRUE(f.Ctl(kNetworksLabel).Enabled());

  f.ShowItem(kFile, 1);  // HdCd 0 shows HD
  EXPECT_EQ(f.Ctl(kHdCd).Text(), "HD");
  f.ShowItem(kFile, 2);  // and so does 8224, two blanks
  EXPECT_EQ(f.Ctl(kHdCd).Text(), "HD");
  EXPECT_EQ(f.Ctl(kFreq).Text(), "NO");  // Freq stored as 0
  f.ShowItem(kPassthru, 0);
  // The QWK number is disabled for a Passthru base but still displays what is stored.
  EXPECT_EQ(f.Ctl(kQwkNumber).Text(), "-3");
  EXPECT_EQ(f.Ctl(kHra).Text(), "A");
}

// The base without a list comes first and leaves Networks disabled, so the second show has to
// enable it again and cannot simply find it enabled.
TEST_F(ShowBaseTest, NetworkListPresenceFollowsTheBase) {
  f.ShowItem(kFile, 0);  // UPLOADS has no list
  EXPECT_FALSE(f.Ctl(kNetworks).Enabled());
  EXPECT_FALSE(f.Ctl(kNetworksLabel).Enabled());
  EXPECT_EQ(f.Ctl(kNetworks).Text(), "");
  f.ShowItem(kMessage, 0);  // GENERAL has one: enabled again
  EXPECT_TRUE(f.Ctl(kNetworks).Enabled());
  EXPECT_TRUE(f.Ctl(kNetworksLabel).Enabled());
  EXPECT_EQ(f.Ctl(kNetworks).Text(), "A\r\nB");
}

// A blank and an x are no request to show a base, so Shown stays empty and Save disabled. Enter
// without a selection must likewise keep the base already shown, not clear it.
TEST_F(ShowBaseTest, OtherKeysAndNoSelectionShowNothing) {
  f.Ctl(kGroups).SetListIndex(kMessage);
  f.Ctl(kBases).SetFocus();
  f.Char(' ');
  f.Char('x');
  EXPECT_FALSE(f.Editor().Main().Shown().has_value());
  EXPECT_FALSE(f.Ctl(kSave).Enabled());
  // Another group empties the list: Enter then has nothing to show.
  f.ShowItem(kMessage, 0);
  // Choosing another group refills the list but leaves the shown base alone; index -1 then takes
  // the selection away.
  f.Ctl(kGroups).SetListIndex(kFile);
  f.Ctl(kBases).SetFocus();
  f.Ctl(kBases).SetListIndex(-1);
  f.Char(13);
  EXPECT_EQ(f.Editor().Main().Shown()->recordNumber, 1);
  EXPECT_EQ(f.Ctl(kFileName).Text(), "GENERAL ");
}

// The event goes through the application's own dispatch, so the item has to come from the
// pointer's position, not from a selection the test made.
TEST_F(ShowBaseTest, ADoubleClickShowsTheBaseUnderThePointer) {
  f.Ctl(kGroups).SetListIndex(kFile);
  // The list of bases sits at column 2 and row 1 of the inner area, which starts at (7, 4).
  const int x = 7 + 2 + 1, y = 4 + 1 + 1;
  // The list starts at (9, 5), so the point (10, 6) lies on its second row: item 1, CDROM.
  f.App().Dispatch(forms::InputEvent::Mouse(forms::MouseAction::DoubleClick, x, y));
  ASSERT_TRUE(f.Editor().Main().Shown().has_value());
  EXPECT_EQ(f.Ctl(kFileName).Text(), "CDROM   ");
}

// A list that cannot be located counts as no list, whether the directory or the file name is the
// cause. The base is still shown and its record saved, but Networks is disabled and Save must not
// create or change a file in NETS.
TEST(ShowBaseEdgeTest, UnusableNetworkListNamesCountAsAbsentAndSaveWritesTheRecordAlone) {
  struct Case {
    const char* what;
    std::optional<std::string> sysPaths;  // nullopt: none, so the directory is 40 zero bytes
    std::string fileName;
  };
  const std::vector<Case> cases = {
      {"directory missing", SysPathsWith("NOWHERE"), "GENERAL"},
      {"system paths never read", std::nullopt, "GENERAL"},
      {"file name with a separator", SysPathsWith("NETS"), "..\\X"},
      {"file name with a slash", SysPathsWith("NETS"), "a/b"},
  };
  for (const Case& c : cases) {
    ShowSaveFixture f;
    if (c.sysPaths) {
      f.Board().Write("syspaths.cfg", *c.sysPaths);
    } else {
      // Gone before Start, so the window has no directory to look for lists in.
      std::filesystem::remove(f.Board().Dir() / "syspaths.cfg");
    }
    f.Board().Write("NETS/X.NET", "secret\r\n");
    // In the first two cases this file matches the base's name, so it is the directory setting
    // alone that makes the list count as absent.
    f.Board().Write("NETS/GENERAL.NET", "A\r\n");
    f.WriteGroups({MakeGroup('M', 'M', "Messages")});
    f.WriteBases({FullBase({{BaseField::FileName, c.fileName}})});
    ASSERT_EQ(f.Start(), std::nullopt) << c.what;
    f.ShowItem(0, 0);
    EXPECT_TRUE(f.Editor().Main().Shown().has_value()) << c.what;
    EXPECT_FALSE(f.Ctl(kNetworks).Enabled()) << c.what;
    EXPECT_EQ(f.Ctl(kNetworks).Text(), "") << c.what;

    // Taken before the save, so a new list or a leftover temporary file would appear as a
    // difference.
    const std::vector<std::string> before = f.Board().Entries("NETS");
    f.Ctl(kReadSL).SetText("77");
    EXPECT_NE(f.Save().find("Database updated."), std::string::npos) << c.what;
    // Byte 77 is the low byte of ReadSL in record 1, which shows that the record was written
    // although no list was.
    EXPECT_EQ(f.Board().Read("database.cfg")[77], 77) << c.what;
    EXPECT_EQ(f.Board().Entries("NETS"), before) << c.what;
    EXPECT_EQ(f.Board().Read("NETS/X.NET"), "secret\r\n") << c.what;
    EXPECT_EQ(f.Board().Read("NETS/GENERAL.NET"), "A\r\n") << c.what;
  }
}

// The list box was filled at start-up and still offers an item, but without nettemp.dat the item
// leads to no record. Enter then disables Networks and its label and leaves File Name empty.
TEST(ShowBaseEdgeTest, AMissingIndexDisablesTheListAndShowsNothing) {
  EditorFixture f;
  f.WriteGroups({MakeGroup('M', 'M', "Messages")});
  f.WriteBases({FullBase({})});
  ASSERT_EQ(f.Start(), std::nullopt);
  std::filesystem::remove(f.Board().Dir() / "nettemp.dat");
  f.Ctl(kBases).SetFocus();
  f.Ctl(kBases).SetListIndex(0);
  f.Char(13);
  EXPECT_FALSE(f.Ctl(kNetworks).Enabled());
  EXPECT_FALSE(f.Ctl(kNetworksLabel).Enabled());
  EXPECT_EQ(f.Ctl(kFileName).Text(), "");
  EXPECT_FALSE(f.Editor().Main().Shown().has_value());
}

// Show reads only its group's entries of the index it wrote, yet an index removed, cut or
// written again by another program since is still noticed: the base shown is the one the index
// on disk holds, or none.
TEST(ShowBaseEdgeTest, AnIndexRemovedCutOrReplacedSinceStartUpIsNoticed) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path& index)> change;
    bool shown;
    bool listEnabled;  // when not shown
  };
  // Cutting 6 bytes leaves Alpha's own entry whole, yet nothing may be shown. Swapping the two
  // entries keeps the file's length and both entries, and there a base must still be shown.
  const std::vector<Case> cases = {
      {"removed", [](const auto& index) { std::filesystem::remove(index); }, false, false},
      {"cut inside the other group's entries",
       [](const auto& index) {
         // the last entry's QWK number line gone
         std::filesystem::resize_file(index, std::filesystem::file_size(index) - 6);
       },
       false, true},
      {"cut to nothing", [](const auto& index) { std::filesystem::resize_file(index, 0); }, false,
       true},
      {"written again with the groups' entries the other way round",
       [](const auto& index) {
         // Binary mode keeps the CR LF pairs that the search below counts.
         std::ifstream in(index, std::ios::binary);
         // The extra parentheses make this a variable; without them it could be parsed as a
         // function declaration.
         const std::string bytes((std::istreambuf_iterator<char>(in)), {});
         std::size_t end = 0;  // of the first entry: five lines
         // Each pass moves `end` just past one CR LF, so after five passes it is the start of the
         // second entry.
         for (int line = 0; line < 5; ++line) end = bytes.find("\r\n", end) + 2;
         // The temporary stream closes at the end of this statement, so the swapped entries are on
         // disk before Enter is sent.
         std::ofstream(index, std::ios::binary | std::ios::trunc)
             << bytes.substr(end) << bytes.substr(0, end);
       },
       true, true},
      {"unchanged", [](const auto&) {}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorFixture f;
    // Two groups with one base each give the index an entry outside the shown group, which a case
    // can damage separately.
    f.WriteGroups({MakeGroup('A', 'M', "Alpha"), MakeGroup('B', 'M', "Beta")});
    f.WriteBases({FullBase({{BaseField::Group, 'A'}}),
                  FullBase({{BaseField::Group, 'B'}, {BaseField::LongName, "Beta Chat"}})});
    ASSERT_EQ(f.Start(), std::nullopt);
    // Has to come after Start, which writes the index and would undo an earlier change, and before
    // Enter, which reads it.
    c.change(f.Board().Dir() / "nettemp.dat");
    f.Ctl(kBases).SetFocus();
    // No group is chosen here, as the list already holds the first group's base after Start.
    f.Ctl(kBases).SetListIndex(0);
    f.Char(13);
    EXPECT_EQ(f.Editor().Main().Shown().has_value(), c.shown);
    EXPECT_EQ(f.Ctl(kFileName).Text(), c.shown ? "GENERAL " : "");
    // Without an index there is no list either; an index that holds no such base leaves it.
    if (!c.shown) {
      // The removed index must leave Networks disabled, while after either cut it stays enabled.
      EXPECT_EQ(f.Ctl(kNetworks).Enabled(), c.listEnabled);
    }
  }
}

}  // namespace
}  // namespace brix::testing
