/*
 * Checks that the board index is written, rewritten and read back byte for byte and entry for
 * entry. A typical test builds group and base records in memory, writes them as the two board
 * files in a temporary directory, runs the writer, and then compares raw bytes or the parsed
 * entries. Expected bytes come from literals, from a plain groups-times-bases loop kept as a
 * reference, or from the line-by-line writer. The writers, and the readers that are handed no
 * path, find their files by bare name, so a temporary board has to exist first. The reference goes
 * to a file of its own and leaves the index under test in place for the reader.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fileio/error_code.hpp"
#include "fileio/record_file.hpp"
#include "fileio/text_line_file.hpp"
#include "records/index_entry.hpp"
#include "test_support/board_records.hpp"
#include "test_support/index_reference.hpp"
#include "test_support/raised_code.hpp"
#include "test_support/temp_board.hpp"

namespace brix::records {
namespace {

using brix::testing::FullBase;
using brix::testing::MakeGroup;
using brix::testing::Padded;
using brix::testing::RecordBytes;
using brix::testing::TempBoard;
using brix::testing::Visible;
using records::BaseField;

// Replaces both board files whole, so a second call on the same board stands for an edit of its
// configuration. A base's record number is its position in `bases` plus one.
void WriteBoard(const TempBoard& board, const std::vector<GroupRecord>& groups,
                const std::vector<MessageBaseRecord>& bases) {
  board.Write("DBGROUP.CFG", RecordBytes(groups));
  board.Write("database.cfg", RecordBytes(bases));
}

using Writer = void (*)(fileio::TextLineFile&, fileio::RecordFile&, fileio::RecordFile&);

// Runs `writer` as start-up does and returns the bytes of the index.
std::string BuildIndex(const TempBoard& board, Writer writer, const char* name = "nettemp.dat") {
  // The names are relative, so the current directory must be the one `board` reads from.
  auto groups =
      fileio::RecordFile::Open("DBGROUP.CFG", GroupRecord::kSize, fileio::Access::ReadWrite);
  auto bases =
      fileio::RecordFile::Open("database.cfg", MessageBaseRecord::kSize, fileio::Access::ReadWrite);
  auto out = fileio::TextLineFile::OpenOutput(name);
  writer(out, groups, bases);
  // Closed before the read, so that output still held in a buffer is in the file when its bytes
  // are compared.
  out.Close();
  return board.Read(name);
}

// Leaves its result in nettemp.dat, the file ReadIndex reads, so tests call this first and then
// read the entries. The lambda captures nothing, which is what lets it convert to the plain
// function pointer Writer.
std::string OnePass(const TempBoard& board) {
  return BuildIndex(board, [](fileio::TextLineFile& out, fileio::RecordFile& groups,
                              fileio::RecordFile& bases) { WriteIndex(out, groups, bases); });
}
// Writes to reference.dat so that nettemp.dat still holds the one-pass output when a test calls
// ReadIndex after the comparison.
std::string Reference(const TempBoard& board) {
  return BuildIndex(board, &brix::testing::WriteIndexGroupsTimesBases, "reference.dat");
}

// Keeps order and duplicates, so comparing the result checks both the sequence of the entries and
// how often a base is listed.
std::vector<std::int32_t> RecordNumbers(const std::vector<IndexEntry>& entries) {
  std::vector<std::int32_t> numbers;
  for (const IndexEntry& entry : entries) numbers.push_back(entry.recordNumber);
  return numbers;
}

// Eleven bases in group 'Z', which has no group record, push the two 'A' bases to record numbers
// 12 and 13. The literal fixes the number format: a space follows the digits, and in front stands
// a space for a positive number or the minus sign for a negative one, as in " 7 " and "-3 ".
TEST(IndexTest, OneEntryIsFiveExactLines) {
  TempBoard board;
  std::vector<MessageBaseRecord> bases(11, FullBase({{BaseField::Group, 'Z'}}));
  bases.push_back(FullBase(
      {{BaseField::Group, 'A'}, {BaseField::LongName, "General Chat"}, {BaseField::QwkNumber, 7}}));
  bases.push_back(FullBase(
      {{BaseField::Group, 'A'}, {BaseField::LongName, "Negative"}, {BaseField::QwkNumber, -3}}));
  WriteBoard(board, {MakeGroup('A', 'M', "General")}, bases);
  EXPECT_EQ(Visible(OnePass(board)),
            Visible("A\r\nM\r\n" + Padded("General Chat") + "\r\n 12 \r\n 7 \r\n" + "A\r\nM\r\n" +
                    Padded("Negative") + "\r\n 13 \r\n-3 \r\n"));
}

// `what` is printed when the case fails, since the byte comparison alone would not say which
// layout was in use.
struct LayoutCase {
  const char* what;
  std::vector<GroupRecord> groups;
  std::vector<MessageBaseRecord> bases;
};

// The last case decides most. Group 'B' stands first and again fourth, so the record numbers
// should come out as 2, 6, then 1, 5, 8 for 'A', 4 for code 255, and 2, 6 once more. Group 'Q' has
// no bases and adds nothing. Record 3 in 'X' and record 7 in 'b' match no group, the latter
// because codes differ by case.
TEST(IndexTest, OnePassMatchesTheGroupsTimesBasesLoopByteForByte) {
  const std::vector<LayoutCase> cases = {
      {"no groups, no bases", {}, {}},
      {"groups without bases", {MakeGroup('A', 'M', "a"), MakeGroup('B', 'F', "b")}, {}},
      {"bases without groups",
       {},
       {FullBase({{BaseField::Group, 'A'}, {BaseField::LongName, "x"}})}},
      {"interleaved groups, duplicate codes, unmatched bases",
       {MakeGroup('B', 'F', "Files"), MakeGroup('A', 'M', "Mail"), MakeGroup(255, 'M', "Pass"),
        MakeGroup('B', 'm', "Files again"), MakeGroup('Q', ' ', "Empty")},
       {FullBase(
            {{BaseField::Group, 'A'}, {BaseField::LongName, "one"}, {BaseField::QwkNumber, 1}}),
        FullBase(
            {{BaseField::Group, 'B'}, {BaseField::LongName, "two"}, {BaseField::QwkNumber, -2}}),
        FullBase({{BaseField::Group, 'X'}, {BaseField::LongName, "unmatched"}}),
        FullBase({{BaseField::Group, 255},
                  {BaseField::LongName, "pass"},
                  {BaseField::QwkNumber, 32767}}),
        FullBase({{BaseField::Group, 'A'},
                  {BaseField::LongName, "five"},
                  {BaseField::QwkNumber, -32768}}),
        FullBase({{BaseField::Group, 'B'}, {BaseField::LongName, "six"}}),
        FullBase({{BaseField::Group, 'b'}, {BaseField::LongName, "lower b"}}),
        FullBase({{BaseField::Group, 'A'}, {BaseField::LongName, "eight"}})}},
  };
  for (const LayoutCase& c : cases) {
    // A new board for each case, so that no file of the case before can stand in for one that was
    // not written.
    TempBoard board;
    WriteBoard(board, c.groups, c.bases);
    EXPECT_EQ(Visible(OnePass(board)), Visible(Reference(board))) << c.what;
  }
}

TEST(IndexTest, PartialTrailingRecordsAreNotIndexed) {
  TempBoard board;
  WriteBoard(board, {MakeGroup('A', 'M', "a")},
             {FullBase({{BaseField::Group, 'A'}, {BaseField::LongName, "one"}}),
              FullBase({{BaseField::Group, 'A'}, {BaseField::LongName, "two"}})});
  // Both tails have to stay shorter than one record of their file, or they would count as whole
  // records. The index must still list just records 1 and 2.
  board.Write("DBGROUP.CFG", board.Read("DBGROUP.CFG") + std::string(72, 'A'));
  board.Write("database.cfg", board.Read("database.cfg") + std::string(38, 'A'));
  EXPECT_EQ(Visible(OnePass(board)), Visible(Reference(board)));
  EXPECT_EQ(RecordNumbers(ReadIndex()), (std::vector<std::int32_t>{1, 2}));
}

// database.cfg is read many records at a time and the lines go out in large pieces: runs that
// end on, just before and just after a read block's end, with a partial record behind them,
// and an index larger than one piece, give the loop's bytes all the same.
TEST(IndexTest, BoardsAcrossReadBlocksMatchTheLoopByteForByte) {
  // 8001 bases make a table of them too large for the ordinary heap.
  for (const std::size_t count : {479u, 480u, 481u, 2001u, 8001u}) {
    // 479, 480 and 481 lie around a block's end, while 2001 and 8001 make the output run past 64
    // KiB.
    TempBoard board;
    std::vector<MessageBaseRecord> bases;
    std::size_t indexed = 0;
    std::string lastOfB;  // group B comes last in the group file
    for (std::size_t j = 0; j < count; ++j) {
      // Every fourth base goes to 'X', which has no group record and so must be left out. With 479
      // bases that is 119 of them, leaving 360 to be indexed.
      const char group = "ABCX"[j % 4];
      const std::string name = "Base " + std::to_string(j + 1);
      // Subtracting 300 gives the first 300 bases negative numbers and base 301 a zero, so the
      // sign changes within one run.
      bases.push_back(FullBase({{BaseField::Group, static_cast<long>(group)},
                                {BaseField::LongName, name},
                                {BaseField::QwkNumber, static_cast<long>(j) - 300}}));
      if (group != 'X') ++indexed;
      if (group == 'B') lastOfB = name;
    }
    WriteBoard(board,
               {MakeGroup('C', 'F', "c"), MakeGroup('A', 'M', "a"), MakeGroup('B', 'M', "b")},
               bases);
    // A partial record of 'B' bytes follows the last whole one, and would show up as a wrong entry
    // count or last name if it were taken for a base.
    board.Write("database.cfg", board.Read("database.cfg") + std::string(38, 'B'));
    const std::string bytes = OnePass(board);
    EXPECT_EQ(Visible(bytes), Visible(Reference(board))) << count << " bases";
    // Guards the test itself: if entries became shorter and the index fitted into 64 KiB, the
    // larger boards would no longer cross from one piece of output to the next.
    if (count > 2000) {
      EXPECT_GT(bytes.size(), 64u * 1024) << "one piece holds it all";
    }
    const std::vector<IndexEntry> entries = ReadIndex();
    // Has to stop the test on a mismatch, because back() on an empty vector is undefined.
    ASSERT_EQ(entries.size(), indexed) << count << " bases";
    EXPECT_EQ(entries.back().longName, Padded(lastOfB)) << count << " bases";
  }
}

// The entry formatted in place is the one the line rules write, line for line.
TEST(IndexTest, EntryFormattedInPlaceMatchesTheLineRules) {
  // Names are given at full width, as neither writer is asked to pad here. The numbers include
  // values no board record has, such as 0 and -5, and both ends of the 16-bit QWK range. The name
  // with odd bytes is built with an explicit length, since a string made from the literal alone
  // would end at its zero byte.
  const struct {
    std::uint8_t code, letter;
    std::string longName;
    std::int32_t record;
    std::int16_t qwk;
  } cases[] = {
      {'A', 'M', Padded("General Chat"), 1, 0},
      {255, 'F', Padded("Passthru"), 9999999, 32767},
      {'B', 'm', Padded("Ten million"), 10000000, -32768},
      {'C', ' ', Padded("Past a real's digits"), 12345678, -1},
      {'D', 'M', Padded("Largest"), 2147483647, 7},
      {0, '\r', std::string("Odd\0\r\n\x1A bytes", 14), 20000, 12},
      {'\n', 26, Padded(""), 0, 1},
      {'E', 'M', Padded("Negative record"), -5, -7},
  };
  for (const auto& c : cases) {
    brix::test::TempDir dir;
    {
      auto out = fileio::TextLineFile::OpenOutput(dir / "lines.dat");
      WriteIndexEntry(out, c.code, c.letter, c.longName, c.record, c.qwk);
      out.Close();
    }
    // IndexEntryRoom must return at least as many bytes as the formatter writes, because the
    // formatter gets a bare pointer and no size. The '#' filling makes a byte that was skipped
    // visible in the comparison.
    std::string inPlace(IndexEntryRoom(c.longName.size()), '#');
    char* end = FormatIndexEntry(inPlace.data(), c.code, c.letter, c.longName, c.record, c.qwk);
    // The formatter returns the position just past its last byte, and the string is cut there so
    // that unused room does not count as output.
    inPlace.resize(static_cast<std::size_t>(end - inPlace.data()));
    EXPECT_EQ(Visible(inPlace), Visible(dir.Read("lines.dat")))
        << "record " << c.record << ", qwk " << c.qwk;
  }
}

// Record and QWK numbers on both sides of every power of ten get their digits counted right.
TEST(IndexTest, NumbersAtEveryPowerOfTenAreFormattedAsTheLineRulesWriteThem) {
  std::vector<std::pair<std::int32_t, std::int16_t>> numbers;
  // The counter is 64 bits wide because the last step multiplies 1,000,000,000 by ten before the
  // condition ends the loop, which would overflow 32 bits.
  for (std::int64_t power = 1; power <= 1'000'000'000; power *= 10) {
    for (const std::int64_t n : {power - 1, power, power + 1}) {
      // QWK numbers have 16 bits, so larger values are held at 32767: 99999 is tested as record
      // 99999 with QWK numbers -32767 and 32767. Up to 10001 both fields carry the same digits.
      const auto qwk = static_cast<std::int16_t>(n <= 32767 ? n : 32767);
      numbers.emplace_back(static_cast<std::int32_t>(n), static_cast<std::int16_t>(-qwk));
      numbers.emplace_back(static_cast<std::int32_t>(n), qwk);
    }
  }
  // The largest record number and the smallest QWK number, neither of which the loop reaches.
  numbers.emplace_back(2147483647, -32768);
  const std::string longName = Padded("Numbers");
  for (const auto& [record, qwk] : numbers) {
    brix::test::TempDir dir;
    {
      auto out = fileio::TextLineFile::OpenOutput(dir / "lines.dat");
      WriteIndexEntry(out, 'A', 'M', longName, record, qwk);
      out.Close();
    }
    std::string inPlace(IndexEntryRoom(longName.size()), '#');
    char* end = FormatIndexEntry(inPlace.data(), 'A', 'M', longName, record, qwk);
    inPlace.resize(static_cast<std::size_t>(end - inPlace.data()));
    EXPECT_EQ(Visible(inPlace), Visible(dir.Read("lines.dat")))
        << "record " << record << ", qwk " << qwk;
  }
}

// What the writer keeps of the bases comes in runs per group byte: every one of the 256 group
// bytes one base past a full run, a first group whose code a later group repeats, and groups
// whose bases lie far apart in the file each list their bases in record order.
TEST(IndexTest, EveryGroupByteListsItsBasesInRecordOrder) {
  TempBoard board;
  constexpr int kPerCode = 17;
  std::vector<MessageBaseRecord> bases;
  for (int j = 0; j < 256 * kPerCode; ++j) {
    // 7 and 256 share no factor, so any 256 bases in a row hit each code once, and every code gets
    // exactly 17 bases that lie 256 records apart. Code 7, for example, has records 2, 258, 514
    // and so on.
    bases.push_back(FullBase({{BaseField::Group, (j * 7) % 256},
                              {BaseField::LongName, "Base " + std::to_string(j + 1)},
                              {BaseField::QwkNumber, j % 5000}}));
  }
  std::vector<GroupRecord> groups;
  // Codes run downwards, so the order of the groups differs from the order of the byte values, and
  // an index sorted by code would fail.
  for (int code = 255; code >= 0; --code) groups.push_back(MakeGroup(code, 'M', "g"));
  groups.push_back(MakeGroup(255, 'F', "first again"));
  WriteBoard(board, groups, bases);
  OnePass(board);
  // The expected list is the plain nested loop, groups outside and bases inside. Code 255 is the
  // first group and also the last, so its 17 bases appear at both ends, for 4352 + 17 = 4369
  // entries.
  std::vector<std::int32_t> expected;
  for (const GroupRecord& group : groups) {
    for (int j = 0; j < static_cast<int>(bases.size()); ++j) {
      if ((j * 7) % 256 == group.Code()) expected.push_back(j + 1);
    }
  }
  EXPECT_EQ(RecordNumbers(ReadIndex()), expected);
}

// After the board changed under a written index (a base renamed, moved to another group, its
// QWK number changed, a group's letter changed, one base more), the rewrite holds exactly what
// a fresh start writes now, across more than one piece of output.
TEST(IndexTest, RewriteGivesAFreshStartsBytes) {
  // Two of every three bases are indexed and the rest are in 'X', which has no group. That still
  // gives well over a thousand entries, enough to pass the 64 KiB checked below.
  TempBoard board;
  std::vector<MessageBaseRecord> bases;
  for (int j = 0; j < 2000; ++j) {
    bases.push_back(FullBase({{BaseField::Group, static_cast<long>("ABX"[j % 3])},
                              {BaseField::LongName, "Base " + std::to_string(j + 1)},
                              {BaseField::QwkNumber, j}}));
  }
  std::vector<GroupRecord> groups = {MakeGroup('A', 'M', "a"), MakeGroup('B', 'F', "b")};
  WriteBoard(board, groups, bases);
  const std::string before = OnePass(board);

  // Base 1 is the first base of the first group, so its new name must turn up in the first entry.
  // Base 2 moves from 'B' to 'A', and base 4 takes a negative number in place of 3.
  bases[0].SetText(BaseField::LongName, "Renamed");
  bases[1].SetNumber(BaseField::Group, 'A');
  bases[3].SetNumber(BaseField::QwkNumber, -9);
  bases.push_back(FullBase({{BaseField::Group, 'B'}, {BaseField::LongName, "Added"}}));
  groups[1] = MakeGroup('B', 'M', "b");
  WriteBoard(board, groups, bases);
  RewriteIndex();
  // Taken before OnePass runs again, since that writes to the same nettemp.dat and would replace
  // the bytes to be compared.
  const std::string rewritten = board.Read("nettemp.dat");
  EXPECT_NE(rewritten, before);
  EXPECT_GT(rewritten.size(), 64u * 1024);
  EXPECT_EQ(Visible(rewritten), Visible(OnePass(board)));
  EXPECT_EQ(ReadIndex().front().longName, Padded("Renamed"));
}

// A board file that cannot be read leaves the index as it was, and no temporary file.
TEST(IndexTest, RewriteThatFailsLeavesTheIndexAsItWas) {
  TempBoard board;
  WriteBoard(board, {MakeGroup('A', 'M', "a")},
             {FullBase({{BaseField::Group, 'A'}, {BaseField::LongName, "one"}})});
  const std::string before = OnePass(board);
  for (const char* missing : {"database.cfg", "DBGROUP.CFG"}) {
    // Kept so that the file can be put back at the end of the round. Each round then lacks exactly
    // one file, and the final count sees the full board.
    const std::string kept = board.Read(missing);
    std::filesystem::remove(board.Dir() / missing);
    EXPECT_EQ(brix::test::CodeOfFailure([] { RewriteIndex(); }), fileio::ErrorCode::FileNotFound)
        << missing;
    EXPECT_EQ(board.Read("nettemp.dat"), before) << missing;
    board.Write(missing, kept);
  }
  // Three files are right: the two board files and the index.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(board.Dir())) {
    ++files;
  }
  EXPECT_EQ(files, 3u) << "a temporary file was left behind";
}

// Group 'B' stands first in the group file, so its record 5 precedes records 3 and 7 of 'A'.
// Sorting by code or by record number would give another order. The 'Z' bases only take up record
// numbers.
TEST(IndexTest, EntriesFollowGroupOrderThenBaseOrder) {
  TempBoard board;
  std::vector<MessageBaseRecord> bases(7, FullBase({{BaseField::Group, 'Z'}}));
  bases[2] = FullBase({{BaseField::Group, 'A'}, {BaseField::LongName, "three"}});
  bases[4] = FullBase({{BaseField::Group, 'B'}, {BaseField::LongName, "five"}});
  bases[6] = FullBase({{BaseField::Group, 'A'}, {BaseField::LongName, "seven"}});
  WriteBoard(board, {MakeGroup('B', 'M', "B first"), MakeGroup('A', 'M', "A second")}, bases);
  OnePass(board);
  EXPECT_EQ(RecordNumbers(ReadIndex()), (std::vector<std::int32_t>{5, 3, 7}));
}

// The entry order is the reverse of the record order here, so a reader that numbered entries by
// position would fail: the first entry is record 2. Spaces around a name are kept on reading. The
// second group's letter is 'x', yet with code 255 its entry must come back as a passthru base.
TEST(IndexTest, ReadBackGivesEveryLine) {
  TempBoard board;
  WriteBoard(
      board, {MakeGroup('A', 'M', "a"), MakeGroup(255, 'x', "p")},
      {FullBase({{BaseField::Group, 255},
                 {BaseField::LongName, "  Passing  "},
                 {BaseField::QwkNumber, -9}}),
       FullBase(
           {{BaseField::Group, 'A'}, {BaseField::LongName, "Chat"}, {BaseField::QwkNumber, 12}})});
  OnePass(board);
  const std::vector<IndexEntry> entries = ReadIndex();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].code, "A");
  EXPECT_EQ(entries[0].typeLetter, "M");
  EXPECT_EQ(entries[0].longName, Padded("Chat"));
  EXPECT_EQ(entries[0].recordNumber, 2);
  EXPECT_EQ(entries[0].qwkNumber, 12);
  EXPECT_EQ(entries[0].Kind(), BaseKind::Message);
  EXPECT_EQ(entries[1].code, "\xFF");
  EXPECT_EQ(entries[1].longName, Padded("  Passing  "));
  EXPECT_EQ(entries[1].recordNumber, 1);
  EXPECT_EQ(entries[1].qwkNumber, -9);
  EXPECT_EQ(entries[1].Kind(), BaseKind::Passthru);
}

// Listing by code gathers the entries of both groups, hence 1, 2, 1, 2. The third entry is the
// first one written for the second group and so carries that group's letter 'F'.
TEST(IndexTest, DuplicateGroupCodesIndexTheirBasesTwice) {
  TempBoard board;
  WriteBoard(board, {MakeGroup('A', 'M', "one"), MakeGroup('A', 'F', "two")},
             {FullBase({{BaseField::Group, 'A'}, {BaseField::LongName, "x"}}),
              FullBase({{BaseField::Group, 'A'}, {BaseField::LongName, "y"}})});
  OnePass(board);
  const auto entries = ReadIndex();
  EXPECT_EQ(RecordNumbers(ListGroup(entries, std::uint8_t{'A'})),
            (std::vector<std::int32_t>{1, 2, 1, 2}));
  EXPECT_EQ(entries[2].typeLetter, "F");
}

// The index lies in the board account's directory, which may make it a sparse file of zeros:
// one line, without end, that the reader must not take into memory. Lines as long as the
// program writes are read.
TEST(IndexTest, ALineLongerThanAnyTheProgramWritesThrows7) {
  TempBoard board;
  // One whole entry, then the first two lines of another. The zeros added next therefore form the
  // second entry's long name, a line with no end.
  board.Write("nettemp.dat", "A\r\nM\r\nname\r\n 1 \r\n 0 \r\nA\r\nM\r\n");
  std::filesystem::resize_file(board.Path() / "nettemp.dat", 256ull * 1024 * 1024);
  std::vector<std::string> names;
  try {
    ForEachIndexEntry([&](const IndexEntryView& entry) { names.emplace_back(entry.longName); });
    FAIL() << "no error for a line of a quarter gigabyte";
  } catch (const fileio::FileError& error) {
    EXPECT_EQ(error.Code(), fileio::ErrorCode::OutOfMemory);
    EXPECT_EQ(error.Refusal(), "holds a line of more than 65536 bytes");
  }
  // The entry before the endless line has already been passed on when the error is thrown, so a
  // caller may have handled some entries by the time reading fails.
  EXPECT_EQ(names, std::vector<std::string>{"name"});
  // The longest line written: a long name of line feeds, each escaped as two bytes.
  std::string longest;
  // Each pair of line feed and 'J' must decode to one line feed, so the line in the file is twice
  // as long as the field. A limit on line length must leave room for this.
  for (std::size_t i = 0; i < FieldOf(BaseField::LongName).width; ++i) longest += "\nJ";
  board.Write("nettemp.dat", "A\r\nM\r\n" + longest + "\r\n 1 \r\n 0 \r\n");
  const std::vector<IndexEntry> entries = ReadIndex();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].longName, std::string(FieldOf(BaseField::LongName).width, '\n'));
}

// The layout written with the index holds each group's entries where they are: reading a code
// through it gives what reading the whole index gives, across the output's pieces and for a
// code two groups share (the first group's among them); once the file is changed, the whole
// file is read.
TEST(IndexTest, TheLayoutReadsACodesEntriesAsTheWholeIndexHasThem) {
  // The groups cover each kind of lookup: 'A' and 'C' are shared by two groups, 'B' has one, 'E'
  // has a group but no bases, and 'X' has bases but no group. 'D' bases are unlisted too and
  // merely spread the others out.
  TempBoard board;
  std::vector<MessageBaseRecord> bases;
  for (std::size_t j = 0; j < 8001; ++j) {
    bases.push_back(FullBase({{BaseField::Group, static_cast<long>("ABCXD"[j % 5])},
                              {BaseField::LongName, "Base " + std::to_string(j + 1)}}));
  }
  WriteBoard(board,
             {MakeGroup('C', 'F', "c"), MakeGroup('A', 'M', "a"), MakeGroup('B', 'M', "b"),
              MakeGroup('A', 'F', "a again"), MakeGroup('E', 'M', "empty"),
              MakeGroup('C', 'M', "c again")},
             bases);
  const IndexLayout layout = RewriteIndex();
  const std::vector<IndexEntry> whole = ReadIndex();
  auto through = [&](const IndexLayout& known, char code) {
    std::vector<std::int32_t> numbers;
    ForEachIndexEntryOf(known, std::string(1, code), [&](const IndexEntryView& entry) {
      // The code is checked here because a read of the whole file also hands over entries of other
      // groups.
      if (entry.code == std::string(1, code)) numbers.push_back(entry.RecordNumber());
    });
    return numbers;
  };
  for (const char code : {'A', 'B', 'C', 'E', 'X'}) {
    EXPECT_EQ(through(layout, code), RecordNumbers(ListGroup(whole, std::uint8_t(code)))) << code;
  }
  // The same bytes written again are another file: read whole, with the same result.
  board.Write("nettemp.dat", board.Read("nettemp.dat"));
  // The copy's group list is emptied on purpose. With nothing in it to locate 'B' by, the right
  // list can only come from reading the whole file, which proves that the changed file was
  // noticed.
  IndexLayout stale = layout;
  stale.groups.clear();
  EXPECT_EQ(through(stale, 'B'), RecordNumbers(ListGroup(whole, std::uint8_t{'B'})));
}

TEST(IndexTest, MissingIndexThrows53AndACutEntryThrows62) {
  TempBoard board;
  try {
    ReadIndex();
    FAIL() << "no error for a missing index";
  } catch (const fileio::FileError& error) {
    EXPECT_EQ(error.Code(), fileio::ErrorCode::FileNotFound);
  }
  // Four of the five lines of an entry. The end of the file is an ordinary end only between
  // entries; inside one it must raise an error, not drop the entry.
  board.Write("nettemp.dat", "A\r\nM\r\nname\r\n 1 \r\n");
  try {
    ReadIndex();
    FAIL() << "no error for an entry of four lines";
  } catch (const fileio::FileError& error) {
    EXPECT_EQ(error.Code(), fileio::ErrorCode::InputPastEnd);
  }
}

// 0 can mean "not found" because record numbers start at 1.
struct FindCase {
  const char* wanted;
  std::int32_t record;  // 0: not found
};

// Index order is 2, 1, 3, 4, since group 'B' comes first. Records 1 and 2 have the same name once
// trimmed, so the search returns 2 and not the lower number. Only outer spaces are ignored: two
// spaces inside a name do not match one, and neither a different case nor a mere beginning of a
// name is enough.
TEST(IndexTest, FindByNameComparesTrimmedNamesExactlyAndTakesTheFirst) {
  TempBoard board;
  WriteBoard(board, {MakeGroup('B', 'F', "b"), MakeGroup('A', 'M', "a")},
             {FullBase({{BaseField::Group, 'A'}, {BaseField::LongName, "General Chat"}}),
              FullBase({{BaseField::Group, 'B'}, {BaseField::LongName, "  General Chat"}}),
              FullBase({{BaseField::Group, 'A'}, {BaseField::LongName, "Sysop  Corner"}}),
              FullBase({{BaseField::Group, 'A'}, {BaseField::LongName, "Uploads"}})});
  OnePass(board);
  const auto entries = ReadIndex();
  const FindCase cases[] = {
      {"General Chat", 2},  // the first in index order is the one under group B
      {"   General Chat   ", 2},
      {"general chat", 0},
      {"Sysop  Corner", 3},
      {"Sysop Corner", 0},
      {"Uploads", 4},
      {"", 0},
      {"Upload", 0},
  };
  for (const FindCase& c : cases) {
    const auto found = FindBaseByName(entries, c.wanted);
    EXPECT_EQ(found ? found->recordNumber : 0, c.record) << "<" << c.wanted << ">";
  }
}

// The code is compared as a whole string, without trimming or folding case. A single space is a
// valid code with its own group, while the empty string and "A " match nothing.
TEST(IndexTest, ListGroupMatchesTheCodeLineExactly) {
  TempBoard board;
  WriteBoard(board,
             {MakeGroup('A', 'M', "a"), MakeGroup('a', 'M', "lower"), MakeGroup(' ', 'M', "")},
             {FullBase({{BaseField::Group, 'A'}, {BaseField::LongName, "big"}}),
              FullBase({{BaseField::Group, 'a'}, {BaseField::LongName, "small"}}),
              FullBase({{BaseField::Group, ' '}, {BaseField::LongName, "blank"}})});
  OnePass(board);
  const auto entries = ReadIndex();
  const struct {
    std::string code;
    std::vector<std::int32_t> records;
  } cases[] = {{"A", {1}}, {"a", {2}}, {" ", {3}}, {"", {}}, {"A ", {}}, {"B", {}}};
  for (const auto& c : cases) {
    EXPECT_EQ(RecordNumbers(ListGroup(entries, c.code)), c.records) << "<" << c.code << ">";
  }
}

// Bytes that the line rules would split, drop or stop at must not disturb any other entry.
struct MendCase {
  const char* what;
  std::uint8_t code;
  // A std::string and not a char pointer, so that a name can contain a zero byte.
  std::string longName;
  std::uint8_t typeLetter = 'M';
};

TEST(IndexTest, LineBreakingBytesInCodesAndNamesHarmNoOtherEntry) {
  const MendCase cases[] = {
      {"CR in a long name", 'A', "Bad\rName"},
      {"LF in a long name", 'A', "Bad\nName"},
      {"LF at the end of a long name", 'A', Padded("", 31) + "\n"},
      {"CR LF in a long name", 'A', "Bad\r\nName"},
      {"LF CR in a long name", 'A', "Bad\n\rName"},
      {"byte 26 in a long name", 'A', "Bad\x1AName"},
      {"zero byte in a long name", 'A', std::string("Bad\0Name", 8)},
      {"escape look-alike in a long name", 'A', "Bad\nMName"},
      {"zero byte code", 0, "Zero coded"},
      {"CR code", '\r', "CR coded"},
      {"LF code", '\n', "LF coded"},
      {"byte 26 code", 26, "EOF coded"},
      {"CR type letter", 'A', "CR typed", '\r'},
      {"byte 26 type letter", 'A', "EOF typed", 26},
      {"zero type letter", 'A', "Zero typed", 0},
  };
  for (const MendCase& c : cases) {
    TempBoard board;
    // The odd group comes first and its bases alternate with those of 'G', giving the index order
    // 2, 4, 1, 3. A line wrongly split or joined in the first entry would shift the lines of all
    // entries after it.
    WriteBoard(board, {MakeGroup(c.code, c.typeLetter, "odd"), MakeGroup('G', 'M', "good")},
               {FullBase({{BaseField::Group, 'G'}, {BaseField::LongName, "Before"}}),
                FullBase({{BaseField::Group, c.code},
                          {BaseField::LongName, c.longName},
                          {BaseField::QwkNumber, 4}}),
                FullBase({{BaseField::Group, 'G'}, {BaseField::LongName, "After"}}),
                FullBase({{BaseField::Group, c.code}, {BaseField::LongName, "Odd neighbour"}})});
    const std::string bytes = OnePass(board);
    EXPECT_EQ(Visible(bytes), Visible(Reference(board))) << c.what;
    std::vector<IndexEntry> entries;
    try {
      entries = ReadIndex();
    } catch (const fileio::FileError& error) {
      // Recorded as a failure of this case alone, and the loop goes on. An ASSERT would leave the
      // test and hide the results of the remaining cases.
      ADD_FAILURE() << c.what << ": " << error.what() << " reading " << Visible(bytes);
      continue;
    }
    // Checked before entries[0] is used below, which needs an entry to be there.
    if (entries.size() != 4u) {
      ADD_FAILURE() << c.what << ": " << entries.size() << " entries in " << Visible(bytes);
      continue;
    }
    // Built by length, so that code 0 becomes a string of one zero byte and not an empty one.
    const std::string code(1, static_cast<char>(c.code));
    EXPECT_EQ(RecordNumbers(ListGroup(entries, code)), (std::vector<std::int32_t>{2, 4})) << c.what;
    EXPECT_EQ(RecordNumbers(ListGroup(entries, std::uint8_t{'G'})),
              (std::vector<std::int32_t>{1, 3}))
        << c.what;
    EXPECT_EQ(entries[0].longName, Padded(c.longName)) << c.what;
    EXPECT_EQ(entries[0].qwkNumber, 4) << c.what;
    EXPECT_EQ(entries[0].typeLetter, std::string(1, static_cast<char>(c.typeLetter))) << c.what;
    for (const auto& [name, record] : {std::pair<std::string, int>{c.longName, 2},
                                       {"Odd neighbour", 4},
                                       {"Before", 1},
                                       {"After", 3}}) {
      const auto found = FindBaseByName(entries, name);
      EXPECT_EQ(found ? found->recordNumber : 0, record) << c.what << ": " << Visible(name);
    }
  }
}

TEST(IndexTest, OrdinaryTextIsWrittenAsItStands) {
  std::string everyOtherByte;
  for (int b = 0; b < 256; ++b) {
    // These four bytes are the ones that get escaped. The other 252 must pass through unchanged,
    // so ordinary names look the same in the file as in the record.
    if (b != 0 && b != 10 && b != 13 && b != 26) everyOtherByte.push_back(static_cast<char>(b));
  }
  EXPECT_EQ(EncodeIndexText(everyOtherByte), everyOtherByte);
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte.push_back(static_cast<char>(b));
  EXPECT_EQ(DecodeIndexText(EncodeIndexText(everyByte)), everyByte);
}

// Eight digits still have to appear in full, with no exponent and no rounding: 12345678 becomes "
// 12345678 ".
TEST(IndexTest, RecordNumberLineAsARealIsWritten) {
  const struct {
    std::int32_t record;
    const char* text;
  } cases[] = {{1, " 1 "},
               {12, " 12 "},
               {20000, " 20000 "},
               {9999999, " 9999999 "},
               {12345678, " 12345678 "}};
  for (const auto& c : cases) EXPECT_EQ(IndexRecordNumberText(c.record), c.text) << c.record;
}

}  // namespace
}  // namespace brix::records
