// The operator's edits through the real program: a question before Quit drops them, and the
// list and the index following a save. Every file of the board is checked afterwards.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>

#include "e2e/session_support.hpp"
#include "e2e/vterm_session.hpp"
#include "records/message_base_record.hpp"
#include "test_support/board_records.hpp"
#include "test_support/fixture_board.hpp"
#include "test_support/temp_dir.hpp"

namespace brix::e2e {
namespace {

using testing::Changed;
using testing::Visible;
namespace fixture = testing::fixture;

// Every file under the board, by its path inside it, with its bytes; the program's own
// directory left out (its lock file names each run's process).
std::map<std::string, std::string> Files(const test::TempDir& board) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(board.Path())) {
    if (!entry.is_regular_file()) continue;
    const std::string name = std::filesystem::relative(entry.path(), board.Path()).string();
    if (name.rfind(".brixdbm/", 0) == 0) continue;
    files[name] = board.Read(name);
  }
  return files;
}

bool Gone(VtermSession& s, const std::string& text) {
  return s.WaitFor([&] { return s.ScreenText().find(text) == std::string::npos; });
}

class EditsE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::Write(board);
    before = Files(board);
  }
  SessionOptions Options() { return BrixdbmIn(board.Path().string()); }
  // General Chat shown, its QWK Number (the first field after the list) changed to 33.
  void ShowAndEdit(VtermSession& s) {
    ASSERT_TRUE(s.WaitForText("General Chat")) << s.ScreenText();
    s.SendKeys("{Tab}{Enter}");
    ASSERT_TRUE(s.WaitForText("FIDONET 1:234/5")) << s.ScreenText();
    s.SendKeys("{Tab}33");
    ASSERT_TRUE(s.WaitForText("Changed")) << s.ScreenText();
  }

  test::TempDir board;
  std::map<std::string, std::string> before;
};

TEST_F(EditsE2e, QuitWithAnEditAsksAndNoKeepsItForSave) {
  VtermSession s(Options());
  ShowAndEdit(s);
  s.Alt('q');
  ASSERT_TRUE(s.WaitForText("Discard the changes to General Chat (QWK Number)?")) << s.ScreenText();
  EXPECT_TRUE(s.WaitForText(" Unsaved changes ")) << s.ScreenText();
  s.Type("n");
  ASSERT_TRUE(Gone(s, "Unsaved changes")) << s.ScreenText();
  EXPECT_TRUE(s.WaitForText("Changed")) << s.ScreenText();
  s.Alt('v');
  ASSERT_TRUE(s.WaitForText("Database updated.")) << s.ScreenText();
  s.Press(TermKey::Enter);
  ASSERT_TRUE(Gone(s, "Database updated.")) << s.ScreenText();
  // Saved: Quit ends at once.
  s.Alt('q');
  EXPECT_EQ(s.WaitExit(), 0);

  std::map<std::string, std::string> expected = before;
  expected["database.cfg"].replace(
      0, 131, Changed(before["database.cfg"].substr(0, 131), [](records::MessageBaseRecord& r) {
        r.SetNumber(records::BaseField::QwkNumber, 33);
        r.SetText(records::BaseField::Path,
                  "");  // a Message base's Path and Freq are saved blank, as always
        r.SetNumber(records::BaseField::Freq, 0);
      }));
  const std::map<std::string, std::string> after = Files(board);
  EXPECT_EQ(after.size(), expected.size());
  for (const auto& [name, bytes] : expected) {
    ASSERT_TRUE(after.contains(name)) << name;
    EXPECT_EQ(Visible(after.at(name)), Visible(bytes)) << name;
  }
}

TEST_F(EditsE2e, QuitWithAnEditAnsweredYesEndsAndWritesNothing) {
  VtermSession s(Options());
  ShowAndEdit(s);
  s.Alt('q');
  ASSERT_TRUE(s.WaitForText("Discard the changes to General Chat (QWK Number)?")) << s.ScreenText();
  s.Type("y");
  EXPECT_EQ(s.WaitExit(), 0);
  EXPECT_EQ(Files(board), before);  // the index removed, every other byte as it was
}

TEST_F(EditsE2e, QuitWithoutEditsEndsAtOnce) {
  VtermSession s(Options());
  ASSERT_TRUE(s.WaitForText("General Chat")) << s.ScreenText();
  s.SendKeys("{Tab}{Enter}");
  ASSERT_TRUE(s.WaitForText("FIDONET 1:234/5")) << s.ScreenText();
  s.Alt('q');
  EXPECT_EQ(s.WaitExit(), 0);
  EXPECT_EQ(s.ScreenText().find("Unsaved changes"), std::string::npos);
  EXPECT_EQ(Files(board), before);
}

// A signal that ends the program ends it as Quit does, edits or not: nothing is asked.
TEST_F(EditsE2e, ATerminatingSignalWithAnEditEndsWithoutAsking) {
  VtermSession s(Options());
  ShowAndEdit(s);
  s.Signal(SIGTERM);
  EXPECT_EQ(s.WaitExit(), 128 + SIGTERM);
  EXPECT_EQ(s.ScreenText().find("Unsaved changes"), std::string::npos);
  EXPECT_EQ(Files(board), before);  // the index removed, every other byte as it was
}

// Another program changes General Chat's Read SL, and while the changed-on-disk question stands
// replaces database.cfg by renaming a copy over it: Overwrite writes the file that stands under
// the name then, and the one renamed away keeps its bytes.
TEST_F(EditsE2e, OverwriteWritesTheDatabaseThatStandsWhenTheQuestionIsAnswered) {
  const std::string changed = before["database.cfg"].substr(0, 131);
  const std::string other =
      Changed(changed,
              [](records::MessageBaseRecord& r) { r.SetNumber(records::BaseField::ReadSL, 77); }) +
      before["database.cfg"].substr(131);
  VtermSession s(Options());
  ShowAndEdit(s);
  board.Write("database.cfg", other);
  s.Alt('v');
  ASSERT_TRUE(s.WaitForText("Changed on disk")) << s.ScreenText();
  board.Write("database.new", other);
  std::filesystem::rename(board.Path() / "database.cfg", board.Path() / "database.old");
  std::filesystem::rename(board.Path() / "database.new", board.Path() / "database.cfg");
  s.Type("o");
  ASSERT_TRUE(s.WaitForText("Database updated.")) << s.ScreenText();
  s.Press(TermKey::Enter);
  ASSERT_TRUE(Gone(s, "Database updated.")) << s.ScreenText();
  s.Alt('q');
  EXPECT_EQ(s.WaitExit(), 0);

  EXPECT_EQ(Visible(board.Read("database.old")), Visible(other));
  // Overwrite puts the window's fields over the disk's: Read SL as shown, the edit, and the
  // blanks a Message base is always saved with.
  std::string expected = before["database.cfg"];
  expected.replace(0, 131, Changed(changed, [](records::MessageBaseRecord& r) {
                     r.SetNumber(records::BaseField::QwkNumber, 33);
                     r.SetText(records::BaseField::Path, "");
                     r.SetNumber(records::BaseField::Freq, 0);
                   }));
  EXPECT_EQ(Visible(board.Read("database.cfg")), Visible(expected));
}

// A rename saved: the list shows the new name at once, and the index standing before Quit is
// byte for byte the one a fresh start on the board writes.
TEST_F(EditsE2e, ARenameSavedIsListedAndIndexedAsAFreshStartWould) {
  std::string indexBeforeQuit;
  {
    VtermSession s(Options());
    ASSERT_TRUE(s.WaitForText("General Chat")) << s.ScreenText();
    s.SendKeys("{Tab}{Enter}");
    ASSERT_TRUE(s.WaitForText("FIDONET 1:234/5")) << s.ScreenText();
    // From the list: QWK Number, Save, Quit, File Name, then Long Name (Path is disabled).
    s.SendKeys("{Tab}{Tab}{Tab}{Tab}{Tab}General Talk");
    ASSERT_TRUE(s.WaitForText("Long Name:│General Talk")) << s.ScreenText();
    s.Alt('v');
    ASSERT_TRUE(s.WaitForText("Database updated.")) << s.ScreenText();
    s.Press(TermKey::Enter);
    ASSERT_TRUE(Gone(s, "Database updated.")) << s.ScreenText();
    ASSERT_TRUE(s.WaitFor([&] { return s.Row(5).find("General Talk") != std::string::npos; }))
        << s.ScreenText();
    EXPECT_NE(s.Row(6).find("Sysop Corner"), std::string::npos) << s.ScreenText();
    indexBeforeQuit = board.Read("nettemp.dat");
    s.Alt('q');
    EXPECT_EQ(s.WaitExit(), 0);
  }
  EXPECT_NE(indexBeforeQuit.find("General Talk"), std::string::npos);
  {
    VtermSession s(Options());
    ASSERT_TRUE(s.WaitForText("General Talk")) << s.ScreenText();
    EXPECT_EQ(Visible(board.Read("nettemp.dat")), Visible(indexBeforeQuit));
    s.Alt('q');
    EXPECT_EQ(s.WaitExit(), 0);
  }
  std::map<std::string, std::string> expected = before;
  expected["database.cfg"].replace(
      0, 131, Changed(before["database.cfg"].substr(0, 131), [](records::MessageBaseRecord& r) {
        r.SetText(records::BaseField::LongName, "General Talk");
        r.SetText(records::BaseField::Path, "");
        r.SetNumber(records::BaseField::Freq, 0);
      }));
  const std::map<std::string, std::string> after = Files(board);
  EXPECT_EQ(after.size(), expected.size());
  for (const auto& [name, bytes] : expected) {
    ASSERT_TRUE(after.contains(name)) << name;
    EXPECT_EQ(Visible(after.at(name)), Visible(bytes)) << name;
  }
}

}  // namespace
}  // namespace brix::e2e
