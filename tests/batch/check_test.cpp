/*
 * Exercises the board check by writing small boards to disk, running CheckBoard on them and
 * comparing its report word for word. WriteBoard lays out the record files and the list directory,
 * a test adds list files to taste, and RunCheck then captures output and status. A report ends
 * with a count line, and the status is 5 when there are findings and 0 when there are none.
 * Several tests also take a StateOf snapshot before and after, to show that checking changes
 * nothing. One test goes below the report to the list directory handle, and the last runs the real
 * binary.
 */
#include "batch/check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_support.hpp"
#include "batch/board_files.hpp"
#include "test_support/board_records.hpp"
#include "test_support/temp_board.hpp"

namespace brix::batch {
namespace {

using records::BaseField;
using testing::FullBase;
using testing::MakeGroup;
using testing::RecordBytes;
using testing::TempBoard;

// CheckBoard is handed the two streams and no path, so a test must have its TempBoard in place and
// fully written before calling this.
testing::Run RunCheck() {
  return testing::Captured(
      [](std::ostream& out, std::ostream& err) { return CheckBoard(out, err); });
}

// A board with a network list directory NETS holding the lists of `bases` that have one.
void WriteBoard(const TempBoard& board, const std::vector<records::GroupRecord>& groups,
                const std::vector<records::MessageBaseRecord>& bases) {
  board.Write("DBGROUP.CFG", RecordBytes(groups));
  // The order of `bases` matters: reports number a base by its place here, counting from 1, so
  // inserting one shifts the numbers in the expected text.
  board.Write("database.cfg", RecordBytes(bases));
  board.Write("syspaths.cfg", testing::SysPathsWith("NETS"));
  // Made even when a test writes no lists, because a directory that cannot be reached is a finding
  // of its own and would alter the counts.
  board.MakeDir("NETS");
}

// The list files --check names are listed through the directory it opened and checked: a
// directory put in its place afterwards (a link the board's account swapped in) is not read.
TEST(CheckTest, TheListDirectoryIsListedThroughTheDirectoryThatWasChecked) {
  TempBoard board;
  WriteBoard(board, {}, {});
  board.Write("NETS/CHECKED.NET", "");
  board.MakeDir("NETS/SUB.NET");
  // The directory has to be opened before the rename below, since the test is about what an
  // already open handle sees.
  const ListDirectory dir = FindListDirectory(ReadBoardFiles().paths);
  ASSERT_TRUE(dir.opened.has_value());
  // A rename moves the name and not the directory itself, so the open handle now refers to
  // NETS.checked while the path NETS is free for the substitute.
  std::filesystem::rename(board.Dir() / "NETS", board.Dir() / "NETS.checked");
  board.MakeDir("NETS");
  board.Write("NETS/SWAPPED.NET", "");
  // Written after the directory was opened, yet expected in the listing, so the entries must be
  // read when asked for and not remembered from the opening.
  board.Write("NETS.checked/LINKED.NET", "");
  // A relative link target is resolved from the link's own directory, so LINK.NET leads to the
  // LINKED.NET beside it.
  std::filesystem::create_symlink("LINKED.NET", board.Dir() / "NETS.checked" / "LINK.NET");
  std::filesystem::create_symlink("SUB.NET", board.Dir() / "NETS.checked" / "TODIR.NET");
  // A failed listing becomes an empty one here, which the search for CHECKED.NET then reports as a
  // failure.
  const std::vector<std::string> names = dir.opened->Entries().value_or(std::vector<std::string>());
  EXPECT_NE(std::find(names.begin(), names.end(), "CHECKED.NET"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "SWAPPED.NET"), names.end());
  std::vector<std::string> files = dir.opened->RegularFiles().value_or(std::vector<std::string>());
  // Directory order is not fixed, so the names are sorted before they are compared as a whole.
  std::sort(files.begin(), files.end());
  // Links are judged by what they lead to: LINK.NET counts as a file, while TODIR.NET drops out
  // along with the directory SUB.NET.
  EXPECT_EQ(files, (std::vector<std::string>{"CHECKED.NET", "LINK.NET", "LINKED.NET"}));
}

// Near misses sit beside the real faults. GEN and gen in records 1 and 4 clash because case is
// ignored, and "Uploads" and " Uploads " in records 4 and 5 clash because outer blanks are. A base
// without a list file, such as ORPHAN, adds no finding.
TEST(CheckTest, OneFindingOfEachKind) {
  TempBoard board;
  WriteBoard(board,
             {MakeGroup('A', 'M', "Messages"), MakeGroup('F', 'F', "Files"),
              MakeGroup(255, 'M', "Passthru")},
             {
                 FullBase({{BaseField::Group, 'A'},
                           {BaseField::FileName, "GEN"},
                           {BaseField::LongName, "General"},
                           {BaseField::QwkNumber, 7}}),
                 FullBase({{BaseField::Group, 'Z'},
                           {BaseField::FileName, "ORPHAN"},
                           {BaseField::LongName, "Orphan base"},
                           {BaseField::QwkNumber, 0}}),
                 FullBase({{BaseField::Group, 'A'},
                           {BaseField::FileName, "SYSOP"},
                           {BaseField::LongName, "Sysop"},
                           {BaseField::QwkNumber, 7}}),
                 FullBase({{BaseField::Group, 'F'},
                           {BaseField::FileName, "gen"},
                           {BaseField::LongName, "Uploads"},
                           {BaseField::QwkNumber, 0}}),
                 FullBase({{BaseField::Group, 'F'},
                           {BaseField::FileName, "UP"},
                           {BaseField::LongName, " Uploads "},
                           {BaseField::QwkNumber, 0}}),
                 // Same long name as record 1 but another group; QWK 7 but not a Message base.
                 FullBase({{BaseField::Group, 255},
                           {BaseField::FileName, "P"},
                           {BaseField::LongName, "General"},
                           {BaseField::QwkNumber, 7}}),
                 // QWK 0 is shared by every base without a number: no finding.
                 FullBase({{BaseField::Group, 'A'},
                           {BaseField::FileName, "CHAT"},
                           {BaseField::LongName, "Chat"},
                           {BaseField::QwkNumber, 0}}),
                 FullBase({{BaseField::Group, 'A'},
                           {BaseField::FileName, "GAMES"},
                           {BaseField::LongName, "Games"},
                           {BaseField::QwkNumber, 0}}),
             });
  board.Write("NETS/GEN.NET", "FIDONET 1:2/3\r\n");
  board.Write("NETS/chat.net", "");      // names are compared ignoring case
  board.Write("NETS/OLD.NET", "X\r\n");  // no base names it
  // Lacks the .NET ending, so it is not taken for a list and must not be reported as OLD.NET is.
  board.Write("NETS/README.TXT", "not a list\r\n");
  const testing::BoardState before = testing::StateOf(board.Dir());

  const testing::Run result = RunCheck();
  EXPECT_EQ(result.status, 5) << result.err;
  // Findings come grouped by kind in a fixed order, not by record number: groups, file names, long
  // names, stray lists, then QWK numbers. A shared file name is shown as the first record spells
  // it, here GEN.
  EXPECT_EQ(result.out,
            "record 2 (Orphan base): group Z matches no group\n"
            "records 1 (General) and 4 (Uploads): one file name \"GEN\", so one network list "
            "file \"GEN.NET\"\n"
            "records 4 (Uploads) and 5 (Uploads): one long name in group F\n"
            "network list file \"OLD.NET\" in \"NETS\": no base names it\n"
            "records 1 (General) and 3 (Sysop): Message bases with one QWK number 7 (QWK "
            "readers number conferences by it)\n"
            "5 findings\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(testing::StateOf(board.Dir()), before);
}

TEST(CheckTest, SeveralBasesSharingOneValueAreOneFinding) {
  TempBoard board;
  // File names and long names all differ, so the QWK number 3 is the one value shared.
  WriteBoard(board, {MakeGroup('A', 'M', "Messages")},
             {FullBase({{BaseField::Group, 'A'},
                        {BaseField::FileName, "X"},
                        {BaseField::LongName, "One"},
                        {BaseField::QwkNumber, 3}}),
              FullBase({{BaseField::Group, 'A'},
                        {BaseField::FileName, "Y"},
                        {BaseField::LongName, "Two"},
                        {BaseField::QwkNumber, 3}}),
              FullBase({{BaseField::Group, 'A'},
                        {BaseField::FileName, "Z"},
                        {BaseField::LongName, "Three"},
                        {BaseField::QwkNumber, 3}})});
  const testing::Run result = RunCheck();
  // Reporting by pairs would give three lines (1-2, 1-3, 2-3). One line naming all three records
  // is expected, and the count line turns singular.
  EXPECT_EQ(result.out,
            "records 1 (One), 2 (Two) and 3 (Three): Message bases with one QWK number 3 (QWK "
            "readers number conferences by it)\n"
            "1 finding\n");
  EXPECT_EQ(result.status, 5);
}

TEST(CheckTest, AnUnreachableListDirectoryIsOneFinding) {
  struct Case {
    const char* what;
    std::string sysPaths;  // empty: no syspaths.cfg
    const char* expected;
  };
  // The first path is C:\BBS\NETS in the file, and the report shows it with each backslash
  // doubled, which takes four in the literal.
  const Case cases[] = {
      {"missing directory", testing::SysPathsWith("C:\\BBS\\NETS"),
       "network list directory \"C:\\\\BBS\\\\NETS\" cannot be reached: path not found "
       "(error 76)\n"},
      {"no syspaths.cfg", "", "no network list directory is set in syspaths.cfg\n"},
      {"a file, not a directory", testing::SysPathsWith("NOTADIR"),
       "network list directory \"NOTADIR\" cannot be reached: path not found (error 76)\n"},
  };
  for (const Case& c : cases) {
    TempBoard board;
    // DBGROUP.CFG alone is enough for the directory to pass as a board. With no bases written, the
    // list directory is the one thing left to report.
    board.Write("DBGROUP.CFG", RecordBytes(std::vector{MakeGroup('A', 'M', "Messages")}));
    // Present in all the cases, though just the last one names it as the list directory.
    board.Write("NOTADIR", "");
    if (!c.sysPaths.empty()) board.Write("syspaths.cfg", c.sysPaths);
    const testing::BoardState before = testing::StateOf(board.Dir());
    const testing::Run result = RunCheck();
    EXPECT_EQ(result.out, std::string(c.expected) + "1 finding\n") << c.what;
    EXPECT_EQ(result.status, 5) << c.what;
    EXPECT_EQ(testing::StateOf(board.Dir()), before) << c.what;  // nothing created
  }
}

TEST(CheckTest, ACleanBoardHasNothingToReport) {
  TempBoard board;
  WriteBoard(board, {MakeGroup('A', 'M', "Messages")},
             {FullBase({{BaseField::Group, 'A'},
                        {BaseField::FileName, "ONE"},
                        {BaseField::LongName, "One"},
                        {BaseField::QwkNumber, 1}}),
              FullBase({{BaseField::Group, 'A'},
                        {BaseField::FileName, "TWO"},
                        {BaseField::LongName, "Two"},
                        {BaseField::QwkNumber, 2}})});
  // TWO gets no list file on purpose: a base without one is still in order.
  board.Write("NETS/ONE.NET", "A\r\n");
  const testing::Run result = RunCheck();
  EXPECT_EQ(result.out, "0 findings\n");
  EXPECT_EQ(result.status, 0);
}

TEST(CheckTest, TheDemoBoardThroughTheBinary) {
  TempBoard board;
  testing::CopyDemoBoard(board.Dir());
  const testing::BoardState before = testing::StateOf(board.Dir());
  // RunShell keeps the redirected streams in a temporary directory of its own, so they do not
  // disturb the snapshot of the board.
  const testing::Run run = testing::RunShell(board.Dir(), "BRIX --check");
  EXPECT_EQ(run.out,
            "record 9 (Retired Files): group X matches no group\n"
            "1 finding\n");
  EXPECT_EQ(run.status, 5) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(testing::StateOf(board.Dir()), before);
}

}  // namespace
}  // namespace brix::batch
