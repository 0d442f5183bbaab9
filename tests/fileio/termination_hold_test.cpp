// Holding the termination signals back while files are written, and the file such a signal
// removes.

#include "fileio/termination_hold.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "test_support/temp_dir.hpp"

namespace brix::fileio {
namespace {

volatile std::sig_atomic_t g_delivered = 0;
void Record(int signal) { g_delivered = signal; }

// In a child, so that the test's own signal state stays as it was: 0 when `signal` waited
// through a hold (nested once) and arrived when the outer hold ended, otherwise a step number.
int HeldThroughASave(int signal) {
  struct sigaction action {};
  action.sa_handler = Record;
  sigemptyset(&action.sa_mask);
  if (::sigaction(signal, &action, nullptr) != 0) return 1;
  {
    const TerminationHold outer;
    {
      const TerminationHold inner;
      ::raise(signal);
      if (g_delivered != 0) return 2;
    }
    if (g_delivered != 0) return 3;  // the inner hold's end must not let it through
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, signal) != 1) return 4;
  }
  return g_delivered == signal ? 0 : 5;
}

TEST(TerminationHold, EverySignalSentToEndTheProgramWaitsForTheOutermostHold) {
  for (int signal : kTerminationSignals) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(HeldThroughASave(signal));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << strsignal(signal);
    EXPECT_EQ(WEXITSTATUS(status), 0) << strsignal(signal);
  }
}

TEST(TerminationHold, RemovesTheOneFileNamedLast) {
  test::TempDir dir;
  dir.Write("nettemp.dat", "index");
  dir.Write("other.dat", "kept");
  RemoveOnTermination(dir / "other.dat");
  RemoveOnTermination(dir / "nettemp.dat");
  RemoveTerminationFile();
  EXPECT_FALSE(dir.Exists("nettemp.dat"));
  EXPECT_TRUE(dir.Exists("other.dat"));
  dir.Write("nettemp.dat", "index");
  RemoveOnTermination("");  // names none
  RemoveTerminationFile();
  EXPECT_TRUE(dir.Exists("nettemp.dat"));
  RemoveOnTermination(std::string(5000, 'x'));  // too long: names none, and no cut name
  RemoveTerminationFile();
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"nettemp.dat", "other.dat"}));
}

}  // namespace
}  // namespace brix::fileio
