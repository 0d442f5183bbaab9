#pragma once
// Puts the terminal back the way it was found on every way out of the program: a normal
// end, exit() from inside a routine, an uncaught exception, SIGTERM, SIGHUP and SIGINT.

#include <signal.h>

#include <string_view>

namespace brix::forms::terminal {

// Saves the terminal mode of `ttyFd` as it is now (before curses changes it). Call once
// before curses starts. `restoreBytes` is sent to the terminal on a signal, where curses
// itself cannot be called safely (leave the alternate screen, show the caret, mouse off).
// `orderlyRestore` is called on exit() and std::terminate, outside any signal handler.
void ArmTerminalGuard(int ttyFd, bool handleSignals, void (*orderlyRestore)());

// Sets the bytes sent to the terminal on a signal; longer than 255 bytes is cut.
void SetSignalRestoreBytes(std::string_view restoreBytes);

// The terminal is back in its own mode: nothing left to restore.
void DisarmTerminalGuard();

}  // namespace brix::forms::terminal
