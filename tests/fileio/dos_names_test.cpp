/*
 * Runs board file names through the shared name resolver and checks which host path each one
 * reaches. The fixture builds a small tree with fixed letter case, and the tests ask for its
 * entries in other cases, with DOS separators, through drive letters and relative to the current
 * directory. Some tests call the resolver directly; others open files through the record and text
 * file types, which shows that those use it too. Drive mappings are state shared by the tests, so
 * they are dropped after each one.
 */
#include "fileio/dos_names.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "fileio/error_code.hpp"
#include "fileio/record_file.hpp"
#include "fileio/text_line_file.hpp"
#include "test_support/temp_dir.hpp"

namespace brix::fileio {
namespace {

using namespace std::string_literals;

class DosNamesTest : public ::testing::Test {
 protected:
  // An empty mapping table is assumed here; TearDown keeps that true for the next test.
  void SetUp() override {
    dir_.MakeDir("BBS/NETS");
    dir_.Write("DATABASE.CFG", "");
    dir_.Write("BBS/NETS/GENERAL.NET", "general\r\n");
    dir_.Write("BBS/Mixed.Net", "");
  }
  // The mappings belong to the object behind BoardNames(), not to the fixture. Without this, a
  // drive mapped in one test would still point at its directory in the next.
  void TearDown() override { BoardNames().UnmapAll(); }

  std::string Host(std::string_view relative) const { return dir_ / relative; }
  // The scratch directory written the DOS way.
  std::string Dos(std::string_view tail) const {
    // Only the joining separator is a backslash here. The directory's own path keeps its forward
    // slashes, so these names also check that both kinds may be mixed in one name.
    return dir_.Path().string() + "\\" + std::string(tail);
  }

  test::TempDir dir_;
};

TEST_F(DosNamesTest, MatchesEachComponentExactlyOrIgnoringCase) {
  struct Case {
    std::string name;
    std::string resolved;
  };
  // Separators are tidied but dots are not folded: a doubled backslash becomes one slash and a
  // trailing one is dropped, while "." and ".." stay in the result as written.
  const std::vector<Case> cases = {
      {Host("DATABASE.CFG"), Host("DATABASE.CFG")},
      {Host("database.cfg"), Host("DATABASE.CFG")},
      {Host("DataBase.Cfg"), Host("DATABASE.CFG")},
      {Dos("bbs\\nets\\general.net"), Host("BBS/NETS/GENERAL.NET")},
      {Dos("BBS/nets\\General.NET"), Host("BBS/NETS/GENERAL.NET")},
      {Dos("bbs\\\\nets\\general.net"), Host("BBS/NETS/GENERAL.NET")},
      {Dos("bbs\\mixed.net"), Host("BBS/Mixed.Net")},
      {Dos("bbs\\nets\\"), Host("BBS/NETS")},
      {Dos("bbs\\.\\nets\\..\\nets\\GENERAL.NET"), Host("BBS/./NETS/../NETS/GENERAL.NET")},
      // What does not exist stays as given, and so does everything below it.
      {Dos("bbs\\nets\\New.Net"), Host("BBS/NETS/New.Net")},
      {Dos("bbs\\NoDir\\general.net"), Host("BBS/NoDir/general.net")},
      {Dos("database.cfg.bak"), Host("database.cfg.bak")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BoardNames().Resolve(c.name), c.resolved) << "name: " << c.name;
  }
}

TEST_F(DosNamesTest, PrefersTheExactEntryAndElseTheSmallestMatch) {
  // The two names differ only in case, so the scratch directory has to be on a case-sensitive file
  // system.
  dir_.Write("Data.cfg", "");
  dir_.Write("data.CFG", "");
  EXPECT_EQ(BoardNames().Resolve(Host("Data.cfg")), Host("Data.cfg"));
  EXPECT_EQ(BoardNames().Resolve(Host("data.CFG")), Host("data.CFG"));
  EXPECT_EQ(BoardNames().Resolve(Host("DATABASE.CFG")), Host("DATABASE.CFG"));
  // No entry is spelled DATA.cfg, and both new files match when case is ignored. Upper-case D
  // (0x44) sorts before lower-case d (0x64), so Data.cfg is chosen.
  EXPECT_EQ(BoardNames().Resolve(Host("DATA.cfg")), Host("Data.cfg"));
}

TEST_F(DosNamesTest, OpeningByAnotherCaseUsesTheExistingFile) {
  {
    auto file = RecordFile::Open(Host("database.cfg"), 4, Access::ReadWrite);
    const std::uint8_t bytes[] = {'a', 'b', 'c', 'd'};
    file.Write(1, bytes);
  }
  {
    // Opening for output empties the file found, so "general" is gone and only the new line
    // remains. The inner scopes end before the checks, so both files are closed when read back.
    auto file = TextLineFile::OpenOutput(Dos("bbs\\nets\\general.net"));
    file.WriteTextLine("new");
  }
  EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"BBS", "DATABASE.CFG"}));
  EXPECT_EQ(dir_.Entries("BBS/NETS"), (std::vector<std::string>{"GENERAL.NET"}));
  EXPECT_EQ(dir_.Read("DATABASE.CFG"), "abcd");
  EXPECT_EQ(dir_.Read("BBS/NETS/GENERAL.NET"), "new\r\n");
}

TEST_F(DosNamesTest, NewFileKeepsTheNameAsGiven) {
  // The directories take their spelling on disk, while the last component, which matches nothing,
  // keeps its own.
  auto file = TextLineFile::OpenOutput(Dos("bbs\\nets\\Fido.Net"));
  file.Close();
  EXPECT_EQ(dir_.Entries("BBS/NETS"), (std::vector<std::string>{"Fido.Net", "GENERAL.NET"}));
}

TEST_F(DosNamesTest, DriveLettersResolveThroughTheMapping) {
  BoardNames().MapDrive('C', dir_.Path().string());
  // Mapped in lower case and with a trailing slash, then used as both D: and d:. The results must
  // not hold a doubled slash.
  BoardNames().MapDrive('d', Host("BBS") + "/");
  struct Case {
    std::string name;
    std::string resolved;
  };
  const std::vector<Case> cases = {
      {"C:\\BBS\\NETS\\GENERAL.NET", Host("BBS/NETS/GENERAL.NET")},
      {"c:\\bbs\\nets\\general.net", Host("BBS/NETS/GENERAL.NET")},
      {"C:/bbs/nets/general.net", Host("BBS/NETS/GENERAL.NET")},
      {"C:bbs\\nets\\general.net", Host("BBS/NETS/GENERAL.NET")},
      {"C:\\", dir_.Path().string()},
      {"D:\\NETS\\GENERAL.NET", Host("BBS/NETS/GENERAL.NET")},
      {"d:\\nets\\new.net", Host("BBS/NETS/new.net")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BoardNames().Resolve(c.name), c.resolved) << "name: " << c.name;
  }
  EXPECT_EQ(BoardNames().DriveDir('c'), dir_.Path().string());
  BoardNames().UnmapDrive('c');
  EXPECT_FALSE(BoardNames().DriveDir('C').has_value());
}

TEST_F(DosNamesTest, RejectsUnmappedDrivesAndBadNames) {
  BoardNames().MapDrive('C', dir_.Path().string());
  struct Case {
    std::string name;
    ErrorCode code;
  };
  // The s suffix keeps the zero byte in the string. Without it the fourth name would end at
  // DATABASE.CFG, which exists under the mapped drive, and the fifth would be empty.
  const std::vector<Case> cases = {
      {"E:\\BBS\\NETS\\GENERAL.NET", ErrorCode::PathNotFound},
      {"z:x", ErrorCode::PathNotFound},
      {"", ErrorCode::BadFileName},
      {"C:\\DATABASE.CFG\0.BAK"s, ErrorCode::BadFileName},
      {"\0"s, ErrorCode::BadFileName},
  };
  for (const auto& c : cases) {
    try {
      BoardNames().Resolve(c.name);
      ADD_FAILURE() << "no error for " << c.name;
    } catch (const FileError& error) {
      EXPECT_EQ(error.Code(), c.code) << "name: " << c.name;
      EXPECT_EQ(error.FileName(), c.name);
    }
  }
  // Nothing is created for a name that cannot be resolved.
  EXPECT_THROW(RecordFile::Open("E:\\DATABASE.CFG", 131, Access::ReadWrite), FileError);
  EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"BBS", "DATABASE.CFG"}));
}

TEST_F(DosNamesTest, RejectsBadDriveMappings) {
  EXPECT_THROW(BoardNames().MapDrive('1', "/tmp"), std::invalid_argument);
  EXPECT_THROW(BoardNames().MapDrive(':', "/tmp"), std::invalid_argument);
  EXPECT_THROW(BoardNames().MapDrive('C', ""), std::invalid_argument);
}

TEST_F(DosNamesTest, RelativeNamesResolveAgainstTheCurrentDirectory) {
  char saved[4096];
  ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(::chdir(dir_.Path().c_str()), 0);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"database.cfg", "DATABASE.CFG"},
      {"bbs\\nets\\general.net", "BBS/NETS/GENERAL.NET"},
      {".\\bbs\\mixed.NET", "./BBS/Mixed.Net"},
      {"nettemp.dat", "nettemp.dat"},
  };
  // The results stay relative, a leading "./" included. EXPECT rather than ASSERT lets the loop
  // finish after a mismatch, so the process-wide current directory is still put back below.
  for (const auto& [name, resolved] : cases) {
    EXPECT_EQ(BoardNames().Resolve(name), resolved) << "name: " << name;
  }
  ASSERT_EQ(::chdir(saved), 0);
}

}  // namespace
}  // namespace brix::fileio
