// Reading the index back: entries of the shape this program writes are split where they lie in
// the read buffer, and their numbers are read by the written form; everything else must read
// exactly as the line rules and the general number rule read it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "fileio/error_code.hpp"
#include "fileio/number_text.hpp"
#include "fileio/text_lines.hpp"
#include "records/index_entry.hpp"
#include "test_support/temp_board.hpp"

namespace brix::records {
namespace {

using brix::testing::Padded;
using brix::testing::TempBoard;

// The five lines of an entry as read, the numbers as read from them, and whether the read
// ended in an error for an entry cut short.
struct Entry {
  std::string code, typeLetter, longName, recordLine, qwkLine;
  std::int32_t record = 0;
  std::int16_t qwk = 0;
  bool operator==(const Entry&) const = default;
};
struct Reading {
  std::vector<Entry> entries;
  bool cut = false;
  bool operator==(const Reading&) const = default;
};

Entry Taken(const IndexEntryView& view) {
  return Entry{std::string(view.code),
               std::string(view.typeLetter),
               std::string(view.longName),
               std::string(view.recordLine),
               std::string(view.qwkLine),
               view.RecordNumber(),
               view.QwkNumber()};
}

template <typename Int>
Int ByTheGeneralRule(const std::string& line) {
  const double value = fileio::RoundHalfEven(fileio::TextToNumber(line));
  if (std::isnan(value)) return 0;
  return static_cast<Int>(
      std::clamp<double>(value, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()));
}

// The index as the line rules split it, one line at a time, five lines to an entry, the text
// lines decoded; the numbers by the general rule.
Reading LineByLine(const std::string& name) {
  Reading reading;
  fileio::TextLines lines = fileio::TextLines::Open(name, 64 * 1024);
  std::vector<std::string> five;
  while (!lines.AtEnd()) {
    five.emplace_back(lines.Next());
    lines.Release();
    if (five.size() < 5) continue;
    reading.entries.push_back(Entry{
        DecodeIndexText(five[0]), DecodeIndexText(five[1]), DecodeIndexText(five[2]), five[3],
        five[4], ByTheGeneralRule<std::int32_t>(five[3]), ByTheGeneralRule<std::int16_t>(five[4])});
    five.clear();
  }
  reading.cut = !five.empty();
  return reading;
}

template <typename Read>
Reading ReadThrough(Read read) {
  Reading reading;
  try {
    read([&](const IndexEntryView& view) { reading.entries.push_back(Taken(view)); });
  } catch (const fileio::FileError& error) {
    EXPECT_EQ(error.Code(), fileio::ErrorCode::InputPastEnd);
    reading.cut = true;
  }
  return reading;
}

// `bytes` written as the index and read whole and through a layout of one group over all of
// it: both readings must be the line-by-line one, which is returned.
Reading ExpectReadAsLineByLine(TempBoard& board, const std::string& bytes,
                               const std::string& what) {
  board.Write(std::string(kIndexFileName), bytes);
  IndexLayout layout;
  layout.groups.push_back({'A', 0, bytes.size()});
  layout.size = bytes.size();
  NoteIndexWritten(layout);
  const Reading expected = LineByLine(std::string(kIndexFileName));
  EXPECT_EQ(ReadThrough([](auto visit) { ForEachIndexEntry(visit); }), expected) << what;
  EXPECT_EQ(ReadThrough([&](auto visit) { ForEachIndexEntryOf(layout, "A", visit); }), expected)
      << what;
  return expected;
}

// A plain entry as written, of a size that varies with `i`, so that entries meet the ends of
// the read buffer at every offset.
std::string PlainEntry(int i) {
  return "A\r\nM\r\n" + Padded("Base " + std::to_string(i)) + "\r\n " + std::to_string(i) +
         " \r\n" + (i % 3 == 0 ? "-" : " ") + std::to_string(i % 1000) + " \r\n";
}

struct OddCase {
  const char* what;
  std::string bytes;
};

// Entries of every other shape that the line rules read.
std::vector<OddCase> OddEntries() {
  const std::string name = Padded("Odd");
  return {
      {"a short name", "A\r\nM\r\nshort\r\n 5 \r\n 0 \r\n"},
      {"a name longer than the field", "A\r\nM\r\n" + std::string(40, 'n') + "\r\n 5 \r\n 0 \r\n"},
      {"an escaped line feed in the name", "A\r\nM\r\n" + Padded("ab\nJcd") + "\r\n 5 \r\n 1 \r\n"},
      {"a line feed in the name", "A\r\nM\r\n" + Padded("ab\ncd") + "\r\n 5 \r\n 1 \r\n"},
      {"an escaped code byte", "\nM\r\nM\r\n" + name + "\r\n 5 \r\n 1 \r\n"},
      {"a zero byte in the name",
       "A\r\nM\r\nna" + std::string(1, '\0') + Padded("me", 29) + "\r\n 5 \r\n 1 \r\n"},
      {"a zero byte in a number line",
       "A\r\nM\r\n" + name + "\r\n 5" + std::string(1, '\0') + "1 \r\n 1 \r\n"},
      {"a CR right after a line feed", "A\r\nM\r\n" + Padded("x\n\ry", 32) + "\r\n 5 \r\n 1 \r\n"},
      {"a lone line feed in a number line", "A\r\nM\r\n" + name + "\r\n 1\n2 \r\n 1 \r\n"},
      {"a number line longer than the shape's",
       "A\r\nM\r\n" + name + "\r\n " + std::string(20, '7') + " \r\n 1 \r\n"},
      {"a QWK number line longer than the shape's",
       "A\r\nM\r\n" + name + "\r\n 5 \r\n " + std::string(14, '3') + " \r\n"},
      {"numbers in other forms", "A\r\nM\r\n" + name + "\r\n 2.5E1\r\n&H7FFF\r\n"},
      {"empty lines", "\r\n\r\n" + name + "\r\n\r\n\r\n"},
      {"a code line of two bytes", "AB\r\nM\r\n" + name + "\r\n 5 \r\n 1 \r\n"},
      {"lines ended by a CR alone", "A\rM\r" + name + "\r 5 \r 1 \r"},
      {"a number line ended by a CR alone", "A\r\nM\r\n" + name + "\r\n 5 \r 1 \r\n"},
      {"a CR for a letter", "A\r\n\r\r\n" + name + "\r\n 5 \r\n 1 \r\n"},
      {"a line feed for a letter", "A\r\n\n\r\n" + name + "\r\n 5 \r\n 1 \r\n"},
      {"a zero byte for a letter",
       "A\r\n" + std::string(1, '\0') + "\r\n" + name + "\r\n 5 \r\n 1 \r\n"},
      {"a zero byte for a code", std::string(1, '\0') + "\r\nM\r\n" + name + "\r\n 5 \r\n 1 \r\n"},
      {"a CR for a code", "\r\r\nM\r\n" + name + "\r\n 5 \r\n 1 \r\n"},
      {"a control byte that is text",
       "A\r\n\x01\r\n" + Padded("tab\there") + "\r\n\t5 \r\n 1\x02\r\n"},
      {"a CR in the name, which splits it",
       "A\r\nM\r\n" + Padded("half\rhalf") + "\r\n 5 \r\n 1 \r\n"},
      {"an entry cut short", "A\r\nM\r\n" + name + "\r\n"},
  };
}

// Every odd entry, among thousands of plain ones and across the ends of the read buffers, reads
// as the line rules read it, through the whole file and through the layout noted when the
// file was written, and so do the plain entries around it.
TEST(IndexReadingTest, EveryShapeReadsAsTheLineRulesReadIt) {
  TempBoard board;
  constexpr int kPlain = 2800;
  for (const OddCase& odd : OddEntries()) {
    std::string bytes;
    for (int i = 1; i <= kPlain; ++i) {
      if (i % 97 == 1) bytes += odd.bytes;
      bytes += PlainEntry(i);
    }
    const Reading expected = ExpectReadAsLineByLine(board, bytes, odd.what);
    EXPECT_GE(expected.entries.size(), std::size_t{kPlain}) << odd.what;
  }
}

// How the file ends: a last entry cut short at every line is an error after every entry
// before it was read; a last CR with no line feed after it, or byte 26, ends the last line.
TEST(IndexReadingTest, EveryEndReadsAsTheLineRulesReadIt) {
  TempBoard board;
  const std::string last = PlainEntry(12345);
  std::vector<std::string> ends = {"", last.substr(0, last.size() - 1),
                                   last.substr(0, last.size() - 2) + "\x1A" + PlainEntry(7),
                                   last + "\x1A"};
  for (std::size_t cut = 0; cut + 1 < last.size(); cut += 3) ends.push_back(last.substr(0, cut));
  for (const std::string& end : ends) {
    std::string bytes;
    for (int i = 1; i <= 1400; ++i) bytes += PlainEntry(i);
    bytes += end;
    ExpectReadAsLineByLine(board, bytes, std::to_string(end.size()) + " bytes at the end");
  }
}

struct NumberCase {
  const char* line;
  std::int32_t record;
  std::int16_t qwk;
};

// The written form is read directly; every other form the line may hold reads as the general
// number rule reads it, rounded half to even and held within the field.
TEST(IndexReadingTest, NumberLinesReadAsTheGeneralRuleReadsThem) {
  const NumberCase cases[] = {
      {" 12 ", 12, 12},
      {"-12 ", -12, -12},
      {" 0 ", 0, 0},
      {"-0 ", 0, 0},
      {" 123456789 ", 123456789, 32767},
      {"-123456789 ", -123456789, -32768},
      {" 40000 ", 40000, 32767},
      {"-40000 ", -40000, -32768},
      {" 9999999999 ", 2147483647, 32767},
      {"-9999999999 ", -2147483647 - 1, -32768},
      {" 0012 ", 12, 12},
      {"12", 12, 12},
      {" 12", 12, 12},
      {"12 ", 12, 12},
      {"  12  ", 12, 12},
      {"+12 ", 12, 12},
      {" 1 2 ", 12, 12},
      {"\t7\t", 7, 7},
      {" - 5 ", -5, -5},
      {"--5 ", 0, 0},
      {" 2.5 ", 2, 2},
      {" 3.5 ", 4, 4},
      {"-2.5 ", -2, -2},
      {" 1E3 ", 1000, 1000},
      {" 1D2 ", 100, 100},
      {"&H10", 16, 16},
      {"&O17", 15, 15},
      {" 12x ", 12, 12},
      {" x ", 0, 0},
      {"", 0, 0},
      {" ", 0, 0},
      {"   ", 0, 0},
      {" 1e400 ", 2147483647, 32767},
  };
  for (const NumberCase& c : cases) {
    const IndexEntryView view{"A", "M", "name", c.line, c.line};
    EXPECT_EQ(view.RecordNumber(), c.record) << '"' << c.line << '"';
    EXPECT_EQ(view.QwkNumber(), c.qwk) << '"' << c.line << '"';
    EXPECT_EQ(view.RecordNumber(), ByTheGeneralRule<std::int32_t>(c.line)) << '"' << c.line << '"';
    EXPECT_EQ(view.QwkNumber(), ByTheGeneralRule<std::int16_t>(c.line)) << '"' << c.line << '"';
  }
}

}  // namespace
}  // namespace brix::records
