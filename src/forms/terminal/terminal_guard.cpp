#include "forms/terminal/terminal_guard.hpp"

#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace brix::forms::terminal {
namespace {

// Read from signal handlers: plain data filled in before the handlers are installed.
struct GuardState {
  int fd = -1;
  termios saved{};
  bool haveSaved = false;
  char restore[256] = {};
  std::size_t restoreLength = 0;
  char resume[256] = {};
  std::size_t resumeLength = 0;
  void (*orderly)() = nullptr;
};
GuardState g_state;
volatile std::sig_atomic_t g_armed = 0;
void (*volatile g_endHook)() = nullptr;
void (*volatile g_crashHook)() = nullptr;
void (*volatile g_resumeHook)() = nullptr;
std::terminate_handler g_previousTerminate = nullptr;
bool g_hooksInstalled = false;

// Every other signal whose default action ends the process (SIGXFSZ the program ignores;
// SIGKILL and SIGSTOP cannot be caught).
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL,    SIGABRT,
                                 SIGSYS,  SIGTRAP, SIGIO,  SIGSTKFLT, SIGPWR};

void WriteAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n <= 0) return;  // the terminal may be gone (SIGHUP): nothing more to do
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Only async-signal-safe calls in the handlers.
void RestoreFromSignal() {
  if (g_armed) {
    g_armed = 0;
    WriteAll(g_state.fd, g_state.restore, g_state.restoreLength);
    if (g_state.haveSaved) ::tcsetattr(g_state.fd, TCSANOW, &g_state.saved);
  }
}

void StopAsByDefault() {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &standard, &ours);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::raise(SIGTSTP);
  // Stops here, once unblocked; in an orphaned process group the kernel drops the signal and
  // the program simply goes on.
  ::pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  ::sigaction(SIGTSTP, &ours, nullptr);
}

// The shell gets the terminal as it was found, and the program takes its own back after.
void OnSuspend(int) {
  const int savedErrno = errno;
  if (!g_armed) {
    StopAsByDefault();
    errno = savedErrno;
    return;
  }
  termios program{};
  const bool haveProgram = ::tcgetattr(g_state.fd, &program) == 0;
  WriteAll(g_state.fd, g_state.restore, g_state.restoreLength);
  if (g_state.haveSaved) ::tcsetattr(g_state.fd, TCSADRAIN, &g_state.saved);
  StopAsByDefault();
  if (haveProgram) ::tcsetattr(g_state.fd, TCSADRAIN, &program);
  WriteAll(g_state.fd, g_state.resume, g_state.resumeLength);
  errno = savedErrno;
  // SIGCONT, held while this ran, now calls the resume hook.
}

void OnContinue(int) {
  const int savedErrno = errno;
  if (g_armed) {
    if (void (*hook)() = g_resumeHook) hook();
  }
  errno = savedErrno;
}

void OnEndSignal(int signal) {
  const int savedErrno = errno;
  RestoreFromSignal();
  if (void (*hook)() = g_endHook) hook();
  errno = savedErrno;
  ::_exit(128 + signal);
}

// Installed with SA_RESETHAND and SA_NODEFER: the default action is back and the signal not
// blocked, so raising it again ends the process as the signal would have.
void OnCrashSignal(int signal) {
  RestoreFromSignal();
  if (void (*hook)() = g_crashHook) hook();
  ::raise(signal);
  // A fault returns to the faulting instruction and meets the default action there.
}

template <typename Signals>
void Install(const Signals& signals, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  for (int s : kEndSignals) sigaddset(&action.sa_mask, s);
  for (int s : signals) ::sigaction(s, &action, nullptr);
}

// A stack overflow leaves no stack for the handler: it runs on this one instead, unless the
// thread has one of its own already.
alignas(16) char g_crashStack[64 * 1024];

void ProvideCrashStack() {
  stack_t current{};
  if (::sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) return;
  stack_t ours{};
  ours.ss_sp = g_crashStack;
  ours.ss_size = sizeof g_crashStack;
  ::sigaltstack(&ours, nullptr);
}

void InstallCrashHandlers() {
  ProvideCrashStack();
  constexpr int kFlags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
  Install(kCrashSignals, OnCrashSignal, kFlags);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) {
    const int one[] = {s};
    Install(one, OnCrashSignal, kFlags);
  }
}

void InstallSuspendHandlers() {
  struct sigaction action {};
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int s : kEndSignals) sigaddset(&action.sa_mask, s);
  sigaddset(&action.sa_mask, SIGCONT);
  action.sa_handler = OnSuspend;
  ::sigaction(SIGTSTP, &action, nullptr);
  action.sa_handler = OnContinue;
  ::sigaction(SIGCONT, &action, nullptr);
}

void OrderlyRestore() {
  const EndSignalsHeld held;
  if (!g_armed) return;
  g_armed = 0;
  if (g_state.orderly) g_state.orderly();
}

void OnTerminate() {
  OrderlyRestore();
  if (g_previousTerminate) g_previousTerminate();
  std::abort();
}

}  // namespace

void ArmTerminalGuard(int ttyFd, bool handleSignals, void (*orderlyRestore)()) {
  g_state.fd = ttyFd;
  g_state.haveSaved = ::tcgetattr(ttyFd, &g_state.saved) == 0;
  g_state.orderly = orderlyRestore;
  g_armed = 1;
  if (!g_hooksInstalled) {
    g_hooksInstalled = true;
    std::atexit(OrderlyRestore);
    g_previousTerminate = std::set_terminate(OnTerminate);
  }
  if (handleSignals) {
    Install(kEndSignals, OnEndSignal, 0);
    InstallCrashHandlers();
    InstallSuspendHandlers();
  }
}

void SetEndSignalHook(void (*hook)()) { g_endHook = hook; }

void SetCrashSignalHook(void (*hook)()) { g_crashHook = hook; }

void SetSignalRestoreBytes(std::string_view restoreBytes, std::string_view resumeBytes) {
  const std::sig_atomic_t wasArmed = g_armed;
  g_armed = 0;  // a signal now must not see half-copied bytes
  g_state.restoreLength = restoreBytes.copy(g_state.restore, sizeof g_state.restore);
  g_state.resumeLength = resumeBytes.copy(g_state.resume, sizeof g_state.resume);
  g_armed = wasArmed;
}

void SetResumeHook(void (*hook)()) { g_resumeHook = hook; }

void DisarmTerminalGuard() { g_armed = 0; }

EndSignalsHeld::EndSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int s : kEndSignals) sigaddset(&held, s);
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

EndSignalsHeld::~EndSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace brix::forms::terminal
