/*
 * Checks reading a whole record file in blocks, and the limits on how many records a file may
 * hold. The block reader is compared with one-at-a-time reads of the same file, at sizes around
 * the block edge. The limits are tried on sparse files stretched with truncate, so huge record
 * counts need no real data. Each case works in its own temporary board.
 */
#include "records/record_reading.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fileio/error_code.hpp"
#include "fileio/record_file.hpp"
#include "fileio/text_line_file.hpp"
#include "records/group_record.hpp"
#include "records/index_entry.hpp"
#include "records/message_base_record.hpp"
#include "test_support/temp_board.hpp"

namespace brix::records {
namespace {

using brix::testing::TempBoard;

std::string PatternBytes(std::size_t size) {
  std::string bytes(size, '\0');
  // The values run from 1 to 253 and repeat only after 253 bytes, because 7 and 253 share no
  // factor. No byte is zero, so data that was never filled in stands out.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 253 + 1);
  return bytes;
}

TEST(RecordReadingTest, EveryRecordInBlocksIsWhatOneReadPerRecordGives) {
  // Around the block of 512 records, with and without a trailing partial record.
  for (const std::size_t records : {0, 1, 511, 512, 513, 1025}) {
    // The 60 trailing bytes are less than a record, so they must neither add a record nor cause an
    // error.
    for (const std::size_t partial : {0, 60}) {
      TempBoard board;
      board.Write("database.cfg", PatternBytes(records * MessageBaseRecord::kSize + partial));
      const auto file = fileio::RecordFile::Open("database.cfg", MessageBaseRecord::kSize,
                                                 fileio::Access::ReadOnly);
      const std::vector<MessageBaseRecord> read = ReadEveryRecord<MessageBaseRecord>(file);
      ASSERT_EQ(read.size(), records) << records << " records and " << partial;
      for (std::size_t n = 1; n <= records; ++n) {
        MessageBaseRecord one;
        // Record numbers start at 1 while the vector starts at 0, hence n here and n - 1 below.
        file.Read(static_cast<std::int32_t>(n), one.Raw());
        ASSERT_EQ(read[n - 1].Raw(), one.Raw()) << "record " << n << " of " << records;
      }
    }
  }
}

// Whether a file of `records` whole records (and no data: it is sparse) is refused.
template <typename Record>
bool Refused(std::uint64_t records, const char* name) {
  TempBoard board;
  board.Write(name, "");
  // The bare name is resolved against the working directory, so the board's directory must be the
  // current one for this to reach the file just written.
  EXPECT_EQ(::truncate(name, static_cast<off_t>(records * Record::kSize)), 0);
  const auto file = fileio::RecordFile::Open(name, Record::kSize, fileio::Access::ReadOnly);
  try {
    EXPECT_EQ(CountRecords<Record>(file), records);
    return false;
  } catch (const fileio::FileError& error) {
    EXPECT_EQ(error.Code(), fileio::ErrorCode::OutOfMemory);
    EXPECT_EQ(error.FileName(), name);
    return true;
  }
}

// Both bounds are inclusive: the file at the limit is counted, and one record more is refused with
// OutOfMemory under that file's name.
TEST(RecordReadingTest, EachRecordFileHasItsBound) {
  EXPECT_FALSE(Refused<MessageBaseRecord>(1'000'000, "database.cfg"));
  EXPECT_TRUE(Refused<MessageBaseRecord>(1'000'001, "database.cfg"));
  EXPECT_FALSE(Refused<GroupRecord>(65'536, "DBGROUP.CFG"));
  EXPECT_TRUE(Refused<GroupRecord>(65'537, "DBGROUP.CFG"));
}

TEST(RecordReadingTest, TheIndexRefusesTooManyBasesEvenWithoutAGroup) {
  TempBoard board;
  board.Write("database.cfg", "");
  // The ll suffix makes the product 64-bit; 10,737,418,240 would overflow a 32-bit int.
  ASSERT_EQ(::truncate("database.cfg", 10ll * 1024 * 1024 * 1024), 0);
  auto bases =
      fileio::RecordFile::Open("database.cfg", MessageBaseRecord::kSize, fileio::Access::ReadOnly);
  auto out = fileio::TextLineFile::OpenOutput("nettemp.dat");
  try {
    WriteIndex(out, std::vector<GroupRecord>{}, bases);
    ADD_FAILURE() << "not refused";
  } catch (const fileio::FileError& error) {
    EXPECT_EQ(error.Code(), fileio::ErrorCode::OutOfMemory);
    EXPECT_EQ(error.FileName(), "database.cfg");
  }
  // Closed before the check, so any output still held by the writer would show up in the file.
  out.Close();
  EXPECT_EQ(board.Read("nettemp.dat"), "");
}

}  // namespace
}  // namespace brix::records
