#include "records/network_list_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fileio/error_code.hpp"
#include "test_support/temp_board.hpp"

namespace brix::records {
namespace {

using brix::testing::TempBoard;
using brix::testing::Visible;

fileio::ErrorCode CodeOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const fileio::FileError& error) {
    return error.Code();
  }
  ADD_FAILURE() << "no error raised";
  return fileio::ErrorCode{};
}

TEST(NetworkListFileTest, NameIsTrimmedDirBackslashFileNameAndExtension) {
  const struct {
    std::string dir;
    std::string fileName;
    std::string name;
  } cases[] = {
      {"C:\\BBS\\NETS" + std::string(29, ' '), "GENERAL", "C:\\BBS\\NETS\\GENERAL.NET"},
      {"  NETS  ", "GENERAL", "NETS\\GENERAL.NET"},
      {"NETS", "  GENERAL", "NETS\\  GENERAL.NET"},  // leading blanks kept as given
      {"", "SYSOP", "\\SYSOP.NET"},
      {"NETS", "", "NETS\\.NET"},  // a blank file name is still a name, not a way out
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NetworkListFile(c.dir, c.fileName).Name(), c.name)
        << "<" << c.dir << "> <" << c.fileName << ">";
  }
}

TEST(NetworkListFileTest, NamesThatCouldLeaveTheDirectoryAreBadFileNames) {
  const char* const cases[] = {"..",     "..\\OTHER", "../OTHER", "A/B",  "A\\B",
                               "\\ROOT", "/etc",      "X..Y",     "..   "};
  for (const char* fileName : cases) {
    EXPECT_EQ(CodeOf([&] { NetworkListFile("NETS", fileName); }), fileio::ErrorCode::BadFileName)
        << "<" << fileName << ">";
  }
}

// Each file is read into the box text and written back as the box text plus CR LF.
struct RoundTripCase {
  const char* what;
  std::string file;
  std::string text;
  std::string written;
};

TEST(NetworkListFileTest, ReadJoinsLinesAndWriteAddsOneLineBreak) {
  const RoundTripCase cases[] = {
      {"two lines", "A\r\nB\r\n", "A\r\nB", "A\r\nB\r\n"},
      {"no final break", "A\r\nB", "A\r\nB", "A\r\nB\r\n"},
      {"empty file", "", "", "\r\n"},
      {"only a break", "\r\n", "", "\r\n"},
      {"final empty line", "A\r\n\r\n", "A\r\n", "A\r\n\r\n"},
      {"one line", "FIDONET 1:234/5\r\n", "FIDONET 1:234/5", "FIDONET 1:234/5\r\n"},
      {"blanks and commas kept", "  a, \"b\"  \r\n", "  a, \"b\"  ", "  a, \"b\"  \r\n"},
      // Byte 26 ends the file for every reader; a save writes the text and CR LF, no more.
      {"marker after the last line", "A\r\nB\r\n\x1A", "A\r\nB", "A\r\nB\r\n"},
      {"marker after a last line without break", "A\x1A", "A", "A\r\n"},
      {"bytes after the marker", "A\r\n\x1Aold\r\nB\x1A", "A", "A\r\n"},
      {"marker alone", "\x1A", "", "\r\n"},
  };
  for (const RoundTripCase& c : cases) {
    TempBoard board;
    board.Write("NETS/GENERAL.NET", c.file);
    const NetworkListFile list("NETS", "GENERAL");
    const std::string text = list.Read();
    EXPECT_EQ(Visible(text), Visible(c.text)) << c.what;
    list.Write(text);
    EXPECT_EQ(Visible(board.Read("NETS/GENERAL.NET")), Visible(c.written)) << c.what;
    // A second show and save changes nothing more.
    list.Write(list.Read());
    EXPECT_EQ(Visible(board.Read("NETS/GENERAL.NET")), Visible(c.written)) << c.what;
  }
}

TEST(NetworkListFileTest, NamesResolveIgnoringCaseAndBackslashes) {
  TempBoard board;
  board.Write("nets/general.net", "A\r\n");
  const NetworkListFile list("NETS", "GENERAL");
  EXPECT_EQ(list.Read(), "A");
  list.Write("B");
  EXPECT_EQ(board.Read("nets/general.net"), "B\r\n");
}

TEST(NetworkListFileTest, MissingFileIs53AndIsNotCreatedByReading) {
  TempBoard board;
  board.Write("NETS/OTHER.NET", "x\r\n");
  EXPECT_EQ(CodeOf([] { (void)NetworkListFile("NETS", "GENERAL").Read(); }),
            fileio::ErrorCode::FileNotFound);
  EXPECT_FALSE(board.Exists("NETS/GENERAL.NET"));
}

TEST(NetworkListFileTest, WriteToANewNameCreatesItAndLeavesTheOldOne) {
  TempBoard board;
  board.Write("NETS/OLD.NET", "A\r\n");
  const std::string text = NetworkListFile("NETS", "OLD").Read();
  NetworkListFile("NETS", "NEW").Write(text);
  EXPECT_EQ(board.Read("NETS/NEW.NET"), "A\r\n");
  EXPECT_EQ(board.Read("NETS/OLD.NET"), "A\r\n");
}

TEST(NetworkListFileTest, FailedWriteLeavesTheOldListWhole) {
  TempBoard board;
  board.Write("NETS/GENERAL.NET", "A\r\nB\r\n");
  // The directory of the list is missing: nothing is written anywhere.
  EXPECT_EQ(CodeOf([] { NetworkListFile("NOWHERE", "GENERAL").Write("X"); }),
            fileio::ErrorCode::PathNotFound);
  EXPECT_EQ(board.Read("NETS/GENERAL.NET"), "A\r\nB\r\n");
}

// The directory listed once finds, for every name, what reading that one list alone finds:
// the same text, the same error, and nothing where that reading says 53.
TEST(NetworkListDirectoryTest, ReadsWhatEachListReadAloneReads) {
  TempBoard board;
  board.Write("NETS/GENERAL.NET", "A\r\nB\r\n");
  board.Write("NETS/chat.net", "C\r\n");
  board.Write("NETS/Mixed.NET", "first by byte order\r\n");
  board.Write("NETS/mixed.net", "second\r\n");
  board.Write("NETS/.NET", "blank name\r\n");
  board.Write("NETS/HUGE.NET", std::string(NetworkListFile::kMostBytes + 1, 'x'));
  std::filesystem::create_directory(board.Dir() / "NETS" / "FOLDER.NET");
  const NetworkListDirectory lists("NETS");
  for (const std::string& name : std::vector<std::string>{
           "GENERAL", "general", "CHAT", "chat", "MIXED", "mixed", "Mixed", "", "MISSING", "HUGE",
           "FOLDER", "../NETS/GENERAL", "A\\B", std::string("GEN\0ERAL", 8)}) {
    std::optional<std::string> alone;
    std::optional<fileio::ErrorCode> aloneError;
    try {
      alone = NetworkListFile("NETS", name).Read();
    } catch (const fileio::FileError& error) {
      if (error.Code() != fileio::ErrorCode::FileNotFound) aloneError = error.Code();
    }
    std::optional<std::string> listed;
    std::optional<fileio::ErrorCode> listedError;
    try {
      listed = lists.Read(name);
    } catch (const fileio::FileError& error) {
      listedError = error.Code();
    }
    EXPECT_EQ(listed, alone) << Visible(name);
    EXPECT_EQ(listedError, aloneError) << Visible(name);
  }
}

// Through a directory held from one use to the next, a list reads as it reads alone, each
// name, each way its file can be there or not; the held directory serves while its name
// still leads to it, and another takes its place once the name leads elsewhere.
TEST(NetworkListFileTest, ThroughAHeldDirectoryAListReadsAsItReadsAlone) {
  TempBoard board;
  board.Write("NETS/GENERAL.NET", "A\r\nB\r\n");
  board.Write("NETS/chat.net", "C\r\n");
  board.Write("NETS/Mixed.NET", "first by byte order\r\n");
  board.Write("NETS/mixed.net", "second\r\n");
  board.Write("NETS/HUGE.NET", std::string(NetworkListFile::kMostBytes + 1, 'x'));
  std::filesystem::create_directory(board.Dir() / "NETS" / "FOLDER.NET");
  std::filesystem::create_symlink("nowhere", board.Dir() / "NETS" / "DANGLING.NET");
  std::filesystem::create_symlink("chat.net", board.Dir() / "NETS" / "LINKED.NET");
  auto read = [](const NetworkListFile& list) {
    try {
      return list.Read();
    } catch (const fileio::FileError& error) {
      return "error " + std::to_string(static_cast<int>(error.Code()));
    }
  };
  fileio::HeldDirectory held;
  for (const std::string& name : std::vector<std::string>{
           "GENERAL", "general", "CHAT", "chat", "MIXED", "Mixed", "MISSING", "HUGE", "FOLDER",
           "DANGLING", "LINKED", std::string("GEN\0ERAL", 8)}) {
    EXPECT_EQ(read(NetworkListFile("NETS", name, &held)), read(NetworkListFile("NETS", name)))
        << Visible(name);
  }
  const auto first = held.InsideBoard("NETS\\", "NETS\\");
  EXPECT_EQ(held.InsideBoard("NETS\\", "NETS\\"), first);
  std::filesystem::rename(board.Dir() / "NETS", board.Dir() / "OLD");
  std::filesystem::create_directory(board.Dir() / "NETS");
  board.Write("NETS/GENERAL.NET", "new\r\n");
  EXPECT_EQ(read(NetworkListFile("NETS", "GENERAL", &held)), "new");
  EXPECT_NE(held.InsideBoard("NETS\\", "NETS\\"), first);
}

TEST(NetworkListDirectoryTest, AnUnreachableDirectoryFailsAsEachListWould) {
  TempBoard board;
  board.Write("NETS/GENERAL.NET", "A\r\n");
  EXPECT_EQ(CodeOf([] { NetworkListDirectory lists("NOWHERE"); }),
            CodeOf([] { (void)NetworkListFile("NOWHERE", "GENERAL").Read(); }));
}

}  // namespace
}  // namespace brix::records
