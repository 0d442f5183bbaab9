// Start-up's build of the index, which on a large board writes on one thread while it reads
// database.cfg on another and reads the first group back from the file as it grows: the same
// bytes as the one-threaded build, and the same first list as reading the finished file.

#include "records/startup_index.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fileio/record_file.hpp"
#include "fileio/text_line_file.hpp"
#include "fileio/worker_threads.hpp"
#include "records/index_entry.hpp"
#include "test_support/board_records.hpp"
#include "test_support/temp_board.hpp"

namespace brix::records {
namespace {

using brix::testing::FullBase;
using brix::testing::MakeGroup;
using brix::testing::RecordBytes;
using brix::testing::TempBoard;
using brix::testing::Visible;

// Long names that hold every byte the line rules change, among plain ones.
std::string NameOf(std::size_t base) {
  static const std::vector<std::string> kOdd = {
      std::string("Carriage\rReturn"), std::string("Zero\0Byte", 9), std::string("End\x1A Mark"),
      std::string("Line\nFeed"), std::string("\r\n\x1A\0 all four", 14)};
  if (base % 7 == 0) return kOdd[(base / 7) % kOdd.size()] + std::to_string(base);
  return "Base " + std::to_string(base);
}

struct Board {
  const char* what;
  std::vector<GroupRecord> groups;
  std::size_t bases;
  std::vector<std::uint8_t> codes;  // base j's group byte is codes[j % size]
  bool readBack;                    // where threads can be had, the first group is read back
};

void WriteBoard(const TempBoard& board, const Board& b) {
  std::vector<MessageBaseRecord> bases;
  for (std::size_t j = 0; j < b.bases; ++j) {
    bases.push_back(FullBase({{BaseField::Group, b.codes[j % b.codes.size()]},
                              {BaseField::LongName, NameOf(j)},
                              {BaseField::QwkNumber, static_cast<long>(j % 900) - 400}}));
  }
  board.Write("database.cfg", RecordBytes(bases));
  board.Write("DBGROUP.CFG", RecordBytes(b.groups));
}

struct Built {
  std::string bytes;
  IndexLayout layout;
  std::vector<IndexEntry> first;  // what the build read back
  FirstGroupReadBack readBack;
};

Built BuildAtStartUp(const TempBoard& board, const char* name) {
  auto groupFile =
      fileio::RecordFile::Open("DBGROUP.CFG", GroupRecord::kSize, fileio::Access::ReadWrite);
  auto bases =
      fileio::RecordFile::Open("database.cfg", MessageBaseRecord::kSize, fileio::Access::ReadWrite);
  const std::vector<GroupRecord> groups = ReadGroups(groupFile);
  auto out = fileio::TextLineFile::OpenOutput(name);
  Built built;
  built.layout = WriteStartupIndex(
      out, groups, bases, name,
      [&](const IndexEntryView& entry) { built.first.push_back(entry.Copy()); }, built.readBack);
  out.Close();
  NoteIndexWritten(built.layout, name);
  built.bytes = board.Read(name);
  return built;
}

std::string OneThreaded(const TempBoard& board) {
  auto groups =
      fileio::RecordFile::Open("DBGROUP.CFG", GroupRecord::kSize, fileio::Access::ReadWrite);
  auto bases =
      fileio::RecordFile::Open("database.cfg", MessageBaseRecord::kSize, fileio::Access::ReadWrite);
  auto out = fileio::TextLineFile::OpenOutput("alone.dat");
  WriteIndex(out, groups, bases);
  out.Close();
  return board.Read("alone.dat");
}

// The first group's list as the window read it before start-up read it back: from the
// finished file, through its layout.
std::vector<IndexEntry> FirstListFromTheFile(const IndexLayout& layout, const char* name) {
  std::vector<IndexEntry> listed;
  const std::string code(1, static_cast<char>(layout.groups.front().code));
  ForEachIndexEntryOf(
      layout, code,
      [&](const IndexEntryView& entry) {
        if (entry.code == code) listed.push_back(entry.Copy());
      },
      name);
  return listed;
}

std::vector<std::string> Names(const std::vector<IndexEntry>& entries) {
  std::vector<std::string> names;
  for (const IndexEntry& entry : entries) {
    names.push_back(Visible(entry.longName) + " #" + std::to_string(entry.recordNumber));
  }
  return names;
}

TEST(StartupIndexTest, TheBytesAndTheFirstListAreThoseOfTheOneThreadedBuild) {
  const Board boards[] = {
      {"a few thousand bases, most in the first group",
       {MakeGroup('B', 'M', "Bees"), MakeGroup('A', 'F', "Ants"), MakeGroup('C', 'M', "Cats")},
       6000,
       {'B', 'B', 'A', 'B', 'C', 'X'},
       true},
      {"every base in the first group, its code a carriage return",
       {MakeGroup('\r', 'M', "Returns"), MakeGroup('A', 'F', "Ants")},
       5000,
       {'\r'},
       true},
      {"a first group with no base",
       {MakeGroup('Q', 'M', "Quiet"), MakeGroup('A', 'F', "Ants")},
       4000,
       {'A'},
       true},
      // The list of a code is that of all its groups: nothing of the first alone stands for it.
      {"the first group's code shared by a later group",
       {MakeGroup('A', 'M', "First"), MakeGroup('B', 'F', "Bees"), MakeGroup('A', 'F', "Again")},
       5000,
       {'A', 'B'},
       false},
      {"a small board", {MakeGroup('A', 'M', "Ants")}, 40, {'A'}, false},
  };
  const bool threads = fileio::WorkerBudget() > 1;
  for (const Board& b : boards) {
    SCOPED_TRACE(b.what);
    TempBoard board;
    WriteBoard(board, b);
    const Built built = BuildAtStartUp(board, "nettemp.dat");
    EXPECT_EQ(built.bytes, OneThreaded(board));
    EXPECT_EQ(built.layout.size, built.bytes.size());
    EXPECT_EQ(ReadBackHolds(built.layout, built.readBack), b.readBack && threads);
    if (ReadBackHolds(built.layout, built.readBack)) {
      EXPECT_EQ(Names(built.first), Names(FirstListFromTheFile(built.layout, "nettemp.dat")));
    }
  }
}

// The list read back names the file it came from: once another file stands under the name,
// it stands for nothing.
TEST(StartupIndexTest, AReadBackOfAFileReplacedSinceHoldsNot) {
  TempBoard board;
  WriteBoard(board, {"", {MakeGroup('A', 'M', "Ants")}, 5000, {'A'}, true});
  const Built built = BuildAtStartUp(board, "nettemp.dat");
  if (!ReadBackHolds(built.layout, built.readBack)) GTEST_SKIP() << "no threads to be had";
  board.Write("copy.dat", built.bytes);
  ASSERT_EQ(std::rename("copy.dat", "nettemp.dat"), 0);
  IndexLayout noted = built.layout;
  NoteIndexWritten(noted, "nettemp.dat");
  EXPECT_FALSE(ReadBackHolds(noted, built.readBack));
}

}  // namespace
}  // namespace brix::records
