// The orderly restore of the terminal runs whole: a signal sent to end the program while it
// runs ends the program right after it, with 128 + N, instead of halfway through it. A crash
// restores the terminal even when it is a stack overflow, and still dies of its signal.

#include "forms/terminal/terminal_guard.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace brix::forms::terminal {
namespace {

int g_signal = 0;
int g_report = -1;

// Stands for curses' endwin: the signal arrives in the middle of it.
void RestoreHitBySignal() {
  ::raise(g_signal);
  (void)::write(g_report, "whole", 5);
}

TEST(TerminalGuard, ASignalToEndTheProgramWaitsForTheOrderlyRestore) {
  for (int signal : kEndSignals) {
    SCOPED_TRACE(strsignal(signal));
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(report[0]);
      g_signal = signal;
      g_report = report[1];
      const int terminal = ::open("/dev/null", O_WRONLY);
      ArmTerminalGuard(terminal, /*handleSignals=*/true, RestoreHitBySignal);
      std::exit(0);  // the orderly way out, as the program's exit() from a routine takes it
    }
    ::close(report[1]);
    char seen[16] = {};
    const ssize_t got = ::read(report[0], seen, sizeof seen - 1);
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(std::string(seen, got > 0 ? static_cast<std::size_t>(got) : 0), "whole")
        << "the restore was cut short";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
  }
}

// Deep enough to overflow any stack: each call keeps a frame the compiler cannot drop, and
// the end it cannot see is never reached.
volatile long g_bottom = -1;
long Recurse(long depth) {
  if (depth == g_bottom) return 0;
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  return Recurse(depth + 1) + frame[0];
}

TEST(TerminalGuard, AStackOverflowRestoresTheTerminalAndDiesOfItsSignal) {
  int terminal[2];
  ASSERT_EQ(::pipe(terminal), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(terminal[0]);
    const rlimit noCore{0, 0};  // no core file from this deliberate crash
    ::setrlimit(RLIMIT_CORE, &noCore);
    ArmTerminalGuard(terminal[1], /*handleSignals=*/true, nullptr);
    SetSignalRestoreBytes("restored");
    std::_Exit(static_cast<int>(Recurse(0)));
  }
  ::close(terminal[1]);
  char seen[16] = {};
  const ssize_t got = ::read(terminal[0], seen, sizeof seen - 1);
  ::close(terminal[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(std::string(seen, got > 0 ? static_cast<std::size_t>(got) : 0), "restored")
      << "the handler found no stack to run on";
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
}

}  // namespace
}  // namespace brix::forms::terminal
