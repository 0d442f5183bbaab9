// The journal on real files: entries and marks read back as written, a torn or damaged frame
// passed over, the older entries moved to journal.1 past the limit.

#include "journal/journal.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>

#include "fileio/error_code.hpp"
#include "journal/journal_frames.hpp"
#include "test_support/temp_dir.hpp"

namespace brix::journal {
namespace {

constexpr std::uint64_t kMost = JournalLimits{}.mostBytes;

fileio::OwnDirectory Made(const test::TempDir& board) {
  auto made = fileio::OwnDirectory::Make(board.Path());
  return std::move(std::get<fileio::OwnDirectory>(made));
}

records::MessageBaseRecord Filled(char c) {
  records::MessageBaseRecord record;
  record.Raw().fill(static_cast<std::uint8_t>(c));
  return record;
}

JournalEntry Sample(std::size_t listSize = 8) {
  JournalEntry entry;
  entry.time = "2026-12-24T09:14:03Z";
  entry.user = "root";
  entry.sudoUser = "alice";
  entry.host = "node2";
  entry.mode = "window";
  BaseImage first{1, Filled('a'), Filled('b'), std::nullopt};
  BaseImage second{4, Filled('c'), Filled('d'),
                   ListImage{"NETS\\GENERAL.NET", "/b/NETS/.brix-new-abc123", std::nullopt,
                             std::string(listSize, 'n')}};
  entry.bases = {first, second};
  return entry;
}

void ExpectSame(const JournalEntry& a, const JournalEntry& b) {
  EXPECT_EQ(EncodeEntry(a), EncodeEntry(b));
}

TEST(Journal, EntriesAndMarksReadBackAsWrittenAcrossOpenings) {
  test::TempDir board;
  const fileio::OwnDirectory directory = Made(board);
  JournalEntry first = Sample();
  JournalEntry second = Sample();
  second.bases[1].list->before = "OLD\r\n";
  second.bases[1].list->temporary.clear();
  {
    Journal journal = Journal::Open(directory);
    EXPECT_FALSE(journal.Last().has_value());
    journal.Begin(first);
    journal.Mark(first.sequence, EntryState::Done);
    journal.Begin(second);
    EXPECT_EQ(first.sequence, 1u);
    EXPECT_EQ(second.sequence, 2u);
  }
  Journal again = Journal::Open(directory);
  ASSERT_TRUE(again.Last().has_value());
  ExpectSame(again.Last()->entry, second);
  EXPECT_EQ(again.Last()->state, EntryState::Open);
  again.Mark(2, EntryState::DoneNotConfirmed, "database.cfg: fdatasync failed");

  const auto entries = ReadEntries(*directory.Read(kJournalFileName, kMost));
  ASSERT_EQ(entries.size(), 2u);
  ExpectSame(entries[0].entry, first);
  EXPECT_EQ(entries[0].state, EntryState::Done);
  EXPECT_EQ(entries[1].state, EntryState::DoneNotConfirmed);
  EXPECT_EQ(entries[1].note, "database.cfg: fdatasync failed");
  JournalEntry third = Sample();
  Journal::Open(directory).Begin(third);
  EXPECT_EQ(third.sequence, 3u);
}

// A crash or a power loss can leave any prefix of the last frame: every one of them is passed
// over, and what is appended after it is read again.
TEST(Journal, ATornTailAtAnyByteIsIgnoredAndWhatFollowsItIsRead) {
  JournalEntry entry = Sample();
  entry.sequence = 1;
  const std::string done = Frame(EncodeEntry(entry)) + Frame(EncodeMark({1, EntryState::Done, ""}));
  JournalEntry next = Sample();
  next.sequence = 2;
  const std::string torn = Frame(EncodeEntry(next));
  JournalEntry later = Sample();
  later.sequence = 3;
  const std::string after = Frame(EncodeEntry(later));
  for (std::size_t cut = 0; cut < torn.size(); ++cut) {
    const std::string file = done + torn.substr(0, cut);
    auto entries = ReadEntries(file);
    ASSERT_EQ(entries.size(), 1u) << "cut at " << cut;
    EXPECT_EQ(entries[0].state, EntryState::Done) << "cut at " << cut;
    entries = ReadEntries(file + after);
    ASSERT_EQ(entries.size(), 2u) << "cut at " << cut;
    EXPECT_EQ(entries[1].entry.sequence, 3u) << "cut at " << cut;
  }
}

TEST(Journal, AFrameWithAWrongChecksumOrLengthIsPassedOver) {
  JournalEntry one = Sample(), two = Sample(), three = Sample();
  one.sequence = 1, two.sequence = 2, three.sequence = 3;
  const std::string a = Frame(EncodeEntry(one));
  const std::string b = Frame(EncodeEntry(two));
  const std::string c = Frame(EncodeEntry(three));
  struct Case {
    const char* what;
    std::size_t at;  // a byte of the middle frame, flipped
  };
  const Case cases[] = {{"magic", 0},         {"length", 5},       {"checksum", 9},
                        {"payload kind", 12}, {"record byte", 60}, {"last byte", b.size() - 1}};
  for (const Case& c2 : cases) {
    std::string damaged = b;
    damaged[c2.at] = static_cast<char>(damaged[c2.at] ^ 0x40);
    const auto entries = ReadEntries(a + damaged + c);
    ASSERT_EQ(entries.size(), 2u) << c2.what;
    EXPECT_EQ(entries[0].entry.sequence, 1u) << c2.what;
    EXPECT_EQ(entries[1].entry.sequence, 3u) << c2.what;
  }
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);  // the check value of CRC-32
}

// Past the limit the entries before the last ones move to journal.1, which replaces the one
// before it; the journal keeps on counting, and an entry larger than the limit is kept whole.
TEST(Journal, RotationMovesTheOlderEntriesToOneOlderGeneration) {
  test::TempDir board;
  const fileio::OwnDirectory directory = Made(board);
  const std::size_t entrySize = Frame(EncodeEntry(Sample())).size();
  const JournalLimits limits{5 * entrySize, 3};
  Journal journal = Journal::Open(directory, limits);
  for (int i = 0; i < 6; ++i) {
    JournalEntry entry = Sample();
    journal.Begin(entry);
    journal.Mark(entry.sequence, EntryState::Done);
  }
  // Six entries and their marks passed five entries' size before the sixth: 1 and 2 moved.
  auto sequences = [&](std::string_view name) {
    std::vector<std::uint64_t> found;
    for (const ReadEntry& read : ReadEntries(directory.Read(name, kMost).value_or(""))) {
      found.push_back(read.entry.sequence);
      EXPECT_EQ(read.state, EntryState::Done);
    }
    return found;
  };
  EXPECT_EQ(sequences(kOlderJournalFileName), (std::vector<std::uint64_t>{1, 2}));
  EXPECT_EQ(sequences(kJournalFileName), (std::vector<std::uint64_t>{3, 4, 5, 6}));

  EXPECT_EQ(board.Entries(".brixdbm"), (std::vector<std::string>{"journal", "journal.1"}));
}

TEST(Journal, FewerAndLargerEntriesMoveAllButTheLastAndOneMayPassTheLimit) {
  test::TempDir board;
  const fileio::OwnDirectory directory = Made(board);
  const std::size_t entrySize = Frame(EncodeEntry(Sample())).size();
  const JournalLimits limits{5 * entrySize, 1000};
  auto sequences = [&](std::string_view name) {
    std::vector<std::uint64_t> found;
    for (const ReadEntry& read : ReadEntries(directory.Read(name, kMost).value_or(""))) {
      found.push_back(read.entry.sequence);
    }
    return found;
  };
  Journal journal = Journal::Open(directory, limits);
  for (int i = 0; i < 2; ++i) {
    JournalEntry big = Sample(6 * entrySize);  // each one larger than the limit
    journal.Begin(big);
  }
  // One entry alone is never moved, however large.
  EXPECT_EQ(sequences(kJournalFileName), (std::vector<std::uint64_t>{1, 2}));
  EXPECT_FALSE(directory.Read(kOlderJournalFileName, kMost).has_value());
  JournalEntry third = Sample(6 * entrySize);
  journal.Begin(third);
  EXPECT_EQ(sequences(kOlderJournalFileName), (std::vector<std::uint64_t>{1}));
  EXPECT_EQ(sequences(kJournalFileName), (std::vector<std::uint64_t>{2, 3}));
  JournalEntry fourth = Sample();
  journal.Begin(fourth);
  // journal.1 is replaced, never added to: one older generation only.
  EXPECT_EQ(sequences(kOlderJournalFileName), (std::vector<std::uint64_t>{2}));
  EXPECT_EQ(sequences(kJournalFileName), (std::vector<std::uint64_t>{3, 4}));
  EXPECT_EQ(Journal::Open(directory, limits).Last()->entry.sequence, 4u);
}

// The bound on the journal's length holds both ways: a file past it is refused unread, and no
// entry is appended that would take the file past it, less the room kept for marks. Before an
// entry is refused, the entries before the last move to journal.1 to make room.
TEST(Journal, TheJournalsBoundIsNeverPassedNorReadPast) {
  test::TempDir board;
  const fileio::OwnDirectory directory = Made(board);
  const std::size_t entrySize = Frame(EncodeEntry(Sample(20000))).size();
  JournalLimits limits;
  limits.mostBytes = kMarkRoom + 3 * entrySize + 1000;  // three entries and their marks
  Journal journal = Journal::Open(directory, limits);
  for (int i = 0; i < 4; ++i) {
    JournalEntry entry = Sample(20000);
    journal.Begin(entry);
    journal.Mark(entry.sequence, EntryState::Done);
  }
  auto sequences = [&](std::string_view name) {
    std::vector<std::uint64_t> found;
    for (const ReadEntry& read : ReadEntries(directory.Read(name, kMost).value_or(""))) {
      found.push_back(read.entry.sequence);
    }
    return found;
  };
  // The fourth did not fit after three and their marks: 1 and 2 moved, 3 kept.
  EXPECT_EQ(sequences(kOlderJournalFileName), (std::vector<std::uint64_t>{1, 2}));
  EXPECT_EQ(sequences(kJournalFileName), (std::vector<std::uint64_t>{3, 4}));

  const std::string before = *directory.Read(kJournalFileName, kMost);
  const std::string older = *directory.Read(kOlderJournalFileName, kMost);
  JournalEntry huge = Sample(4 * entrySize);
  try {
    journal.Begin(huge);
    ADD_FAILURE() << "an entry larger than the bound was written";
  } catch (const fileio::FileError& error) {
    EXPECT_EQ(error.Code(), fileio::ErrorCode::OutOfMemory);
    EXPECT_EQ(error.FileName(), ".brixdbm/journal");
  }
  EXPECT_TRUE(*directory.Read(kJournalFileName, kMost) == before);
  EXPECT_TRUE(*directory.Read(kOlderJournalFileName, kMost) == older);
  JournalEntry next = Sample();
  journal.Begin(next);
  EXPECT_EQ(next.sequence, 5u);

  // Exactly the bound is read; one byte more is refused by name and size, unread.
  const auto path = board.Path() / ".brixdbm/journal";
  std::filesystem::resize_file(path, limits.mostBytes);
  EXPECT_EQ(Journal::Open(directory, limits).Last()->entry.sequence, 5u);
  std::filesystem::resize_file(path, limits.mostBytes + 1);
  try {
    Journal::Open(directory, limits);
    ADD_FAILURE() << "a journal past the bound was read";
  } catch (const fileio::FileError& error) {
    EXPECT_EQ(error.Code(), fileio::ErrorCode::OutOfMemory);
    EXPECT_EQ(error.FileName(), ".brixdbm/journal");
    EXPECT_EQ(error.Refusal(), "is " + std::to_string(limits.mostBytes + 1) +
                                   " bytes, more than the " + std::to_string(limits.mostBytes) +
                                   " bytes brixdbm reads");
  }
}

}  // namespace
}  // namespace brix::journal
