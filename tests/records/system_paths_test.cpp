/*
 * Checks how the fixed block of nine 40-byte paths is loaded from syspaths.cfg and handed out
 * field by field. Most tests write a file into a temporary board, load it through ReadSysPaths()
 * and compare the raw bytes or single fields. Files shorter than the block leave zero bytes,
 * longer ones are cut, and reading never alters an existing file's contents in the lengths tried.
 */
#include "records/system_paths.hpp"

#include <gtest/gtest.h>

#include <string>

#include "fileio/record_file.hpp"
#include "test_support/temp_board.hpp"

namespace brix::records {
namespace {

using brix::testing::TempBoard;

// Byte i of the file is 'a' + i % 26, so every position is recognisable.
std::string FileOf(std::size_t length) {
  std::string bytes;
  for (std::size_t i = 0; i < length; ++i) bytes.push_back(static_cast<char>('a' + i % 26));
  return bytes;
}

// Opens the file with the whole block as one record. The result stays usable after the file object
// is gone, since only the paths are returned.
SystemPaths ReadSysPaths() {
  auto file =
      fileio::RecordFile::Open("syspaths.cfg", SystemPaths::kSize, fileio::Access::ReadOnly);
  SystemPaths paths;
  paths.ReadFrom(file);
  return paths;
}

TEST(SystemPathsTest, AllZeroBytesBeforeReading) {
  const SystemPaths paths;
  for (std::uint8_t byte : paths.Raw()) ASSERT_EQ(byte, 0);
  EXPECT_EQ(paths.NetworkListDir(), std::string(40, '\0'));
}

struct LengthCase {
  std::size_t fileLength;
  std::size_t bytesTaken;
};

TEST(SystemPathsTest, TakesTheFirst360BytesAndLeavesTheRestZero) {
  // Empty, short, exact and double length. In the 720-byte file the second block starts with w,
  // not a, so taking the wrong block would show.
  const LengthCase cases[] = {{0, 0}, {300, 300}, {360, 360}, {720, 360}};
  for (const LengthCase& c : cases) {
    TempBoard board;
    const std::string contents = FileOf(c.fileLength);
    board.Write("syspaths.cfg", contents);
    const SystemPaths paths = ReadSysPaths();
    for (std::size_t i = 0; i < SystemPaths::kSize; ++i) {
      const auto expected = i < c.bytesTaken ? static_cast<std::uint8_t>(contents[i]) : 0;
      ASSERT_EQ(paths.Raw()[i], expected) << "file of " << c.fileLength << ", byte " << i;
    }
    EXPECT_EQ(board.Read("syspaths.cfg"), contents) << "file of " << c.fileLength;
  }
}

TEST(SystemPathsTest, ShortFileZeroesTheTailOfNetworkListDir) {
  TempBoard board;
  board.Write("syspaths.cfg", FileOf(300));
  const std::string dir = ReadSysPaths().NetworkListDir();
  // NetworkListDir is field 8 and starts at byte 280, so a 300-byte file supplies its first 20
  // bytes and the other 20 stay zero, not blank.
  EXPECT_EQ(dir.substr(0, 20), FileOf(300).substr(280, 20));
  EXPECT_EQ(dir.substr(20), std::string(20, '\0'));
}

// Opening creates the missing file even though ReadOnly is asked for, so the load sees an empty
// file and raises no error.
TEST(SystemPathsTest, MissingFileIsCreatedEmptyAndLeavesZeroBytes) {
  TempBoard board;
  const SystemPaths paths = ReadSysPaths();
  EXPECT_EQ(paths.NetworkListDir(), std::string(40, '\0'));
  ASSERT_TRUE(board.Exists("syspaths.cfg"));
  EXPECT_EQ(board.Read("syspaths.cfg"), "");
}

TEST(SystemPathsTest, FieldsAreFortyBytesInOrder) {
  TempBoard board;
  std::string contents;
  for (char c = '1'; c <= '9'; ++c) {
    // Each field is its own digit followed by 39 blanks, so a field taken from the wrong slot is
    // easy to tell.
    std::string field(1, c);
    field.resize(40, ' ');
    contents += field;
  }
  board.Write("syspaths.cfg", contents);
  const SystemPaths paths = ReadSysPaths();
  for (std::size_t n = 1; n <= 9; ++n) {
    EXPECT_EQ(paths.PathField(n), contents.substr((n - 1) * 40, 40)) << "field " << n;
  }
  EXPECT_EQ(paths.NetworkListDir(), paths.PathField(8));
  // Fields are numbered from 1 to 9; both neighbours of that range must throw.
  EXPECT_THROW((void)paths.PathField(0), std::out_of_range);
  EXPECT_THROW((void)paths.PathField(10), std::out_of_range);
}

TEST(SystemPathsTest, NetworkListDirKeepsItsTrailingBlanks) {
  TempBoard board;
  // The 280 blanks fill fields 1 to 7. The path has 11 characters, so 29 blanks complete field 8,
  // and the getter must return all 40 without trimming.
  std::string contents(280, ' ');
  contents += "C:\\BBS\\NETS" + std::string(29, ' ');
  contents += std::string(40, ' ');
  board.Write("syspaths.cfg", contents);
  EXPECT_EQ(ReadSysPaths().NetworkListDir(), "C:\\BBS\\NETS" + std::string(29, ' '));
}

}  // namespace
}  // namespace brix::records
