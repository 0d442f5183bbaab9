#pragma once
// Puts the terminal back the way it was found on every way out of the program: a normal
// end, exit() from inside a routine, an uncaught exception, and every catchable signal whose
// default ends the process.

#include <signal.h>

#include <string_view>

namespace brix::forms::terminal {

// The signals someone sends to end the program. With the guard's signal handling they end it
// as its own way out does: the terminal restored, the end hook run, status 128 + N.
inline constexpr int kEndSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGPIPE, SIGALRM,
                                      SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF};

// Saves the terminal mode of `ttyFd` as it is now (before curses changes it). Call once
// before curses starts. `orderlyRestore` is called on exit() and std::terminate, outside any
// signal handler. With `handleSignals`, every catchable signal whose default ends the process
// restores the terminal first: one of kEndSignals then ends the program with 128 + N; any
// other (a crash, SIGABRT, SIGIO, a real-time signal ...) is raised again with its default
// action, so that a core dump still happens where one would. SIGTSTP restores the terminal,
// stops the program, and when it goes on takes the terminal again (its mode then, and the
// resume bytes) and calls the resume hook; SIGCONT alone (after SIGSTOP) calls the hook.
void ArmTerminalGuard(int ttyFd, bool handleSignals, void (*orderlyRestore)());

// Sets the bytes sent to the terminal on a signal, where curses itself cannot be called
// safely (leave the alternate screen, show the caret, mouse off), and those that take it
// again after a stop (the alternate screen, the keypad mode, the mouse); each longer than
// 255 bytes is cut.
void SetSignalRestoreBytes(std::string_view restoreBytes, std::string_view resumeBytes = {});

// Run inside the handler once the program goes on after a stop, so it must be
// async-signal-safe (the backend wakes its loop there to draw the whole screen again).
void SetResumeHook(void (*hook)());

// Run inside the handler of kEndSignals after the terminal is restored, so it must be
// async-signal-safe (the program removes its working index there, as its Quit does).
void SetEndSignalHook(void (*hook)());
// The same for the other signals that end the process (a crash), before it dies of the signal;
// none by default, so that what a crash leaves stays for a look.
void SetCrashSignalHook(void (*hook)());

// The terminal is back in its own mode: nothing left to restore.
void DisarmTerminalGuard();

// Holds kEndSignals back for its lifetime. The orderly restore (curses' own, once the guard is
// disarmed) runs under it: a signal to end the program then waits until the terminal is whole,
// instead of ending it halfway through with nothing left to put the terminal back.
class EndSignalsHeld {
 public:
  EndSignalsHeld();
  ~EndSignalsHeld();
  EndSignalsHeld(const EndSignalsHeld&) = delete;
  EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace brix::forms::terminal
