// The base list's names and record numbers, packed: every name and number read back as added
// however the room was reserved (none, enough, or too little, as for an index changed since
// it was written), across the growth from the heap to memory of its own.

#include "mainwindow/listed_bases.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace brix::mainwindow {
namespace {

// Names of every length from 0 to 40 bytes, some of them blank, and record numbers that
// repeat every thousand bases.
std::string NameOf(int i) {
  std::string name = std::to_string(i) + " ";
  name.resize(static_cast<std::size_t>(i % 41), i % 7 == 0 ? ' ' : 'x');
  return name;
}
std::int32_t RecordOf(int i) { return i % 1000 - 500; }
// Names as the index holds them, all of the field's width; or so until one of another length
// comes late, after the tables have grown; or all empty.
std::string FullWidthName(int i) {
  std::string name = "Base " + std::to_string(i);
  name.resize(32, ' ');
  return name;
}
std::string OneShortLate(int i) { return i == 70'001 ? "short" : FullWidthName(i); }
std::string Empty(int) { return ""; }
std::string EmptyThenNamed(int i) { return i < 3 ? "" : NameOf(i); }

TEST(ListedBasesTest, EveryBaseReadsBackAsAdded) {
  struct Case {
    const char* label;
    std::size_t reservedCount;
    std::size_t reservedBytes;
    int bases;
    std::string (*name)(int) = NameOf;
  };
  const Case cases[] = {
      {"none", 0, 0, 0},
      {"one, no room reserved", 0, 0, 1},
      {"many, no room reserved", 0, 0, 120'000},
      {"many, room reserved", 120'000, 120'000 * 40, 120'000},
      {"many, too little room reserved", 10, 100, 120'000},
      {"all of one length", 120'000, 120'000 * 32, 120'000, FullWidthName},
      {"one length, then one other late", 0, 0, 120'000, OneShortLate},
      {"all empty", 0, 0, 120'000, Empty},
      {"empty, then of every length", 0, 0, 2'000, EmptyThenNamed},
  };
  for (const Case& c : cases) {
    ListedBases listed;
    listed.Reserve(c.reservedCount, c.reservedBytes);
    for (int i = 0; i < c.bases; ++i) listed.Add(c.name(i), RecordOf(i));
    ASSERT_EQ(listed.Count(), c.bases) << c.label;
    int wrong = 0;
    for (int i = 0; i < c.bases; ++i) {
      if (listed.At(i) != c.name(i) || listed.RecordNumber(i) != RecordOf(i)) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << c.label;
    if (c.bases > 1000) {
      EXPECT_EQ(listed.IndexOf(RecordOf(999)), 999) << c.label << ": the first of that record";
      EXPECT_EQ(listed.At(c.bases - 1), c.name(c.bases - 1)) << c.label;
    }
    EXPECT_EQ(listed.IndexOf(123'456), -1) << c.label;
  }
}

TEST(ListedBasesTest, MovedOrClearedItHoldsNothing) {
  ListedBases listed;
  for (int i = 0; i < 50'000; ++i) listed.Add(NameOf(i), RecordOf(i));
  ListedBases taken;
  taken.Add("Old", 7);
  taken = std::move(listed);
  EXPECT_EQ(taken.Count(), 50'000);
  EXPECT_EQ(taken.At(49'999), NameOf(49'999));
  EXPECT_EQ(taken.IndexOf(7), 507);
  EXPECT_EQ(listed.Count(), 0);  // NOLINT(bugprone-use-after-move): a moved list is empty
  EXPECT_EQ(listed.IndexOf(RecordOf(0)), -1);
  // Filled again after the move and after a clear, it starts from nothing.
  listed.Add("New", 1);
  listed.Add("Newer", 3);
  EXPECT_EQ(listed.At(0), "New");
  EXPECT_EQ(listed.At(1), "Newer");
  taken.Clear();
  EXPECT_EQ(taken.Count(), 0);
  taken.Add("Again", 2);
  EXPECT_EQ(taken.Count(), 1);
  EXPECT_EQ(taken.At(0), "Again");
  EXPECT_EQ(taken.RecordNumber(0), 2);
}

}  // namespace
}  // namespace brix::mainwindow
