// The editor's own refusals in a real terminal, with names made to drive it: a TERM value and a
// board directory holding ESC sequences (OSC 2 retitles the window, CSI 2 J clears it) and a
// C1 CSI. The terminal gets the one line, and no control but its line end.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>

#include "e2e/session_support.hpp"
#include "e2e/vterm_session.hpp"
#include "fileio/board_lock.hpp"
#include "test_support/control_free.hpp"
#include "test_support/temp_board.hpp"

namespace brix::e2e {
namespace {

const std::string kHostile = "x\x1b]2;owned\x07\x1b[2J\xc2\x9b";
const std::string kShown = R"(x\x1b]2;owned\x07\x1b[2J\u009b)";

// The program's output with the terminal's line ends made plain line ends again.
void ExpectOneEscapedLine(VtermSession& s, const std::string& words, const char* what) {
  std::string out = s.Output();
  for (std::size_t at; (at = out.find("\r\n")) != std::string::npos;) out.erase(at, 1);
  EXPECT_EQ(out.find('\n'), out.size() - 1) << what << ": " << testing::Visible(out);
  EXPECT_NE(out.find(words), std::string::npos) << what << ": " << testing::Visible(out);
  EXPECT_NE(out.find(kShown), std::string::npos) << what << ": " << testing::Visible(out);
  EXPECT_EQ(testing::FirstControl(out), "") << what << ": " << testing::Visible(out);
}

TEST(HostileNamesE2e, ATerminalTypeOfControlsIsNamedEscaped) {
  const test::TempDir empty;
  SessionOptions o = BrixdbmIn(empty.Path().string());
  o.environment = {"TERM=" + kHostile, "LANG=C.UTF-8"};
  VtermSession s(o);
  EXPECT_EQ(s.WaitExit(), 2);
  ExpectOneEscapedLine(s, "brixdbm: the terminal type \"", "TERM");
}

TEST(HostileNamesE2e, TheEditorsRefusalsNameTheDirectoryEscaped) {
  const test::TempDir top;
  const std::filesystem::path dir = top.Path() / kHostile;
  std::filesystem::create_directory(dir);
  {
    VtermSession s(BrixdbmIn(dir.string()));
    EXPECT_EQ(s.WaitExit(), 3);
    ExpectOneEscapedLine(s, " holds no board", "no board");
  }
  testing::CopyDemoBoard(dir);
  auto made = fileio::OwnDirectory::Make(dir.string());
  ASSERT_TRUE(std::holds_alternative<fileio::OwnDirectory>(made));
  auto lock = fileio::BoardLock::TryTake(std::get<fileio::OwnDirectory>(made));
  ASSERT_TRUE(std::holds_alternative<fileio::BoardLock>(lock));
  VtermSession s(BrixdbmIn(dir.string()));
  EXPECT_EQ(s.WaitExit(), 3);
  ExpectOneEscapedLine(s, " is already open in brixdbm process ", "already open");
  EXPECT_FALSE(std::filesystem::exists(dir / "nettemp.dat"));
}

}  // namespace
}  // namespace brix::e2e
