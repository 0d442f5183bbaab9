// The read-only view, the real program in a real terminal: beside a running editor of the same
// board, on a board its user may not write, and ended by a signal. It writes nothing of the
// board, and its private index goes with it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "batch/batch_support.hpp"
#include "e2e/session_support.hpp"
#include "e2e/vterm_session.hpp"
#include "test_support/fixture_board.hpp"
#include "test_support/temp_dir.hpp"
#include "test_support/tree_snapshot.hpp"

namespace brix::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRefusal = "Read-only view: nothing can be changed";

using test::TreeSnapshot;

// The view on `board` with its index in `tmp`.
SessionOptions View(const test::TempDir& board, const test::TempDir& tmp,
                    std::vector<std::string> prefix = {}) {
  SessionOptions o = BrixdbmIn(board.Path().string(), {"--read-only"}, std::move(prefix));
  o.environment.push_back("TMPDIR=" + tmp.Path().string());
  return o;
}

// The status line (the screen's last row) says `text`, or stops saying it.
bool StatusSays(VtermSession& s, const std::string& text, bool says = true) {
  return s.WaitFor([&] { return (s.Row(s.Rows() - 1).find(text) != std::string::npos) == says; });
}

TEST(ReadOnlyViewE2e, BesideAnEditorItSeesTheEditorsSaveAndChangesNothing) {
  test::TempDir board;
  testing::fixture::Write(board);
  const test::TempDir tmp;
  VtermSession editor(BrixdbmIn(board.Path().string()));
  ASSERT_TRUE(editor.WaitForText("General Chat")) << editor.ScreenText();
  const auto index = TreeSnapshot(board.Path()).at("nettemp.dat");

  VtermSession view(View(board, tmp));
  ASSERT_TRUE(view.WaitForText("Brix Database Manager (read-only)")) << view.ScreenText();
  ASSERT_TRUE(view.WaitForText("General Chat")) << view.ScreenText();
  ASSERT_EQ(tmp.Entries().size(), 1u);
  EXPECT_TRUE(tmp.Entries()[0].starts_with("brixdbm-view-")) << tmp.Entries()[0];

  // Both windows show the same base at once.
  for (VtermSession* s : {&editor, &view}) {
    s->SendKeys("{Down}");
    ASSERT_TRUE(s->WaitForText("F - File Areas")) << s->ScreenText();
    s->SendKeys("{Tab}{Enter}");
    ASSERT_TRUE(s->WaitForText("OLD2")) << s->ScreenText();
  }

  // Typing into a field and Save are refused in the view.
  const std::string toNetworks = "{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}";
  view.SendKeys(toNetworks + "x");
  ASSERT_TRUE(StatusSays(view, kRefusal)) << view.ScreenText();
  view.SendKeys("{Left}");
  ASSERT_TRUE(StatusSays(view, kRefusal, false)) << view.ScreenText();
  view.Alt('v');
  ASSERT_TRUE(StatusSays(view, kRefusal)) << view.ScreenText();
  EXPECT_EQ(view.ScreenText().find("Database updated."), std::string::npos);

  // The editor saves a new network list; the view reads it with F5.
  editor.SendKeys(toNetworks + "CHANGED LIST");
  ASSERT_TRUE(editor.WaitForText("CHANGED LIST")) << editor.ScreenText();
  editor.Alt('v');
  ASSERT_TRUE(editor.WaitForText("Database updated.")) << editor.ScreenText();
  editor.Press(TermKey::Enter);
  EXPECT_EQ(view.ScreenText().find("CHANGED LIST"), std::string::npos);
  view.SendKeys("{F5}");
  ASSERT_TRUE(view.WaitForText("CHANGED LIST")) << view.ScreenText();
  EXPECT_TRUE(StatusSays(view, "Reloaded from disk")) << view.ScreenText();

  const auto saved = TreeSnapshot(board.Path());
  view.Alt('q');  // never asks
  EXPECT_EQ(view.WaitExit(), 0);
  EXPECT_EQ(tmp.Entries(), std::vector<std::string>{});
  EXPECT_EQ(TreeSnapshot(board.Path()), saved);
  EXPECT_EQ(saved.at("nettemp.dat"), index) << "the editor's index was touched";

  // The editor ends as ever, with its own index.
  editor.Alt('q');
  EXPECT_EQ(editor.WaitExit(), 0);
  EXPECT_FALSE(board.Exists("nettemp.dat"));
}

// Sent to end it, or a crash: the index goes either way, since nothing else would remove it.
TEST(ReadOnlyViewE2e, ASignalThatEndsItRemovesItsIndexAndNothingElse) {
  test::TempDir board;
  testing::fixture::Write(board);
  const test::TempDir tmp;
  const auto before = TreeSnapshot(board.Path());
  for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(strsignal(signal));
    // No core file from the deliberate crashes.
    VtermSession view(View(board, tmp, {"/bin/sh", "-c", "ulimit -c 0; exec \"$0\" \"$@\""}));
    ASSERT_TRUE(view.WaitForText("General Chat")) << view.ScreenText();
    ASSERT_EQ(tmp.Entries().size(), 1u);
    view.Signal(signal);
    EXPECT_EQ(view.WaitExit(), 128 + signal);
    // A crash still dies of its signal; the others end the program as Quit does.
    const bool crash = signal == SIGSEGV || signal == SIGABRT;
    EXPECT_EQ(view.EndSignal(), crash ? std::optional<int>(signal) : std::nullopt);
    ExpectTerminalRestored(view);
    EXPECT_EQ(tmp.Entries(), std::vector<std::string>{});
    EXPECT_EQ(TreeSnapshot(board.Path()), before);
  }
}

// Refused as the editor refuses it, with the same line and status, and nothing made.
TEST(ReadOnlyViewE2e, ADirectoryThatHoldsNoBoardIsRefused) {
  const test::TempDir empty;
  const test::TempDir tmp;
  VtermSession editor(BrixdbmIn(empty.Path().string()));
  VtermSession view(View(empty, tmp));
  EXPECT_EQ(view.WaitExit(), 3);
  EXPECT_EQ(editor.WaitExit(), 3);
  EXPECT_EQ(view.Output(), editor.Output());
  EXPECT_EQ(empty.Entries(), std::vector<std::string>{});
  EXPECT_EQ(tmp.Entries(), std::vector<std::string>{});
}

// A board that lacks one of its files is looked at as it stands: the view makes none of them,
// where the editor's opening would make each one empty. Without a definition file there is
// nothing to look at, and the view says which is missing.
TEST(ReadOnlyViewE2e, AMissingBoardFileIsNotMade) {
  const struct {
    const char* file;
    const char* shown;
    int exit;
  } cases[] = {
      {"database.cfg", "Error 53: file not found (database.cfg)", 1},
      {"DBGROUP.CFG", "Error 53: file not found (DBGROUP.CFG)", 1},
      {"syspaths.cfg", "General Chat", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    test::TempDir board;
    testing::fixture::Write(board);
    fs::remove(board.Path() / c.file);
    const test::TempDir tmp;
    const auto before = TreeSnapshot(board.Path());
    VtermSession view(View(board, tmp));
    ASSERT_TRUE(view.WaitForText(c.shown)) << view.ScreenText();
    if (c.exit == 0) {
      view.Alt('q');
    } else {
      view.SendKeys("{Enter}");  // the error box's OK
    }
    EXPECT_EQ(view.WaitExit(), c.exit);
    EXPECT_EQ(TreeSnapshot(board.Path()), before);
    EXPECT_EQ(tmp.Entries(), std::vector<std::string>{});
  }
}

// The account 65534 may read the board but write nothing in it: the editor cannot take the
// lock there, the view opens it all the same.
TEST(ReadOnlyViewE2e, ABoardItsUserMayNotWriteIsViewed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as another account";
  test::TempDir board;  // root's, 0755, its files 0644
  testing::fixture::Write(board);
  test::TempDir tmp;
  ASSERT_EQ(::chown(tmp.Path().c_str(), 65534, 65534), 0);
  const auto before = TreeSnapshot(board.Path());
  const testing::BinaryForEveryAccount brix;
  const std::vector<std::string> asNobody = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                             "--clear-groups"};

  SessionOptions editorOptions = View(board, tmp, asNobody);
  editorOptions.argv = asNobody;
  editorOptions.argv.push_back(brix.Path());
  VtermSession editor(editorOptions);
  EXPECT_EQ(editor.WaitExit(), 1) << editor.Output();

  SessionOptions viewOptions = editorOptions;
  viewOptions.argv.push_back("-R");
  VtermSession view(viewOptions);
  ASSERT_TRUE(view.WaitForText("Brix Database Manager (read-only)")) << view.ScreenText();
  view.SendKeys("{Down}");
  ASSERT_TRUE(view.WaitForText("F - File Areas")) << view.ScreenText();
  view.SendKeys("{Tab}{Enter}");
  ASSERT_TRUE(view.WaitForText("OLD2")) << view.ScreenText();
  ASSERT_EQ(tmp.Entries().size(), 1u);
  view.Alt('q');
  EXPECT_EQ(view.WaitExit(), 0);
  EXPECT_EQ(tmp.Entries(), std::vector<std::string>{});
  EXPECT_EQ(TreeSnapshot(board.Path()), before);
}

}  // namespace
}  // namespace brix::e2e
