// The journal's way back through the real binary beside the real editor: a Save in the window
// and an apply listed by --history with who made them, an undo refused while an editor has the
// board, then the Save undone while the apply's change to the same record stands.

#include <gtest/gtest.h>

#include <string>

#include "e2e/session_support.hpp"
#include "e2e/vterm_session.hpp"
#include "fileio/process_identity.hpp"
#include "records/message_base_record.hpp"
#include "test_support/fixture_board.hpp"
#include "test_support/temp_dir.hpp"

namespace brix::e2e {
namespace {

namespace fixture = testing::fixture;

constexpr int kRecord = fixture::kUploads;

std::string RecordOf(const std::string& bases) { return bases.substr((kRecord - 1) * 131, 131); }

// The program's output once it has ended, its lines as the terminal got them.
std::string RunToEnd(const std::string& dir, std::vector<std::string> args, int& status) {
  VtermSession run(BrixdbmIn(dir, std::move(args)));
  status = run.WaitExit().value_or(-1);
  return run.Output();
}

TEST(HistoryE2e, ASaveAndAnApplyAreListedAndTheSaveIsUndoneKeepingTheApply) {
  test::TempDir board;
  fixture::Write(board);
  const std::string dir = board.Path().string();
  const std::string original = board.Read("database.cfg");
  {
    VtermSession editor(BrixdbmIn(dir));
    ASSERT_TRUE(editor.WaitForText("General Chat")) << editor.ScreenText();
    editor.Press(TermKey::Down);
    ASSERT_TRUE(editor.WaitForText("F - File Areas"));
    editor.SendKeys("{Tab}{Enter}");
    ASSERT_TRUE(editor.WaitForText("C:\\UP")) << editor.ScreenText();
    editor.SendKeys("{Tab}{Tab}{Tab}{Tab}D:\\NEW");
    ASSERT_TRUE(editor.WaitForText("D:\\NEW")) << editor.ScreenText();
    editor.Alt('v');
    ASSERT_TRUE(editor.WaitForText("Database updated.")) << editor.ScreenText();
    editor.Press(TermKey::Enter);
    editor.Alt('q');
    ASSERT_EQ(editor.WaitExit(), 0);
  }
  board.Write("changes.json", R"({"bases": [{"record": 2, "writeSL": 55}]})");
  int status = -1;
  RunToEnd(dir, {"--apply", "changes.json"}, status);
  ASSERT_EQ(status, 0);

  const std::string who = fileio::ThisProcess().user + "@" + fileio::ThisProcess().host;
  const std::string history = RunToEnd(dir, {"--history"}, status);
  EXPECT_EQ(status, 0);
  // "1 2026-12-24T09:14:03Z sysop@node2 window record 2 ...": the time between number and user.
  const std::size_t save = history.find(" " + who +
                                        " window record 2 (Uploads): networks rewritten; "
                                        "path \"C:\\\\UP\" -> \"D:\\\\NEW\"\r\n");
  ASSERT_NE(save, std::string::npos) << history;
  EXPECT_EQ(history.rfind("1 20", save), 0u) << history;
  EXPECT_NE(history.find("\r\n2 20"), std::string::npos) << history;
  EXPECT_NE(history.find(" " + who + " apply record 2 (Uploads): writeSL 30 -> 55\r\n"),
            std::string::npos)
      << history;

  const std::string applied = board.Read("database.cfg");
  {
    VtermSession editor(BrixdbmIn(dir));
    ASSERT_TRUE(editor.WaitForText("General Chat")) << editor.ScreenText();
    const std::string refused = RunToEnd(dir, {"--undo", "1"}, status);
    EXPECT_EQ(status, 3);
    EXPECT_NE(refused.find("is already open in brixdbm process " + std::to_string(editor.Pid())),
              std::string::npos)
        << refused;
    EXPECT_EQ(board.Read("database.cfg"), applied);
    editor.Alt('q');
    ASSERT_EQ(editor.WaitExit(), 0);
  }

  const std::string undo = RunToEnd(dir, {"--undo", "1"}, status);
  EXPECT_EQ(status, 0) << undo;
  EXPECT_NE(undo.find("record 2 (Uploads): networks rewritten\r\n"
                      "record 2 (Uploads): path \"D:\\\\NEW\" -> \"C:\\\\UP\"\r\n"
                      "1 base changed, 1 network list written\r\n"),
            std::string::npos)
      << undo;
  // The Path back, the apply's Write SL kept, the list's own bytes back (no break at its end,
  // which Save had added), every other record as it was.
  records::MessageBaseRecord expected;
  const std::string before = RecordOf(original);
  std::copy(before.begin(), before.end(), expected.Raw().begin());
  expected.SetNumber(records::BaseField::WriteSL, 55);
  const std::string bases = board.Read("database.cfg");
  EXPECT_EQ(RecordOf(bases), std::string(expected.Raw().begin(), expected.Raw().end()));
  EXPECT_EQ(bases.substr(0, 131), original.substr(0, 131));
  EXPECT_EQ(bases.substr(kRecord * 131), original.substr(kRecord * 131));
  EXPECT_EQ(board.Read("NETS/UPLOADS.NET"), fixture::kUploadsList);
}

}  // namespace
}  // namespace brix::e2e
