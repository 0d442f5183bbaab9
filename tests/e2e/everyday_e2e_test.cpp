// The operator's everyday keys in the real program: find a base in another group and show
// it, read the help and close it, see the unsaved mark and revert, and leave every file as
// it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/session_support.hpp"
#include "e2e/vterm_session.hpp"
#include "test_support/fixture_board.hpp"
#include "test_support/temp_dir.hpp"

namespace brix::e2e {
namespace {

namespace fixture = testing::fixture;

bool Gone(VtermSession& s, const std::string& text) {
  return s.WaitFor([&] { return s.ScreenText().find(text) == std::string::npos; });
}

TEST(EverydayE2e, FindABaseInAnotherGroupShowItReadTheHelpAndRevert) {
  test::TempDir board;
  fixture::Write(board);
  const std::string bases = board.Read("database.cfg");
  VtermSession s(BrixdbmIn(board.Path().string()));
  ASSERT_TRUE(s.WaitForText("General Chat"));
  ASSERT_TRUE(s.WaitForText("F1 Help")) << s.ScreenText();

  // Ctrl+F, a name from another group, Enter: the dialog goes, the list moves to the base.
  s.Ctrl('f');
  ASSERT_TRUE(s.WaitForText("Find what:")) << s.ScreenText();
  ASSERT_TRUE(s.WaitForText("Find Next")) << s.ScreenText();
  s.Type("fidonet");
  ASSERT_TRUE(s.WaitForText("fidonet")) << s.ScreenText();
  s.Press(TermKey::Enter);
  ASSERT_TRUE(Gone(s, "Find what:")) << s.ScreenText();
  ASSERT_TRUE(s.WaitForText(" in group Passthru")) << s.ScreenText();
  EXPECT_NE(s.Row(4).find("Passthru"), std::string::npos) << s.Row(4);
  EXPECT_NE(s.Row(5).find("Fidonet Echoes"), std::string::npos) << s.Row(5);
  // Nothing is shown yet; Enter in the list shows the base found.
  EXPECT_EQ(s.ScreenText().find("FIDO "), std::string::npos);
  s.Press(TermKey::Enter);
  ASSERT_TRUE(s.WaitForText("File Name:│FIDO")) << s.ScreenText();
  ASSERT_TRUE(s.WaitForText("Long Name:│Fidonet Echoes")) << s.ScreenText();

  // F1: the help of the focused field and the keys; Esc closes it and the list has the focus.
  s.Press(TermKey::F1);
  ASSERT_TRUE(s.WaitForText(" Help ")) << s.ScreenText();
  ASSERT_TRUE(s.WaitForText("Bases: Enter or double click shows one")) << s.ScreenText();
  EXPECT_TRUE(s.WaitForText("Ctrl+F")) << s.ScreenText();
  s.Press(TermKey::Esc);
  ASSERT_TRUE(Gone(s, "Ctrl+F")) << s.ScreenText();
  EXPECT_TRUE(s.WaitForText("│ Bases: Enter or double click shows one")) << s.ScreenText();

  // An edit marks the window changed; F5 asks first, then reads the base again and the mark
  // goes.
  s.SendKeys("{Tab}{Tab}{Tab}{Tab}");  // QWK Number, Save, Quit, Long Name
  s.Type("X");
  ASSERT_TRUE(s.WaitForText("Changed")) << s.ScreenText();
  s.Press(TermKey::F5);
  ASSERT_TRUE(s.WaitForText("Discard the changes to Fidonet Echoes (Long Name)?"))
      << s.ScreenText();
  s.Type("y");
  ASSERT_TRUE(s.WaitForText("Reloaded from disk")) << s.ScreenText();
  EXPECT_TRUE(Gone(s, "Changed")) << s.ScreenText();

  s.Alt('q');
  EXPECT_EQ(s.WaitExit(), 0);
  EXPECT_EQ(board.Read("database.cfg"), bases);
  EXPECT_EQ(board.Read("NETS/GENERAL.NET"), fixture::kGeneralList);
  EXPECT_EQ(board.Read("NETS/UPLOADS.NET"), fixture::kUploadsList);
  EXPECT_FALSE(std::filesystem::exists(board.Path() / "NETS" / "FIDO.NET"));
  EXPECT_FALSE(std::filesystem::exists(board.Path() / "nettemp.dat"));
}

}  // namespace
}  // namespace brix::e2e
