#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "fileio/termination_hold.hpp"
#include "mainwindow/editor_fixture.hpp"
#include "records/index_entry.hpp"
#include "test_support/unprivileged.hpp"
#include "waiting/waiting_template.hpp"

namespace brix::testing {
namespace {

using namespace mainwindow;  // the windows' control handles

using records::GroupRecord;
using records::MessageBaseRecord;

MessageBaseRecord Base(std::uint8_t group, const std::string& name, std::int16_t qwk = 0) {
  return FullBase({{BaseField::Group, group},
                   {BaseField::FileName, "F"},
                   {BaseField::LongName, name},
                   {BaseField::QwkNumber, qwk}});
}

TEST(OpenForm1Test, FillsGroupBoxListsFirstGroupAndWritesIndex) {
  EditorFixture f;
  f.WriteGroups({MakeGroup('B', 'M', "Bees"), MakeGroup('A', 'F', "Ants")});
  f.WriteBases(
      {Base('X', "Lost"), Base('A', "Three", 3), Base('B', "Five", -5), Base('A', "Seven", 7)});
  ASSERT_EQ(f.Start(), std::nullopt);

  forms::Control& groups = f.Ctl(kGroups);
  ASSERT_EQ(groups.ListCount(), 2);
  EXPECT_EQ(groups.List(0), "B - " + Padded("Bees", 50));
  EXPECT_EQ(groups.List(1).size(), 54u);
  EXPECT_EQ(groups.ListIndex(), 0);
  EXPECT_EQ(f.Listed(), (std::vector<std::string>{Padded("Five")}));

  // Group B (first in the group file) with base 2, then group A with bases 1 and 3;
  // base 0's group matches none and is left out.
  const std::string expected = "B\r\nM\r\n" + Padded("Five") + "\r\n 3 \r\n-5 \r\n" + "A\r\nF\r\n" +
                               Padded("Three") + "\r\n 2 \r\n 3 \r\n" + "A\r\nF\r\n" +
                               Padded("Seven") + "\r\n 4 \r\n 7 \r\n";
  EXPECT_EQ(Visible(f.Board().Read("nettemp.dat")), Visible(expected));

  EXPECT_FALSE(f.App().IsLoaded(waiting::kWaiting));
  EXPECT_FALSE(f.Ctl(kSave).Enabled());
  EXPECT_FALSE(f.Ctl(kDbType).Enabled());
  EXPECT_FALSE(f.Ctl(kDbTypeLabel).Enabled());
  EXPECT_TRUE(f.Ctl(kQwkNumber).Visible());
  EXPECT_FALSE(f.Ctl(kHiddenList).Visible());
  EXPECT_EQ(f.Form().Focused(), &groups);
  for (auto [combo, items] : std::vector<std::pair<forms::ControlRef, std::vector<std::string>>>{
           {kHdCd, {"HD", "CD"}},
           {kFreq, {"YES", "NO"}},
           {kValidate, {"YES", "NO"}},
           {kHra, {"H", "R", "A"}}}) {
    forms::Control& c = f.Ctl(combo);
    ASSERT_EQ(c.ListCount(), static_cast<int>(items.size())) << combo.control;
    for (int i = 0; i < c.ListCount(); ++i) EXPECT_EQ(c.List(i), items[i]) << combo.control;
    EXPECT_EQ(c.Text(), "") << combo.control;
  }
}

TEST(OpenForm1Test, BoardsWithoutGroupsOrBases) {
  struct Case {
    const char* what;
    std::vector<GroupRecord> groups;
    std::vector<MessageBaseRecord> bases;
    int groupItems;
  };
  const std::vector<Case> cases = {
      {"no files at all", {}, {}, 0},
      {"bases but no groups", {}, {Base('A', "Orphan")}, 0},
      {"groups but no bases", {MakeGroup('A', 'M', "Empty"), MakeGroup('B', 'F', "Also")}, {}, 2},
      {"no base of any group", {MakeGroup('A', 'M', "G")}, {Base('Z', "Elsewhere")}, 1},
  };
  for (const Case& c : cases) {
    EditorFixture f;
    if (!c.groups.empty()) f.WriteGroups(c.groups);
    if (!c.bases.empty()) f.WriteBases(c.bases);
    ASSERT_EQ(f.Start(), std::nullopt) << c.what;
    EXPECT_EQ(f.Ctl(kGroups).ListCount(), c.groupItems) << c.what;
    EXPECT_TRUE(f.Listed().empty()) << c.what;
    EXPECT_EQ(f.Board().Read("nettemp.dat"), "") << c.what;
    // Missing record files are created empty, and nothing else appears.
    EXPECT_TRUE(f.Board().Exists("database.cfg")) << c.what;
    EXPECT_TRUE(f.Board().Exists("DBGROUP.CFG")) << c.what;
    EXPECT_TRUE(f.Board().Exists("syspaths.cfg")) << c.what;
  }
}

TEST(OpenForm1Test, TwoGroupsWithOneCodeListEachBaseTwice) {
  EditorFixture f;
  f.WriteGroups({MakeGroup('A', 'M', "First"), MakeGroup('A', 'F', "Second")});
  f.WriteBases({Base('A', "One"), Base('A', "Two")});
  ASSERT_EQ(f.Start(), std::nullopt);
  const std::vector<std::string> twice = {Padded("One"), Padded("Two"), Padded("One"),
                                          Padded("Two")};
  EXPECT_EQ(f.Listed(), twice);
  f.Key(forms::Key::Down);  // the second group, same code
  EXPECT_EQ(f.Ctl(kGroups).ListIndex(), 1);
  EXPECT_EQ(f.Listed(), twice);
}

// A board large enough that start-up reads its first group back while it writes the index:
// the list is the file's, whatever bytes the long names hold, and Enter shows what it names.
TEST(OpenForm1Test, ALargeBoardListsItsFirstGroupAsTheFileHoldsIt) {
  struct Case {
    const char* what;
    std::vector<GroupRecord> groups;
    int copies;  // how often the list holds each base of code A
  };
  const std::vector<Case> cases = {
      {"the first group's code its own",
       {MakeGroup('A', 'M', "Ants"), MakeGroup('B', 'F', "B")},
       1},
      {"the code shared by a later group",
       {MakeGroup('A', 'M', "Ants"), MakeGroup('B', 'F', "B"), MakeGroup('A', 'F', "Again")},
       2},
  };
  const std::string odd[] = {std::string("Car\rReturn "), std::string("Zero\0 ", 6),
                             std::string("End\x1A "), std::string("Line\nFeed ")};
  std::vector<MessageBaseRecord> bases;
  std::vector<std::string> ofA;
  for (int j = 0; j < 4000; ++j) {
    const std::string name = odd[j % 4] + std::to_string(j);
    const std::uint8_t group = j % 5 == 0 ? 'B' : 'A';
    bases.push_back(Base(group, name));
    if (group == 'A') ofA.push_back(Padded(name));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorFixture f;
    f.WriteGroups(c.groups);
    f.WriteBases(bases);
    ASSERT_EQ(f.Start(), std::nullopt);
    std::vector<std::string> expected;
    for (int copy = 0; copy < c.copies; ++copy)
      expected.insert(expected.end(), ofA.begin(), ofA.end());
    EXPECT_EQ(f.Listed(), expected);
    f.Ctl(kBases).SetListIndex(3);
    f.Key(forms::Key::Tab);
    f.Char(13);
    EXPECT_EQ(f.Ctl(kLongName).Text(), ofA[3]);
  }
}

TEST(OpenForm1Test, ChoosingGroupsByKeysRefillsTheList) {
  EditorFixture f;
  f.WriteGroups({MakeGroup('A', 'M', "Alpha"), MakeGroup('B', 'M', "Beta")});
  f.WriteBases({Base('A', "A1"), Base('B', "B1"), Base('A', "A2")});
  ASSERT_EQ(f.Start(), std::nullopt);
  EXPECT_EQ(f.Listed(), (std::vector<std::string>{Padded("A1"), Padded("A2")}));
  f.Key(forms::Key::Down);
  EXPECT_EQ(f.Listed(), (std::vector<std::string>{Padded("B1")}));
  f.Key(forms::Key::Down);  // already the last group: the same group again, not doubled
  EXPECT_EQ(f.Listed(), (std::vector<std::string>{Padded("B1")}));
  f.Ctl(kGroups).SetListIndex(1);
  EXPECT_EQ(f.Listed(), (std::vector<std::string>{Padded("B1")}));
  f.Key(forms::Key::Up);
  EXPECT_EQ(f.Listed(), (std::vector<std::string>{Padded("A1"), Padded("A2")}));
  // The first base stands ready: Tab into the list and Enter shows it.
  EXPECT_EQ(f.Ctl(kBases).ListIndex(), 0);
  f.Key(forms::Key::Tab);
  f.Char(13);
  EXPECT_EQ(f.Ctl(kLongName).Text(), Padded("A1"));
}

TEST(OpenForm1Test, QuitRemovesTheIndexAndEndsWithZero) {
  EditorFixture f;
  f.WriteGroups({MakeGroup('A', 'M', "Alpha")});
  f.WriteBases({Base('A', "A1")});
  ASSERT_EQ(f.Start(), std::nullopt);
  ASSERT_TRUE(f.Board().Exists("nettemp.dat"));
  int exitCode = -1;
  try {
    f.Char('q', true);  // Alt+Q
  } catch (const forms::ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(f.Board().Exists("nettemp.dat"));
}

// Once the editor has ended, Quit has removed its index or the end left it, and the board lock
// goes before the process does: a signal that ends the process from then on must remove no
// file, since one of the index's name may already be the next editor's.
TEST(OpenForm1Test, OnceTheEditorHasEndedASignalRemovesNoIndex) {
  const struct {
    const char* what;
    std::vector<forms::InputEvent> events;
    int exitCode;
  } cases[] = {
      {"Quit", {forms::InputEvent::Char('q', true)}, 0},
      {"the terminal gone", {}, forms::kTerminalClosedExitCode},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditorFixture f;
    f.WriteGroups({MakeGroup('A', 'M', "Alpha")});
    f.WriteBases({Base('A', "A1")});
    for (const forms::InputEvent& event : c.events) f.Display().Push(event);
    EXPECT_EQ(f.StartAndRun(), c.exitCode);
    f.Board().Write("nettemp.dat", "the next editor's index");
    fileio::RemoveTerminationFile();  // what a signal's handler does
    EXPECT_EQ(f.Board().Exists("nettemp.dat") ? f.Board().Read("nettemp.dat") : "(removed)",
              "the next editor's index");
  }
}

// For terminals where Alt is not Meta: Esc, then Q within a second, quits as Alt+Q does.
TEST(OpenForm1Test, EscThenQQuits) {
  EditorFixture f;
  f.WriteGroups({MakeGroup('A', 'M', "Alpha")});
  f.WriteBases({Base('A', "A1")});
  ASSERT_EQ(f.Start(), std::nullopt);
  auto now = forms::EscPrefix::Clock::time_point{};
  f.App().SetClock([&now] { return now; });
  int exitCode = -1;
  try {
    f.Char(forms::kKeyEscape);
    now += std::chrono::milliseconds(500);
    f.Char('q');
  } catch (const forms::ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(f.Board().Exists("nettemp.dat"));
}

// Choosing a group reads the index afresh: one removed or cut short behind the program's back
// is reported, ends the program with 1 and lists nothing, not even the entries before the cut.
TEST(OpenForm1Test, AnIndexRemovedOrCutBehindItsBackIsReportedAndEndsWithOne) {
  const struct {
    const char* what;
    std::optional<std::string> index;  // nullopt: removed
    const char* named;
  } cases[] = {
      {"removed", std::nullopt, "Error 53: file not found"},
      {"cut short",
       "B\r\nM\r\n" + Padded("Whole") + "\r\n 1 \r\n 0 \r\nB\r\nM\r\n" + Padded("Cut") + "\r\n",
       "Error 62: input past end of file"},
  };
  for (const auto& c : cases) {
    EditorFixture f;
    f.WriteGroups({MakeGroup('A', 'M', "Alpha"), MakeGroup('B', 'M', "Beta")});
    ASSERT_EQ(f.Start(), std::nullopt) << c.what;
    if (c.index) {
      f.Board().Write("nettemp.dat", *c.index);
    } else {
      std::filesystem::remove(f.Board().Dir() / "nettemp.dat");
    }
    int exitCode = -1;
    try {
      f.Key(forms::Key::Down);
    } catch (const forms::ProgramEnd& end) {
      exitCode = end.exitCode;
    }
    EXPECT_EQ(exitCode, 1) << c.what;
    bool named = false;
    for (const forms::CellGrid& frame : f.Display().waitedFrames) {
      for (int y = 0; y < frame.Height(); ++y) {
        if (frame.RowText(y).find(c.named) != std::string::npos) named = true;
      }
    }
    EXPECT_TRUE(named) << c.what << ": the message box names the error";
    EXPECT_TRUE(f.Listed().empty()) << c.what;
  }
}

TEST(OpenForm1Test, ARecordFileThatCannotBeOpenedIsNamedAndEndsWithOne) {
  // Start-up passes over the failed opening silently; the window's opening then meets it and
  // the operator is told which file and why. Root opens anything, so this runs unprivileged.
  const int result = test::RunUnprivileged([] {
    EditorFixture f;
    f.WriteGroups({MakeGroup('A', 'M', "Alpha")});
    f.WriteBases({Base('A', "One")});
    f.Board().Chmod("database.cfg", 0);
    const std::optional<int> ended = f.Start();
    if (ended != 1) return 1;
    for (const forms::CellGrid& frame : f.Display().waitedFrames) {
      for (int y = 0; y < frame.Height(); ++y) {
        const std::string row = frame.RowText(y);
        if (row.find("Error 75") != std::string::npos &&
            row.find("database.cfg") != std::string::npos) {
          return 0;
        }
      }
    }
    return 2;
  });
  EXPECT_EQ(result, 0);
}

TEST(OpenForm1Test, ARecordFileBeyondItsBoundIsRefusedByNameAndSizeAndEndsWithOne) {
  struct Case {
    const char* file;
    std::uint64_t size;  // sparse: no disk used
  };
  constexpr std::uint64_t kGiB = 1024ull * 1024 * 1024;
  const Case cases[] = {
      {"database.cfg", 10 * kGiB},
      {"database.cfg", 300 * kGiB},
      {"DBGROUP.CFG", 65'537ull * GroupRecord::kSize},
  };
  for (const Case& c : cases) {
    EditorFixture f;
    f.WriteGroups({MakeGroup('A', 'M', "Alpha")});
    f.WriteBases({Base('A', "One")});
    ASSERT_EQ(::truncate(c.file, static_cast<off_t>(c.size)), 0);
    const std::string what = std::string(c.file) + " of " + std::to_string(c.size);
    ASSERT_EQ(f.Start(), 1) << what;
    // The box's words, whichever rows it wrapped them onto.
    std::string shown;
    for (const forms::CellGrid& frame : f.Display().waitedFrames) {
      for (int y = 0; y < frame.Height(); ++y) shown += frame.RowText(y) + "\n";
    }
    EXPECT_NE(shown.find(std::string("Error 7: ") + c.file + " is " + std::to_string(c.size) +
                         " bytes, more than the"),
              std::string::npos)
        << what << "\n"
        << shown;
    EXPECT_EQ(f.Board().Read("nettemp.dat"), "") << what;
  }
}

TEST(OpenForm1Test, SystemPathsOfEveryLength) {
  struct Case {
    const char* what;
    std::optional<std::string> file;  // nullopt: no syspaths.cfg
    std::string expected;             // the 360 bytes of SystemPaths
  };
  std::string full(720, '\0');
  for (std::size_t i = 0; i < full.size(); ++i) full[i] = static_cast<char>('A' + i % 26);
  const std::vector<Case> cases = {
      {"missing", std::nullopt, std::string(360, '\0')},
      {"300 bytes", full.substr(0, 300), full.substr(0, 300) + std::string(60, '\0')},
      {"720 bytes", full, full.substr(0, 360)},
  };
  for (const Case& c : cases) {
    EditorFixture f;
    if (c.file) f.Board().Write("syspaths.cfg", *c.file);
    ASSERT_EQ(f.Start(), std::nullopt) << c.what;
    const auto& raw = f.Editor().Paths().Raw();
    EXPECT_EQ(Visible(std::string(raw.begin(), raw.end())), Visible(c.expected)) << c.what;
    // syspaths.cfg is never written: a missing one is created empty, others keep their bytes.
    EXPECT_EQ(f.Board().Read("syspaths.cfg"), c.file.value_or("")) << c.what;
  }
}

TEST(OpenForm1Test, BoardCopiedFromDosIsOpenedNotDuplicated) {
  EditorFixture f;
  f.Board().Write("DBGROUP.CFG", RecordBytes(std::vector{MakeGroup('A', 'M', "Alpha")}));
  f.Board().Write("DATABASE.CFG", RecordBytes(std::vector{Base('A', "Upper")}));
  f.Board().Write("SYSPATHS.CFG", std::string(360, 'P'));
  ASSERT_EQ(f.Start(), std::nullopt);
  EXPECT_EQ(f.Listed(), (std::vector<std::string>{Padded("Upper")}));
  EXPECT_FALSE(f.Board().Exists("database.cfg"));
  EXPECT_FALSE(f.Board().Exists("syspaths.cfg"));
  EXPECT_EQ(f.Editor().Paths().Raw()[0], 'P');
}

}  // namespace
}  // namespace brix::testing
