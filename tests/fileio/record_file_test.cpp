/*
 * Checks access to files made of fixed-length records numbered from 1. The tests write a known
 * byte pattern through TempDir, open it as a RecordFile with a record length and an access mode,
 * and compare results with slices of the pattern. Reads beyond the end give zero bytes and leave
 * the file alone, while writes may extend it. Failures are compared as error codes through
 * CodeOfFailure, covering bad numbers, bad lengths, refused writes and use after Close.
 */
#include "fileio/record_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fileio/error_code.hpp"
#include "test_support/raised_code.hpp"
#include "test_support/temp_dir.hpp"

namespace brix::fileio {
namespace {

// Bytes run from 1 to 251 and then repeat, so none is zero and filled-in zeros stand out from
// content. The period of 251 matches none of the record lengths used, so a read from a
// neighbouring record gives different bytes.
std::string PatternBytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251 + 1);
  return bytes;
}

using test::CodeOfFailure;

// GoogleTest builds a new fixture object for every test, so DATA.CFG never carries over from one
// test to another.
class RecordFileTest : public ::testing::Test {
 protected:
  test::TempDir dir_;
};

TEST_F(RecordFileTest, CountsWholeRecordsOnly) {
  struct Case {
    std::size_t fileLength, recordLength;
    std::uint32_t records;
  };
  // A partial record at the end is not counted: 131 * 3 - 1 is 392 bytes, two whole records and
  // 130 bytes over, so the count is 2. Length still reports all 392.
  const std::vector<Case> cases = {
      {300, 128, 2},     {256, 128, 2},         {255, 128, 1}, {0, 128, 0},
      {131 * 3, 131, 3}, {131 * 3 - 1, 131, 2}, {360, 360, 1}, {10, 1, 10},
  };
  for (const auto& c : cases) {
    dir_.Write("DATA.CFG", PatternBytes(c.fileLength));
    auto file = RecordFile::Open(dir_ / "DATA.CFG", c.recordLength, Access::ReadOnly);
    EXPECT_EQ(file.Length(), c.fileLength);
    EXPECT_EQ(file.RecordCount(), c.records)
        << "length " << c.fileLength << ", record length " << c.recordLength;
  }
}

TEST_F(RecordFileTest, ACountBeyondItsBoundIsRefusedByNameAndLength) {
  struct Case {
    std::uint64_t fileLength;
    std::uint32_t most;
    bool refused;
  };
  constexpr std::uint64_t kGiB = 1024ull * 1024 * 1024;
  // Only whole records count against the bound: 131 * 4 - 1 bytes hold 3 and pass a bound of 3,
  // one byte more makes 4 and is refused. A bound of 0 still accepts an empty file.
  const Case cases[] = {
      {0, 0, false},
      {131 * 3, 3, false},
      {131 * 4 - 1, 3, false},
      {131 * 4, 3, true},
      {131, 0, true},
      // Counts past 32 bits, which the plain count can only clamp.
      {300 * kGiB, 1'000'000, true},
  };
  for (const Case& c : cases) {
    dir_.Write("DATA.CFG", "");
    // truncate() sets the length without writing data, so on a file system with sparse files even
    // the 300 GiB case takes almost no space.
    ASSERT_EQ(::truncate((dir_ / "DATA.CFG").c_str(), static_cast<off_t>(c.fileLength)), 0);
    const auto file = RecordFile::Open(dir_ / "DATA.CFG", 131, Access::ReadOnly);
    const std::string what =
        std::to_string(c.fileLength) + " bytes, at most " + std::to_string(c.most) + " records";
    if (!c.refused) {
      EXPECT_EQ(file.RecordCountAtMost(c.most), c.fileLength / 131) << what;
      continue;
    }
    try {
      file.RecordCountAtMost(c.most);
      ADD_FAILURE() << what << ": not refused";
    } catch (const FileError& error) {
      EXPECT_EQ(error.Code(), ErrorCode::OutOfMemory) << what;
      EXPECT_EQ(error.FileName(), dir_ / "DATA.CFG") << what;
      // The refusal states the length in bytes but the bound in records, so both numbers are
      // checked in the wording.
      EXPECT_EQ(error.Refusal(), "is " + std::to_string(c.fileLength) + " bytes, more than the " +
                                     std::to_string(c.most) + " records brixdbm reads")
          << what;
    }
  }
}

TEST_F(RecordFileTest, ReadsPastTheEndAsZeroBytes) {
  const std::string content = PatternBytes(300);
  dir_.Write("DATA.CFG", content);
  auto file = RecordFile::Open(dir_ / "DATA.CFG", 128, Access::ReadOnly);
  struct Case {
    std::int32_t record;
    std::size_t bufferSize;
    std::string expected;
  };
  // Record 3 starts at byte 256, where 44 of the 300 bytes remain, so 84 zeros complete it. A
  // buffer shorter than the record takes just the start of it. The highest record number lies at
  // byte 274877906688, which needs a 64-bit offset.
  const std::vector<Case> cases = {
      {1, 128, content.substr(0, 128)},
      {2, 128, content.substr(128, 128)},
      {3, 128, content.substr(256, 44) + std::string(84, '\0')},
      {10, 128, std::string(128, '\0')},
      {2, 10, content.substr(128, 10)},
      {3, 50, content.substr(256, 44) + std::string(6, '\0')},
      {0x7FFFFFFF, 128, std::string(128, '\0')},
  };
  for (const auto& c : cases) {
    // Prefilled with a value other than zero, so zeros past the end must have been written by Read
    // and not merely left there.
    std::vector<std::uint8_t> buffer(c.bufferSize, 0xEE);
    file.Read(c.record, buffer);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), c.expected)
        << "record " << c.record << ", buffer " << c.bufferSize;
  }
  // Reading beyond the end must not lengthen the file.
  EXPECT_EQ(dir_.Read("DATA.CFG"), content);
}

// A run of records read at once is what reading them one by one gives.
TEST_F(RecordFileTest, ReadRecordsGivesWhatOneReadPerRecordGives) {
  // Five whole records and 40 bytes of a sixth.
  const std::string content = PatternBytes(131 * 5 + 40);
  dir_.Write("DATA.CFG", content);
  auto file = RecordFile::Open(dir_ / "DATA.CFG", 131, Access::ReadOnly);
  // The runs include an empty one, some inside the file and some across its end. From record 5, a
  // run of 3 takes one whole record, then 40 bytes with 91 zeros, then a record of zeros alone.
  const struct {
    std::int32_t first;
    std::size_t count;
  } cases[] = {{1, 0}, {1, 1}, {1, 5}, {2, 3}, {1, 6}, {5, 3}, {7, 2}, {0x7FFFFFFF, 1}};
  for (const auto& c : cases) {
    std::vector<std::uint8_t> many(c.count * 131, 0xEE);
    file.ReadRecords(c.first, many);
    std::string oneByOne;
    for (std::size_t i = 0; i < c.count; ++i) {
      std::vector<std::uint8_t> one(131, 0xEE);
      file.Read(c.first + static_cast<std::int32_t>(i), one);
      oneByOne.append(one.begin(), one.end());
    }
    EXPECT_EQ(std::string(many.begin(), many.end()), oneByOne)
        << "from " << c.first << ", " << c.count << " records";
  }
  // One byte short of two records, since a run must be a whole number of records long.
  std::vector<std::uint8_t> notWhole(131 * 2 - 1), two(131 * 2);
  EXPECT_EQ(CodeOfFailure([&] { file.ReadRecords(1, notWhole); }), ErrorCode::BadRecordLength);
  EXPECT_EQ(CodeOfFailure([&] { file.ReadRecords(0, two); }), ErrorCode::BadRecordNumber);
  // Closing comes after the other checks because they need an open file to reach their own errors.
  file.Close();
  EXPECT_EQ(CodeOfFailure([&] { file.ReadRecords(1, two); }), ErrorCode::BadChannelNumber);
  EXPECT_EQ(dir_.Read("DATA.CFG"), content);
}

TEST_F(RecordFileTest, RejectsBadRecordNumbersAndLengths) {
  dir_.Write("DATA.CFG", PatternBytes(300));
  auto file = RecordFile::Open(dir_ / "DATA.CFG", 128, Access::ReadWrite);
  // One byte longer than the record length, the smallest buffer that must be refused.
  std::vector<std::uint8_t> record(128), tooLong(129);
  struct Case {
    const char* what;
    std::function<void()> action;
    ErrorCode code;
  };
  const std::vector<Case> cases = {
      {"read 0", [&] { file.Read(0, record); }, ErrorCode::BadRecordNumber},
      {"read -1", [&] { file.Read(-1, record); }, ErrorCode::BadRecordNumber},
      {"write 0", [&] { file.Write(0, record); }, ErrorCode::BadRecordNumber},
      {"read 129 bytes", [&] { file.Read(1, tooLong); }, ErrorCode::BadRecordLength},
      {"write 129 bytes", [&] { file.Write(1, tooLong); }, ErrorCode::BadRecordLength},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CodeOfFailure(c.action), c.code) << c.what;
  }
  // The refused writes must not have changed a byte, even though the file is open for writing.
  EXPECT_EQ(dir_.Read("DATA.CFG"), PatternBytes(300));
  EXPECT_EQ(CodeOfFailure([&] { RecordFile::Open(dir_ / "DATA.CFG", 0, Access::ReadOnly); }),
            ErrorCode::BadRecordLength);
}

TEST_F(RecordFileTest, WritesExactlyTheRecordInPlace) {
  const std::string content = PatternBytes(300);
  struct Case {
    std::int32_t record;
    std::string bytes;
    std::string expected;
  };
  const std::string rec(128, 'R');
  // Record 3 covers bytes 256 to 383, so the 300-byte file ends at 384. Record 4 begins at 384,
  // and the gap of 84 bytes from 300 up to there reads back as zeros.
  const std::vector<Case> cases = {
      {1, rec, rec + content.substr(128)},
      {2, rec, content.substr(0, 128) + rec + content.substr(256)},
      // The partial record at the end is overwritten and the file grows by what is written.
      {3, rec, content.substr(0, 256) + rec},
      // A shorter value writes only its own bytes.
      {2, "xyz", content.substr(0, 128) + "xyz" + content.substr(131)},
      {4, rec, content + std::string(84, '\0') + rec},
  };
  for (const auto& c : cases) {
    dir_.Write("DATA.CFG", content);
    {
      // The inner block closes the file before its contents are read back by name.
      auto file = RecordFile::Open(dir_ / "DATA.CFG", 128, Access::ReadWrite);
      file.Write(c.record,
                 std::span(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()));
    }
    EXPECT_EQ(dir_.Read("DATA.CFG"), c.expected) << "record " << c.record;
  }
}

TEST_F(RecordFileTest, ReadSeesAWriteThroughAnotherHandle) {
  dir_.Write("DATA.CFG", PatternBytes(262));
  // The reader is opened before the write, so its later read has to fetch the current bytes and
  // not a copy taken at opening.
  auto reader = RecordFile::Open(dir_ / "DATA.CFG", 131, Access::ReadOnly);
  auto writer = RecordFile::Open(dir_ / "DATA.CFG", 131, Access::ReadWrite);
  std::vector<std::uint8_t> record(131, 'W');
  writer.Write(2, record);
  std::vector<std::uint8_t> seen(131);
  reader.Read(2, seen);
  EXPECT_EQ(seen, record);
}

TEST_F(RecordFileTest, OpenCreatesAMissingFileEmptyForEitherAccess) {
  // Read-only access creates the file too, so merely opening a missing file leaves an empty one on
  // disk. Its first record then reads as zeros instead of raising an error.
  for (Access access : {Access::ReadOnly, Access::ReadWrite}) {
    const std::string name = access == Access::ReadOnly ? "syspaths.cfg" : "database.cfg";
    auto file = RecordFile::Open(dir_ / name, 360, access);
    EXPECT_TRUE(dir_.Exists(name)) << name;
    EXPECT_EQ(file.Length(), 0u);
    EXPECT_EQ(file.RecordCount(), 0u);
    std::vector<std::uint8_t> buffer(360, 0xEE);
    file.Read(1, buffer);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(360, 0));
  }
  EXPECT_EQ(dir_.Read("syspaths.cfg"), "");
}

TEST_F(RecordFileTest, OpenExistingCreatesNothing) {
  // Unlike Open, a missing file here gives an empty optional and leaves the directory untouched. A
  // missing directory is still an error, as the last check shows.
  EXPECT_FALSE(RecordFile::OpenExisting(dir_ / "database.cfg", 131).has_value());
  EXPECT_FALSE(dir_.Exists("database.cfg"));
  dir_.Write("database.cfg", PatternBytes(131));
  auto file = RecordFile::OpenExisting(dir_ / "database.cfg", 131);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->RecordCount(), 1u);
  EXPECT_EQ(file->GetAccess(), Access::ReadOnly);
  EXPECT_EQ(CodeOfFailure([&] { RecordFile::OpenExisting(dir_ / "nodir/database.cfg", 131); }),
            ErrorCode::PathNotFound);
}

TEST_F(RecordFileTest, ReadOnlyFileRefusesWrites) {
  dir_.Write("DATA.CFG", PatternBytes(128));
  auto file = RecordFile::Open(dir_ / "DATA.CFG", 128, Access::ReadOnly);
  std::vector<std::uint8_t> record(128, 'X');
  // The write is refused with an access error, and the comparison after it shows that the file
  // kept its bytes.
  EXPECT_EQ(CodeOfFailure([&] { file.Write(1, record); }), ErrorCode::PathFileAccessError);
  EXPECT_EQ(dir_.Read("DATA.CFG"), PatternBytes(128));
}

TEST_F(RecordFileTest, ClosedFileRaisesBadChannelAndClosesTwiceQuietly) {
  dir_.Write("DATA.CFG", PatternBytes(128));
  auto file = RecordFile::Open(dir_ / "DATA.CFG", 128, Access::ReadWrite);
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  // The second Close must do nothing, so cleanup code may close without asking first. Reading,
  // writing and asking for the length afterwards raise an error.
  file.Close();
  std::vector<std::uint8_t> record(128);
  EXPECT_EQ(CodeOfFailure([&] { file.Read(1, record); }), ErrorCode::BadChannelNumber);
  EXPECT_EQ(CodeOfFailure([&] { file.Write(1, record); }), ErrorCode::BadChannelNumber);
  EXPECT_EQ(CodeOfFailure([&] { (void)file.Length(); }), ErrorCode::BadChannelNumber);
}

TEST_F(RecordFileTest, MovedFileKeepsItsHandle) {
  dir_.Write("DATA.CFG", PatternBytes(256));
  auto first = RecordFile::Open(dir_ / "DATA.CFG", 128, Access::ReadOnly);
  RecordFile second = std::move(first);
  EXPECT_EQ(second.RecordCount(), 2u);
  // This object already has its own open file, so the move assignment has to replace both the
  // handle and the name. OTHER.CFG is empty, and the count of 2 can come only from DATA.CFG.
  auto third = RecordFile::Open(dir_ / "OTHER.CFG", 128, Access::ReadOnly);
  third = std::move(second);
  EXPECT_EQ(third.RecordCount(), 2u);
  EXPECT_EQ(third.Name(), dir_ / "DATA.CFG");
}

TEST_F(RecordFileTest, ADirectoryIsNotARecordFile) {
  dir_.MakeDir("SUB");
  // Both modes are tried because a plain read-only open() of a directory succeeds on POSIX
  // systems, while opening one for writing fails.
  for (Access access : {Access::ReadOnly, Access::ReadWrite}) {
    EXPECT_EQ(CodeOfFailure([&] { RecordFile::Open(dir_ / "SUB", 128, access); }),
              ErrorCode::PathFileAccessError);
  }
}

}  // namespace
}  // namespace brix::fileio
