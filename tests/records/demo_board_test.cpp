// The committed demo board holds what its description promises: each kind of group, a base
// outside every group, and network lists present, empty and missing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fileio/error_code.hpp"
#include "fileio/fixed_text.hpp"
#include "fileio/record_file.hpp"
#include "fileio/text_line_file.hpp"
#include "records/group_record.hpp"
#include "records/index_entry.hpp"
#include "records/message_base_record.hpp"
#include "records/network_list_file.hpp"
#include "records/system_paths.hpp"
#include "test_support/index_reference.hpp"
#include "test_support/temp_board.hpp"

namespace brix::records {
namespace {

using brix::testing::TempBoard;

// Each test works on its own copy of the demo board, so building an index there cannot change the
// committed files.
class DemoBoardTest : public ::testing::Test {
 protected:
  void SetUp() override { brix::testing::CopyDemoBoard(board_.Dir()); }

  // Writes the index twice, once with WriteIndex and once with the plain reference writer, and
  // expects equal bytes before reading the entries back. A test using the entries therefore also
  // checks how they were written.
  std::vector<IndexEntry> BuildIndex() {
    auto groups =
        fileio::RecordFile::Open("DBGROUP.CFG", GroupRecord::kSize, fileio::Access::ReadWrite);
    auto bases = fileio::RecordFile::Open("database.cfg", MessageBaseRecord::kSize,
                                          fileio::Access::ReadWrite);
    auto out = fileio::TextLineFile::OpenOutput("nettemp.dat");
    WriteIndex(out, groups, bases);
    // Closing comes before the comparison, so that output still held in a buffer has reached the
    // file.
    out.Close();
    auto reference = fileio::TextLineFile::OpenOutput("reference.dat");
    brix::testing::WriteIndexGroupsTimesBases(reference, groups, bases);
    reference.Close();
    EXPECT_EQ(board_.Read("nettemp.dat"), board_.Read("reference.dat"));
    return ReadIndex();
  }

  SystemPaths Paths() {
    auto file =
        fileio::RecordFile::Open("syspaths.cfg", SystemPaths::kSize, fileio::Access::ReadOnly);
    SystemPaths paths;
    paths.ReadFrom(file);
    return paths;
  }

  TempBoard board_;
};

TEST_F(DemoBoardTest, GroupsCoverEveryKind) {
  auto file = fileio::RecordFile::Open("DBGROUP.CFG", GroupRecord::kSize, fileio::Access::ReadOnly);
  std::vector<BaseKind> kinds;
  // Record numbers start at 1, so the last one equals the record count.
  for (std::int32_t n = 1; n <= static_cast<std::int32_t>(file.RecordCount()); ++n) {
    GroupRecord group;
    file.Read(n, group.Raw());
    kinds.push_back(group.Kind());
  }
  // The order is that of the records in DBGROUP.CFG, so rearranging the demo groups breaks this as
  // well.
  EXPECT_EQ(kinds, (std::vector<BaseKind>{BaseKind::Message, BaseKind::File, BaseKind::Passthru,
                                          BaseKind::None}));
}

// The orphan is the base with group code X, which no group record carries. The index is built from
// groups and their bases, so such a base never gets an entry.
TEST_F(DemoBoardTest, EveryBaseButTheOrphanIsIndexedAndFound) {
  auto file =
      fileio::RecordFile::Open("database.cfg", MessageBaseRecord::kSize, fileio::Access::ReadOnly);
  const auto count = static_cast<std::int32_t>(file.RecordCount());
  const std::vector<IndexEntry> entries = BuildIndex();
  // Exactly one base may be missing: a second orphan, or a base listed under two groups, would
  // change the count.
  EXPECT_EQ(entries.size(), static_cast<std::size_t>(count - 1));
  for (std::int32_t n = 1; n <= count; ++n) {
    MessageBaseRecord base;
    file.Read(n, base.Raw());
    const auto found = FindBaseByName(entries, base.Text(BaseField::LongName));
    if (base.Number(BaseField::Group) == 'X') {
      EXPECT_FALSE(found.has_value()) << base.Text(BaseField::LongName);
    } else {
      ASSERT_TRUE(found.has_value()) << base.Text(BaseField::LongName);
      // Comparing the record number, not just finding the name, also fails when two indexed bases
      // share a long name.
      EXPECT_EQ(found->recordNumber, n) << base.Text(BaseField::LongName);
    }
  }
}

TEST_F(DemoBoardTest, NetworkListsArePresentEmptyAndMissing) {
  const std::string dir = Paths().NetworkListDir();
  EXPECT_EQ(fileio::Trim(dir), "NETS");
  // Lines come back joined by CR LF, with none after the last.
  EXPECT_EQ(NetworkListFile(dir, "GENERAL").Read(), "FIDONET 1:234/5\r\nWWIVNET @1234");
  // An empty list file reads as empty text, while a missing one throws FileNotFound; callers can
  // tell the two apart.
  EXPECT_EQ(NetworkListFile(dir, "SYSOP").Read(), "");
  try {
    (void)NetworkListFile(dir, "LOCAL").Read();
    // Reached only if the read returned, which would mean that the demo board had gained this
    // file.
    ADD_FAILURE() << "LOCAL has a network list";
  } catch (const fileio::FileError& error) {
    EXPECT_EQ(error.Code(), fileio::ErrorCode::FileNotFound);
  }
}

}  // namespace
}  // namespace brix::records
