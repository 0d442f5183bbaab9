/*
 * Drives the editor window as a user would, by showing a base, typing into its boxes and saving,
 * then checks the message box and the bytes left on disk. The main fixture copies database.cfg and
 * the index after start-up, and its tests compare later reads with those copies. The remaining
 * tests build a small board of one group and one base, so that they can vary the network list or
 * its directory. A refused save is expected to leave database.cfg as it was, while an accepted one
 * changes the shown record and, where the base has one, its list.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "mainwindow/base_fixture.hpp"
#include "test_support/fixture_board.hpp"
#include "test_support/unprivileged.hpp"

namespace brix::testing {
namespace {

using namespace mainwindow;  // the windows' control handles

// Group box items of the fixture board.
constexpr int kMessage = fixture::kAlphaItem, kFile = fixture::kFileItem,
              kPassthru = fixture::kPassthruItem, kNoKind = fixture::kLocalItem;

// Records are 131 bytes, follow each other without a header and are numbered from 1, so record 3
// is bytes 262 to 392. A record just past the last comes back empty; one further on makes substr
// throw.
std::string RecordOf(const std::string& file, int n) {
  return file.substr(static_cast<std::size_t>(n - 1) * 131, 131);
}

// Gives each test the full fixture board, freshly written and opened. `bases` and `index` are
// expected states, not live views of the disk, so a test that saves must compare single records or
// move `bases` forward itself.
class SaveBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::Write(f.Board());
    // A failed ASSERT in SetUp skips the test body, so the tests can rely on an opened window. The
    // copies are taken after Start because start-up writes nettemp.dat.
    ASSERT_EQ(f.Start(), std::nullopt);
    bases = f.Board().Read("database.cfg");
    index = f.Board().Read("nettemp.dat");
  }

  // The whole file, with only record `n` replaced by `record`.
  std::string With(int n, const std::string& record) {
    std::string expected = bases;
    // Both sides are 131 bytes, so the records after `n` keep their offsets; a shorter `record`
    // would shift them.
    expected.replace(static_cast<std::size_t>(n - 1) * 131, 131, record);
    return expected;
  }

  ShowSaveFixture f;
  std::string bases;
  std::string index;
};

// Saves one base of each kind with nothing typed. The four saves share one board, so each
// expectation builds on the one before.
TEST_F(SaveBaseTest, UnchangedSavesKeepEveryByteButWhatTheKindBlanks) {
  struct Case {
    int group, item, record;
    const char* what;
    std::function<void(records::MessageBaseRecord&)> change;  // what the save must change
  };
  const std::vector<Case> cases = {
      {kMessage, 0, fixture::kGeneral, "Message: Path blank, Freq 0",
       [](auto& r) {
         r.SetText(BaseField::Path, "");
         r.SetNumber(BaseField::Freq, 0);
       }},
      {kFile, 0, fixture::kUploads, "File: nothing", [](auto&) {}},
      {kPassthru, 0, fixture::kFido, "Passthru: Path blank, Freq 0, HdCd kept",
       [](auto& r) {
         // HdCd is not listed although its box is empty for a Passthru base: the save must keep
         // the stored number instead of converting the empty text.
         r.SetText(BaseField::Path, "");
         r.SetNumber(BaseField::Freq, 0);
       }},
      {kNoKind, 0, fixture::kLocal, "no kind after a File base: nothing", [](auto&) {}},
  };
  for (const Case& c : cases) {
    f.ShowItem(kFile, 0);  // a File base first: its fields must not leak into the next
    f.ShowItem(c.group, c.item);
    EXPECT_NE(f.Save().find("Database updated."), std::string::npos) << c.what;
    // Built from the record's bytes before this save, so bytes that no box shows are compared as
    // well.
    const std::string expectedBytes = Changed(RecordOf(bases, c.record), c.change);
    std::string now = f.Board().Read("database.cfg");
    EXPECT_EQ(Visible(RecordOf(now, c.record)), Visible(expectedBytes)) << c.what;
    // Carries this save into the baseline. Without it the File case would be compared with a
    // Message record that still had its old Path and Freq.
    bases = With(c.record, expectedBytes);
    EXPECT_EQ(now, bases) << c.what << ": only the shown record changes";
  }
  // None of the saves may touch the index. GENERAL.NET already ends in a line break and comes back
  // identical, while UPLOADS.NET lacks one and gains it.
  EXPECT_EQ(f.Board().Read("nettemp.dat"), index);
  EXPECT_EQ(f.Board().Read("NETS/GENERAL.NET"), fixture::kGeneralList);
  EXPECT_EQ(f.Board().Read("NETS/UPLOADS.NET"), fixture::kUploadsList + "\r\n");  // final break
}

// Types one text at a time into the Uploads base and reads the bytes back at the field's offset.
// Numbers are 16 bits, so -2 becomes FE FF. Halves round to the even neighbour: 12.5 gives 12 and
// 13.5 gives 14. Text after the leading digits is dropped, blanks inside a number are skipped, and
// &H starts a hexadecimal one. Words are matched by case: "HD" stores two blanks, "hd" stores 0.
TEST_F(SaveBaseTest, BoxTextsAreConvertedAsTheFileStoresThem) {
  struct Case {
    forms::ControlRef control;
    std::string text;
    std::size_t offset;
    // The brace lists below make strings of exactly those chars, zero bytes included, so size() is
    // the number of stored bytes to compare.
    std::string bytes;  // little-endian, or the text field's bytes
  };
  const std::vector<Case> cases = {
      {kMaxNo, "12.5", 75, {12, 0}},
      {kMaxNo, "13.5", 75, {14, 0}},
      {kReadSL, "7abc", 77, {7, 0}},
      {kTag, "", 87, {0, 0}},
      {kWriteSL, " 1 2 ", 79, {12, 0}},
      {kAge, "&H1F", 81, {31, 0}},
      {kCo, "-2", 95, {'\xFE', '\xFF'}},
      {kDbRes, "-32768", 72, {0, '\x80'}},
      {kHdCd, "HD", 101, {32, 32}},
      {kHdCd, "CD", 101, {1, 0}},
      {kHdCd, "hd", 101, {0, 0}},
      {kHra, "A", 89, {2, 0}},
      {kHra, "r", 89, {0, 0}},
      {kValidate, "YES", 97, {1, 0}},
      {kValidate, "yes", 97, {0, 0}},
      {kFreq, "YES", 99, {1, 0}},
      {kFileName, "NEWNAMEISLONG", 0, "NEWNAMEI"},
      {kPath, "  X:\\Y  ", 8, Padded("X:\\Y")},
      {kLongName, "Renamed", 40, Padded("Renamed")},
      // Last: the base moves to that group, out of the File group's list.
      {kGroupCode, "Lx", 74, {'L'}},
  };
  // The saves pile up on one board, and each case starts from the record as last saved. That is
  // why a case checks its own offset and not the whole record.
  for (const Case& c : cases) {
    f.ShowItem(kFile, 0);
    f.Ctl(c.control).SetText(c.text);
    EXPECT_NE(f.Save().find("Database updated."), std::string::npos)
        << c.control.control << " " << c.text;
    const std::string record = RecordOf(f.Board().Read("database.cfg"), fixture::kUploads);
    EXPECT_EQ(Visible(record.substr(c.offset, c.bytes.size())), Visible(c.bytes))
        << c.control.control << " '" << c.text << "'";
    // Reserved bytes stay as they were.
    for (std::size_t offset : {83u, 84u, 85u, 86u, 91u, 92u, 103u, 130u}) {
      // 131 + offset is the same byte in the start-up copy, where Uploads is the second record.
      // The copy is not moved forward here, so a reserved byte changed by an early case would
      // still be noticed in a later one.
      EXPECT_EQ(record[offset], bases[131 + offset]) << c.control.control << " reserved " << offset;
    }
  }
}

// 40000 is above 32767, the most a signed 16-bit field holds. File Name and Networks are edited
// too, so the refusal has to come before a list is written under the old name or the new one, and
// the typed texts must stay in the boxes.
TEST_F(SaveBaseTest, AnOverflowWritesNothingAndKeepsTheEdits) {
  f.ShowItem(kFile, 0);
  f.Ctl(kFileName).SetText("CHANGED");
  f.Ctl(kNetworks).SetText("new list");
  f.Ctl(kMaxNo).SetText("40000");
  const std::string box = f.Save();
  EXPECT_NE(box.find("overflow"), std::string::npos) << box;
  EXPECT_NE(box.find("Max No"), std::string::npos) << box;
  EXPECT_EQ(box.find("Database updated."), std::string::npos);
  EXPECT_EQ(f.Board().Read("database.cfg"), bases);
  EXPECT_EQ(f.Board().Read("NETS/UPLOADS.NET"), fixture::kUploadsList);
  EXPECT_FALSE(f.Board().Exists("NETS/CHANGED.NET"));
  EXPECT_EQ(f.Ctl(kMaxNo).Text(), "40000");
  EXPECT_EQ(f.Ctl(kFileName).Text(), "CHANGED");
  EXPECT_TRUE(f.App().IsLoaded(kForm1));
}

// Two bases share this long name, so a save that found its record by the name in the list could
// write to the first one instead of the twin.
TEST_F(SaveBaseTest, SameLongNamesEachSaveTheirOwnRecord) {
  f.ShowItem(kMessage, 2);  // the second "General Chat"
  EXPECT_EQ(f.Ctl(kFileName).Text(), "TWIN    ");
  f.Ctl(kReadSL).SetText("99");
  f.Save();
  const std::string now = f.Board().Read("database.cfg");
  EXPECT_EQ(RecordOf(now, fixture::kGeneral), RecordOf(bases, fixture::kGeneral));
  // Offset 77 is the low byte of ReadSL, and 99 fits in it without turning negative where char is
  // signed.
  EXPECT_EQ(RecordOf(now, fixture::kTwin)[77], 99);
}

// The target of a save is the base last shown, not the list's selection. 42 must reach record 1
// while Sysop is selected, and 43 must still reach it once the list holds another group's bases.
TEST_F(SaveBaseTest, SaveWritesTheShownBaseWhateverTheListSelects) {
  f.ShowItem(kMessage, 0);
  f.Ctl(kReadSL).SetText("42");
  f.Ctl(kBases).SetListIndex(1);  // an arrow key moved the selection, nothing shown
  f.Save();
  std::string now = f.Board().Read("database.cfg");
  // Indexing the whole file works because the shown base is record 1, which starts at byte 0.
  EXPECT_EQ(now[77], 42);
  EXPECT_EQ(RecordOf(now, fixture::kSysop), RecordOf(bases, fixture::kSysop));
  f.Ctl(kGroups).SetListIndex(kPassthru);  // another group: the list is refilled
  f.Ctl(kReadSL).SetText("43");
  f.Save();
  now = f.Board().Read("database.cfg");
  EXPECT_EQ(now[77], 43);
  EXPECT_EQ(RecordOf(now, fixture::kFido), RecordOf(bases, fixture::kFido));
}

// The list's name is the File Name text without its leading blanks, plus .NET, while the record
// keeps the blanks: "  SPACED" fills its eight bytes exactly, yet the list lands in SPACED.NET.
TEST_F(SaveBaseTest, NetworkListsGoToTheNameShowReads) {
  struct Case {
    const char* what;
    std::string fileName;  // typed into File Name
    std::string listFile;  // where the list must land
  };
  const std::vector<Case> cases = {
      {"renamed", "RENAMED", "NETS/RENAMED.NET"},
      {"leading blanks are not part of the list's name", "  SPACED", "NETS/SPACED.NET"},
      {"a blank file name is saved, the list beside it", "", "NETS/.NET"},
  };
  for (const Case& c : cases) {
    // From the second case on, this shows the base under the name the case before it saved. A
    // rename does not remove the old list, so GENERAL.NET must survive all the cases.
    f.ShowItem(kMessage, 0);
    f.Ctl(kFileName).SetText(c.fileName);
    f.Ctl(kNetworks).SetText("X\r\nY");
    EXPECT_NE(f.Save().find("Database updated."), std::string::npos) << c.what;
    EXPECT_EQ(f.Board().Read(c.listFile), "X\r\nY\r\n") << c.what;
    EXPECT_EQ(f.Board().Read("NETS/GENERAL.NET"), fixture::kGeneralList)
        << c.what << ": old list kept";
    // The record keeps the name as typed.
    EXPECT_EQ(RecordOf(f.Board().Read("database.cfg"), 1).substr(0, 8),
              (c.fileName + "        ").substr(0, 8))
        << c.what;
  }
}

// The backslashes would lead the list's path out of NETS. The whole save is refused, so the record
// does not take the new name either.
TEST_F(SaveBaseTest, AFileNameLeadingOutOfTheDirectoryIsRefused) {
  f.ShowItem(kMessage, 0);
  f.Ctl(kFileName).SetText("..\\..\\X");
  const std::string box = f.Save();
  EXPECT_NE(box.find("bad file name"), std::string::npos) << box;
  EXPECT_EQ(f.Board().Read("database.cfg"), bases);
  EXPECT_FALSE(f.Board().Exists("X.NET"));
}

// An empty Networks box must not create a file for a base that had none. An empty list file is
// different: it exists, and is saved as one line break.
TEST_F(SaveBaseTest, ABaseWithoutAListGetsNone) {
  f.ShowItem(kPassthru, 0);
  f.Save();
  EXPECT_FALSE(f.Board().Exists("NETS/FIDO.NET"));
}

// Show drops the final line break and Save adds one, so files that end in a break come back
// identical, while an unterminated or empty file gains one.
TEST(SaveBaseListTest, NetworkListShapesRoundTripByteForByte) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A\r\nB\r\n", "A\r\nB\r\n"}, {"A\r\nB", "A\r\nB\r\n"}, {"", "\r\n"}, {"\r\n", "\r\n"},
      {"A\r\n\r\n", "A\r\n\r\n"},
  };
  for (const auto& [before, after] : cases) {
    ShowSaveFixture f;
    f.WriteGroups({MakeGroup('M', 'M', "Messages")});
    f.WriteBases({FullBase({})});
    f.Board().Write("NETS/GENERAL.NET", before);
    ASSERT_EQ(f.Start(), std::nullopt);
    f.ShowItem(0, 0);
    // The file's presence enables the box, not its length, so this also holds for the empty list.
    EXPECT_TRUE(f.Ctl(kNetworks).Enabled()) << Visible(before);
    f.Save();
    EXPECT_EQ(Visible(f.Board().Read("NETS/GENERAL.NET")), Visible(after)) << Visible(before);
  }
}

// NETS loses its write permission after the base is shown, so Save can read the list but cannot
// create a file beside it. The record's edit must be held back together with the list's.
TEST(SaveBaseFailureTest, AReadOnlyListDirectoryKeepsEverythingAndTheEdits) {
  // Root writes anywhere: the save runs as an unprivileged user in a child process, which
  // reports the first check that failed as its result.
  const int result = test::RunUnprivileged([] {
    ShowSaveFixture f;
    f.WriteGroups({MakeGroup('M', 'M', "Messages")});
    f.WriteBases({FullBase({})});
    f.Board().Write("NETS/GENERAL.NET", "A\r\n");
    const std::string bases = f.Board().Read("database.cfg");
    // Start returns a value when it fails, so a result that tests true is the failure.
    if (f.Start()) return 1;
    f.ShowItem(0, 0);
    std::filesystem::permissions(f.Board().Dir() / "NETS", std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_exec);
    f.Ctl(kNetworks).SetText("B");
    f.Ctl(kReadSL).SetText("55");
    const std::string box = f.Save();
    // Given back before a check can return early, and before the second save, which has to create
    // a file here.
    std::filesystem::permissions(f.Board().Dir() / "NETS", std::filesystem::perms::owner_all);
    if (box.find("Error 75") == std::string::npos) return 2;
    if (box.find("Nothing was saved") == std::string::npos) return 3;
    if (f.Board().Read("database.cfg") != bases) return 4;
    if (f.Board().Read("NETS/GENERAL.NET") != "A\r\n") return 5;
    if (f.Ctl(kNetworks).Text() != "B" || f.Ctl(kReadSL).Text() != "55") return 6;
    // No temporary file is left beside the list.
    auto entries = std::filesystem::directory_iterator(f.Board().Dir() / "NETS");
    // The one entry allowed is GENERAL.NET itself.
    if (std::distance(begin(entries), end(entries)) != 1) return 7;
    // A second save, once the directory is writable again, goes through.
    if (f.Save().find("Database updated.") == std::string::npos) return 8;
    if (f.Board().Read("NETS/GENERAL.NET") != "B\r\n") return 9;
    return 0;
  });
  EXPECT_EQ(result, 0);
}

TEST(SaveBaseFailureTest, SaveBeforeAnyBaseWasReadWritesNothing) {
  ShowSaveFixture f;
  f.WriteGroups({MakeGroup('M', 'M', "Messages")});
  f.WriteBases({FullBase({})});
  ASSERT_EQ(f.Start(), std::nullopt);
  const std::string bases = f.Board().Read("database.cfg");
  // The index no longer holds the chosen entry: the show stops, Save stays enabled but has no
  // base it may write to.
  f.Ctl(kBases).SetFocus();
  f.Ctl(kBases).SetListIndex(0);
  f.Board().Write("nettemp.dat", "");
  f.Char(13);
  EXPECT_TRUE(f.Ctl(kSave).Enabled());
  const std::string box = f.Save();
  EXPECT_NE(box.find("nothing was saved"), std::string::npos) << box;
  EXPECT_EQ(f.Board().Read("database.cfg"), bases);
}

// A list file longer than the window reads (sparse: 2 MiB that use no disk).
class TooLargeListTest : public ::testing::Test {
 protected:
  // 2097152 bytes, the number the Error 7 message is expected to quote.
  static constexpr off_t kSize = 2 * 1024 * 1024;
  void SetUp() override {
    f.WriteGroups({MakeGroup('M', 'M', "Messages")});
    f.WriteBases({FullBase({})});
    f.Board().Write("NETS/GENERAL.NET", "A\r\n");
  }
  // truncate lengthens the same file in place, so its inode stays. A failed ASSERT leaves only
  // this helper; the calling test carries on.
  void Enlarge() { ASSERT_EQ(::truncate(list.c_str(), kSize), 0); }
  // The list file as it stands: its length, and whether it is the same file.
  std::pair<std::uintmax_t, ino_t> ListNow() const {
    struct stat info {};
    ::stat(list.c_str(), &info);
    // Writing the short box text in place would change the length, and putting a new file there
    // would change the inode, so comparing the pair catches either.
    return {std::filesystem::file_size(list), info.st_ino};
  }
  // Decodes record 1, which starts at byte 0, through the record type instead of a fixed field
  // offset.
  long ReadSLOnDisk() {
    records::MessageBaseRecord record;
    const std::string bytes = f.Board().Read("database.cfg");
    std::copy_n(bytes.begin(), record.Raw().size(), record.Raw().begin());
    return record.Number(BaseField::ReadSL);
  }

  // Must stay declared before `list`: members are initialized in declaration order, and the
  // initializer of `list` calls f.Board().
  ShowSaveFixture f;
  const std::filesystem::path list = f.Board().Dir() / "NETS/GENERAL.NET";
};

// The list is too large already when the base is shown, so Networks is empty and disabled. Save
// must skip it, as writing the empty box would replace 2 MiB by a line break, but the record is
// still saved.
TEST_F(TooLargeListTest, IsSaidNotShownAndSaveWritesTheBaseButNotTheList) {
  Enlarge();
  const auto before = ListNow();
  ASSERT_EQ(f.Start(), std::nullopt);
  f.ShowItem(0, 0);
  const std::string said = "network list NETS\\GENERAL.NET is too large to show; Save leaves it";
  EXPECT_NE(f.Row(24).find(said), std::string::npos) << f.Row(24);
  EXPECT_FALSE(f.Ctl(kNetworks).Enabled());
  EXPECT_FALSE(f.Ctl(kNetworksLabel).Enabled());
  EXPECT_EQ(f.Ctl(kNetworks).Text(), "");
  EXPECT_EQ(f.Ctl(kFileName).Help(), "File Name: " + said);
  f.Ctl(kReadSL).SetText("55");
  EXPECT_NE(f.Save().find("Database updated."), std::string::npos);
  EXPECT_EQ(ReadSLOnDisk(), 55);
  EXPECT_EQ(ListNow(), before);
}

// Here the list is short at Show, so Networks is enabled and can be edited, and it grows only
// before Save. This time the whole save stops, record included.
TEST_F(TooLargeListTest, GrownSinceShowItStopsTheSaveWithNothingWritten) {
  ASSERT_EQ(f.Start(), std::nullopt);
  f.ShowItem(0, 0);
  ASSERT_TRUE(f.Ctl(kNetworks).Enabled());
  const std::string bases = f.Board().Read("database.cfg");
  Enlarge();
  // Taken after Enlarge, so the grown file is the state Save has to leave alone.
  const auto before = ListNow();
  f.Ctl(kNetworks).SetText("B");
  f.Ctl(kReadSL).SetText("55");
  const std::string box = f.Save();
  EXPECT_NE(box.find("Error 7: NETS\\GENERAL.NET is 2097152 bytes"), std::string::npos) << box;
  EXPECT_NE(box.find("Nothing was saved"), std::string::npos) << box;
  EXPECT_EQ(f.Board().Read("database.cfg"), bases);
  EXPECT_EQ(ListNow(), before);
  EXPECT_EQ(f.Ctl(kNetworks).Text(), "B");
}

}  // namespace
}  // namespace brix::testing
