// Signals through the real program in a real terminal: the terminal is left whole on every
// one, those sent to end the program end it as Quit does, crashes still die of their signal,
// and a file-size limit is an error the operator is told of, with nothing written.

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/session_support.hpp"
#include "e2e/vterm_session.hpp"
#include "test_support/fixture_board.hpp"
#include "test_support/temp_dir.hpp"

namespace brix::e2e {
namespace {

TEST(SignalsE2e, ASignalSentToEndTheProgramEndsItAsQuitDoes) {
  const int signals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGPIPE, SIGALRM,
                         SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF};
  for (int signal : signals) {
    SCOPED_TRACE(strsignal(signal));
    test::TempDir board;
    testing::fixture::Write(board);
    const std::string bases = board.Read("database.cfg");
    VtermSession s(BrixdbmIn(board.Path().string()));
    ASSERT_TRUE(s.WaitForText("Sysop Corner"));
    ASSERT_TRUE(s.WaitFor([&] { return s.MouseReporting() && s.AltScreen(); }));
    ASSERT_TRUE(board.Exists("nettemp.dat"));
    s.Signal(signal);
    EXPECT_EQ(s.WaitExit(), 128 + signal);
    EXPECT_EQ(s.EndSignal(), std::nullopt) << "died of the signal instead of ending";
    ExpectTerminalRestored(s);
    EXPECT_FALSE(board.Exists("nettemp.dat")) << "the working index stayed";
    EXPECT_EQ(board.Read("database.cfg"), bases);
    EXPECT_EQ(board.Entries(), (std::vector<std::string>{".brixdbm", "DBGROUP.CFG", "NETS",
                                                         "database.cfg", "syspaths.cfg"}));
  }
}

TEST(SignalsE2e, ACrashRestoresTheTerminalAndStillDiesOfItsSignal) {
  const int signals[] = {SIGSEGV, SIGBUS, SIGFPE,    SIGILL, SIGABRT,  SIGSYS,
                         SIGTRAP, SIGIO,  SIGSTKFLT, SIGPWR, SIGRTMIN, SIGRTMAX};
  for (int signal : signals) {
    SCOPED_TRACE(strsignal(signal));
    test::TempDir board;
    testing::fixture::Write(board);
    const std::string bases = board.Read("database.cfg");
    // No core file in the board's directory from these deliberate crashes.
    VtermSession s(
        BrixdbmIn(board.Path().string(), {}, {"/bin/sh", "-c", "ulimit -c 0; exec \"$0\""}));
    ASSERT_TRUE(s.WaitForText("Sysop Corner"));
    ASSERT_TRUE(s.WaitFor([&] { return s.MouseReporting() && s.AltScreen(); }));
    s.Signal(signal);
    EXPECT_EQ(s.WaitExit(), 128 + signal);
    EXPECT_EQ(s.EndSignal(), signal) << "the default action did not end it";
    ExpectTerminalRestored(s);
    // Not an orderly end: the index stays, and the next start replaces it.
    EXPECT_TRUE(board.Exists("nettemp.dat"));
    EXPECT_EQ(board.Read("database.cfg"), bases);
  }
}

// A file-size limit of 1 KiB, as `ulimit -f 1` sets: record 8 of database.cfg ends at byte
// 1048, so the kernel would write 107 of its 131 bytes; a list of 1500 bytes does not fit
// either; record 3 and a short list do.
TEST(SignalsE2e, AFileSizeLimitRefusesTheSaveWholeAndTellsTheOperator) {
  const std::string bigList = [] {
    std::string text;
    while (text.size() < 1500) text += "BIG LINE " + std::to_string(text.size()) + "\r\n";
    return text;
  }();
  struct Case {
    const char* what;
    int downs;  // from the first base of the group in the list
    const char* shows;
    std::vector<const char*> box;  // texts of the message box
    bool saved;
  };
  const Case cases[] = {
      {"record 8 would be cut", 4, "EIGHT 1:1/8", {"Error 61", "(database.cfg)", "Nothing"}, false},
      {"the list would be cut", 0, "BIG LINE 0", {"Error 61", "GENERAL.NET", "Nothing"}, false},
      {"both fit", 1, "Sysop Corner", {"Database updated."}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir board;
    testing::fixture::Write(board);
    std::vector<records::MessageBaseRecord> bases = testing::fixture::Bases();
    bases.push_back(testing::FullBase({{records::BaseField::Group, 'A'},
                                       {records::BaseField::FileName, "SEVENTH"},
                                       {records::BaseField::LongName, "Seventh Base"}}));
    bases.push_back(testing::FullBase({{records::BaseField::Group, 'A'},
                                       {records::BaseField::FileName, "EIGHTH"},
                                       {records::BaseField::LongName, "Eighth Base"},
                                       {records::BaseField::Freq, 1}}));
    board.Write("database.cfg", testing::RecordBytes(bases));
    board.Write("NETS/EIGHTH.NET", "EIGHT 1:1/8\r\n");
    board.Write("NETS/GENERAL.NET", bigList);
    const std::string before = board.Read("database.cfg");
    const std::vector<std::string> lists = board.Entries("NETS");

    VtermSession s(
        BrixdbmIn(board.Path().string(), {}, {"/bin/bash", "-c", "ulimit -f 1 && exec \"$0\""}));
    ASSERT_TRUE(s.WaitForText("Eighth Base")) << s.ScreenText();
    s.Press(TermKey::Tab);
    for (int i = 0; i < c.downs; ++i) s.Press(TermKey::Down);
    s.Press(TermKey::Enter);
    ASSERT_TRUE(s.WaitForText(c.shows)) << s.ScreenText();
    s.Alt('v');
    for (const char* text : c.box)
      EXPECT_TRUE(s.WaitForText(text)) << text << "\n" << s.ScreenText();
    EXPECT_TRUE(s.Running()) << "the limit ended the program";
    s.Press(TermKey::Enter);
    s.Alt('q');
    EXPECT_EQ(s.WaitExit(), 0);
    ExpectTerminalRestored(s);

    EXPECT_EQ(board.Entries("NETS"), lists) << "a temporary list was left";
    EXPECT_EQ(board.Read("NETS/GENERAL.NET"), bigList);
    EXPECT_EQ(board.Read("NETS/EIGHTH.NET"), "EIGHT 1:1/8\r\n");
    if (!c.saved) {
      EXPECT_EQ(testing::Visible(board.Read("database.cfg")), testing::Visible(before));
    } else {
      std::string expected = before;
      expected.replace(
          2 * 131, 131,
          testing::Changed(before.substr(2 * 131, 131), [](records::MessageBaseRecord& r) {
            r.SetText(records::BaseField::Path, "");
            r.SetNumber(records::BaseField::Freq, 0);
          }));
      EXPECT_EQ(testing::Visible(board.Read("database.cfg")), testing::Visible(expected));
    }
  }
}

// Whether the process is stopped (state T in /proc).
bool Stopped(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto close = line.rfind(')');
  return close != std::string::npos && line.compare(close + 1, 3, " T ") == 0;
}

// kill -TSTP from outside: while the program is stopped the shell has its terminal as it was,
// and SIGCONT (what fg sends) brings the program's whole screen back.
TEST(SignalsE2e, SuspendGivesTheTerminalBackAndResumeDrawsTheWholeScreen) {
  test::TempDir board;
  testing::fixture::Write(board);
  SessionOptions options = BrixdbmIn(board.Path().string());
  options.asJob = true;
  VtermSession s(options);
  ASSERT_TRUE(s.WaitForText("Sysop Corner"));
  s.SendKeys("{Tab}{Enter}");
  ASSERT_TRUE(s.WaitForText("FIDONET 1:234/5")) << s.ScreenText();
  ASSERT_TRUE(s.WaitFor([&] { return s.MouseReporting() && s.AltScreen(); }));
  const std::vector<std::string> before = s.ScreenLines();
  const pid_t job = s.ForegroundGroup();
  ASSERT_GT(job, 0);
  ASSERT_NE(job, s.Pid()) << "the program does not run as a job";

  ASSERT_EQ(kill(-job, SIGTSTP), 0);
  ASSERT_TRUE(s.WaitFor([&] { return Stopped(job) && !s.AltScreen(); })) << s.ScreenText();
  ExpectTerminalRestored(s);
  const std::size_t written = s.Output().size();

  ASSERT_EQ(kill(-job, SIGCONT), 0);
  EXPECT_TRUE(s.WaitFor([&] {
    return s.AltScreen() && s.MouseReporting() && s.ScreenLines() == before &&
           s.Output().find("Sysop Corner", written) != std::string::npos;
  })) << "the screen was not drawn again whole:\n"
      << s.ScreenText();
  EXPECT_FALSE(s.TerminalModes().c_lflag & ICANON) << "the program's mode was not taken back";
  s.Alt('q');  // and still answers keys
  EXPECT_EQ(s.WaitExit(), 0);
  ExpectTerminalRestored(s);
}

// A size limit's signal does not end the program: the failing write reports it instead.
TEST(SignalsE2e, TheFileSizeSignalIsIgnored) {
  test::TempDir board;
  testing::fixture::Write(board);
  VtermSession s(BrixdbmIn(board.Path().string()));
  ASSERT_TRUE(s.WaitForText("Sysop Corner"));
  s.Signal(SIGXFSZ);
  s.SendKeys("{Tab}{Enter}");
  ASSERT_TRUE(s.WaitForText("FIDONET 1:234/5")) << s.ScreenText();
  EXPECT_TRUE(s.Running());
  s.Alt('q');
  EXPECT_EQ(s.WaitExit(), 0);
}

}  // namespace
}  // namespace brix::e2e
