// Start-up on a board large enough that the index is written on a thread of its own while
// database.cfg is read: a write or a read that fails part way is told and ends the program
// just as when one thread did both, and where both fail, the one that the single thread meets
// first is the one told.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/session_support.hpp"
#include "e2e/vterm_session.hpp"
#include "test_support/board_records.hpp"
#include "test_support/fixture_board.hpp"
#include "test_support/temp_dir.hpp"

namespace brix::e2e {
namespace {

// 5000 bases of group A: an index of about 270 KB (four whole pieces and a part), and
// database.cfg read in eleven blocks, a piece going out about every other block.
void WriteLargeBoard(const test::TempDir& board) {
  testing::fixture::Write(board);
  std::vector<records::MessageBaseRecord> bases;
  for (int j = 0; j < 5000; ++j) {
    bases.push_back(
        testing::FullBase({{records::BaseField::Group, 'A'},
                           {records::BaseField::LongName, "Base " + std::to_string(j)}}));
  }
  board.Write("database.cfg", testing::RecordBytes(bases));
}

TEST(StartupIndexE2e, AWriteOrReadFailingPartWayIsToldAsWhenOneThreadDidBoth) {
  struct Case {
    const char* what;
    const char* limit;  // ulimit -f, KiB; empty for none
    const char* file;   // the fault library's file; empty for none
    const char* rules;
    const char* told;
  };
  const Case cases[] = {
      {"the disk full at the index's third piece", "", "nettemp.dat", "write:3:ENOSPC",
       "Error 61: disk full (nettemp.dat)"},
      {"a file-size limit inside the second piece", "100", "", "",
       "Error 61: disk full (nettemp.dat)"},
      {"database.cfg unreadable at its third block", "", "database.cfg", "pread:3:EIO",
       "Error 75: path/file access error (database.cfg)"},
      // The limit is met at the second piece, before the tenth block is read: its failure
      // comes first.
      {"the limit, then database.cfg unreadable", "100", "database.cfg", "pread:10:EIO",
       "Error 61: disk full (nettemp.dat)"},
      {"database.cfg unreadable before the limit is reached", "100", "database.cfg", "pread:3:EIO",
       "Error 75: path/file access error (database.cfg)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir board;
    WriteLargeBoard(board);
    std::vector<std::string> prefix;
    if (*c.limit != '\0') {
      prefix = {"/bin/bash", "-c", std::string("ulimit -f ") + c.limit + " && exec \"$0\""};
    }
    SessionOptions o = BrixdbmIn(board.Path().string(), {}, prefix);
    if (*c.file != '\0') {
      o.environment.push_back(std::string("LD_PRELOAD=") + BRIX_FAULT_LIBRARY);
      o.environment.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
      o.environment.push_back("FAULT_PATH=" +
                              (std::filesystem::canonical(board.Path()) / c.file).string());
      o.environment.push_back(std::string("FAULT_RULES=") + c.rules);
    }
    VtermSession s(o);
    EXPECT_TRUE(s.WaitForText(c.told)) << s.ScreenText();
    EXPECT_TRUE(s.WaitForText("The program ends.")) << s.ScreenText();
    s.Press(TermKey::Enter);
    EXPECT_EQ(s.WaitExit(), 1);
    ExpectTerminalRestored(s);
  }
}

}  // namespace
}  // namespace brix::e2e
