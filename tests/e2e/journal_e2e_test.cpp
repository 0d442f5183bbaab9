// Saves through the real binary with system calls failed by the fault library: a save killed
// inside its record write is undone at the next start and said in a box before the window
// opens; a cut-short write with the disk then full, a failing flush and a journal that cannot
// be written are each told as what they are. Every byte of the board's files is checked.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/session_support.hpp"
#include "e2e/vterm_session.hpp"
#include "journal/journal.hpp"
#include "test_support/fixture_board.hpp"
#include "test_support/temp_dir.hpp"

namespace brix::e2e {
namespace {

namespace fixture = testing::fixture;

// The Uploads base's record: its Path is what the save changes, in the record's first 40 bytes.
constexpr int kRecord = fixture::kUploads;
const std::string kListWritten = fixture::kUploadsList + "\r\n";  // as Save writes the box

struct Board {
  Board() {
    fixture::Write(dir);
    bases = dir.Read("database.cfg");
  }
  std::string Record() const { return dir.Read("database.cfg").substr((kRecord - 1) * 131, 131); }
  // How the journal's last entry ended; nothing when it has none.
  std::optional<journal::EntryState> LastState() const {
    const auto entries = journal::ReadEntries(dir.Read(".brixdbm/journal"));
    if (entries.empty()) return std::nullopt;
    return entries.back().state;
  }
  test::TempDir dir;
  std::string bases;
};

// The program on `board`, with the fault library failing `rules` on the files under `file`.
SessionOptions WithFaults(const Board& board, const std::string& file, const std::string& rules) {
  SessionOptions o = BrixdbmIn(board.dir.Path().string());
  if (!rules.empty()) {
    o.environment.push_back(std::string("LD_PRELOAD=") + BRIX_FAULT_LIBRARY);
    o.environment.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
    o.environment.push_back("FAULT_PATH=" +
                            (std::filesystem::canonical(board.dir.Path()) / file).string());
    o.environment.push_back("FAULT_RULES=" + rules);
  }
  return o;
}

// Uploads shown, its Path changed, and Save pressed.
void ChangePathAndSave(VtermSession& s) {
  ASSERT_TRUE(s.WaitForText("General Chat")) << s.ScreenText();
  s.Press(TermKey::Down);
  ASSERT_TRUE(s.WaitForText("F - File Areas"));
  s.SendKeys("{Tab}{Enter}");
  ASSERT_TRUE(s.WaitForText("C:\\UP")) << s.ScreenText();
  s.SendKeys("{Tab}{Tab}{Tab}{Tab}D:\\NEW");
  ASSERT_TRUE(s.WaitForText("D:\\NEW")) << s.ScreenText();
  s.Alt('v');
}

TEST(JournalE2e, ASaveKilledInsideItsRecordWriteIsUndoneAtTheNextStartWithABox) {
  Board board;
  {
    // 20 of the record's 131 bytes reach the file, Path's first among them; then the process
    // dies inside the call.
    VtermSession s(WithFaults(board, "database.cfg", "pwrite:1:short=20/kill"));
    ChangePathAndSave(s);
    s.WaitExit();
    EXPECT_EQ(s.EndSignal(), SIGKILL);
  }
  const std::string torn = board.Record();
  const std::string old = board.bases.substr((kRecord - 1) * 131, 131);
  EXPECT_NE(torn.substr(0, 20), old.substr(0, 20));
  EXPECT_EQ(torn.substr(20), old.substr(20));
  EXPECT_EQ(board.dir.Read("NETS/UPLOADS.NET"), kListWritten);
  EXPECT_EQ(board.LastState(), journal::EntryState::Open);

  VtermSession s(WithFaults(board, "", ""));
  ASSERT_TRUE(s.WaitForText("An interrupted save of Uploads (record 2) from")) << s.ScreenText();
  EXPECT_TRUE(s.WaitForText("was undone")) << s.ScreenText();
  // Undone before the box, and before the window opens.
  EXPECT_EQ(s.ScreenText().find("Brix Database Manager"), std::string::npos) << s.ScreenText();
  EXPECT_EQ(board.dir.Read("database.cfg"), board.bases);
  EXPECT_EQ(board.dir.Read("NETS/UPLOADS.NET"), fixture::kUploadsList);
  EXPECT_EQ(board.LastState(), journal::EntryState::RolledBack);
  s.Press(TermKey::Enter);
  ASSERT_TRUE(s.WaitForText("General Chat")) << s.ScreenText();
  s.Alt('q');
  EXPECT_EQ(s.WaitExit(), 0);
  EXPECT_EQ(board.dir.Read("database.cfg"), board.bases);
  EXPECT_EQ(board.dir.Entries("NETS"), (std::vector<std::string>{"GENERAL.NET", "UPLOADS.NET"}));
}

// Each failure said in the window as what it is, the edits kept where nothing was written.
TEST(JournalE2e, AFailedOrUnconfirmedSaveIsToldAsWhatItIs) {
  struct Case {
    const char* what;
    const char* file;
    const char* rules;
    std::vector<std::string> box;  // texts of the box
    bool written;                  // the new bytes stand
    std::optional<journal::EntryState> state;
  };
  const Case cases[] = {
      {"a cut-short record write, the disk then full",
       "database.cfg",
       "pwrite:1:short=20,pwrite:2:ENOSPC",
       {"Not saved", "Error 61", "Nothing was saved: the base and its network list are as"},
       false,
       journal::EntryState::RolledBack},
      {"a failing fdatasync after the write",
       "database.cfg",
       "fdatasync:1:EIO",
       {"Not confirmed",
        "The base was written, but not confirmed on disk:", "database.cfg: Input/output error"},
       true,
       journal::EntryState::DoneNotConfirmed},
      {"a journal that cannot be written",
       ".brixdbm/journal",
       "write:1:ENOSPC",
       {"Not saved", "Error 61", ".brixdbm/journal", "Nothing was saved"},
       false,
       std::nullopt},
      // The entry stands, unflushed: marked rolled back at once, never undone at the next
      // start as an interrupted save, nor taken over by the next save's marks.
      {"a journal whose flush fails",
       ".brixdbm/journal",
       "fdatasync:1:EIO",
       {"Not saved", "Error 75", ".brixdbm/journal", "Nothing was saved"},
       false,
       journal::EntryState::RolledBack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board board;
    if (std::string(c.file) == ".brixdbm/journal") {
      std::filesystem::create_directory(board.dir.Path() / ".brixdbm");
      board.dir.Write(".brixdbm/journal", "");
    }
    VtermSession s(WithFaults(board, c.file, c.rules));
    ChangePathAndSave(s);
    for (const std::string& text : c.box) EXPECT_TRUE(s.WaitForText(text)) << s.ScreenText();
    if (c.written) {
      EXPECT_NE(board.dir.Read("database.cfg"), board.bases);
      EXPECT_EQ(board.Record().substr(8, 6), "D:\\NEW");
      EXPECT_EQ(board.dir.Read("NETS/UPLOADS.NET"), kListWritten);
    } else {
      EXPECT_EQ(board.dir.Read("database.cfg"), board.bases);
      EXPECT_EQ(board.dir.Read("NETS/UPLOADS.NET"), fixture::kUploadsList);
    }
    EXPECT_EQ(board.LastState(), c.state);
    s.Press(TermKey::Enter);
    EXPECT_TRUE(s.WaitForText("D:\\NEW")) << s.ScreenText();  // the edit is still there
    s.Alt('q');
    if (!c.written) {
      ASSERT_TRUE(s.WaitForText("Unsaved changes")) << s.ScreenText();
      s.SendKeys("y");
    }
    EXPECT_EQ(s.WaitExit(), 0);
    EXPECT_EQ(board.dir.Entries("NETS"), (std::vector<std::string>{"GENERAL.NET", "UPLOADS.NET"}));
  }
}

}  // namespace
}  // namespace brix::e2e
