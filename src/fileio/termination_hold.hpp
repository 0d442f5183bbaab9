#pragma once
// Holding back the signals that end the program while the board's files are being written,
// and the file that such a signal removes as the program's own way out would.

#include <signal.h>

#include <string>

namespace brix::fileio {

// The signals someone sends to end the program.
inline constexpr int kTerminationSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM,
                                              SIGPIPE, SIGALRM,   SIGUSR1, SIGUSR2,
                                              SIGXCPU, SIGVTALRM, SIGPROF};

// Holds kTerminationSignals back for its lifetime, so that what is being written is written
// whole: a network list and its base's record both, and no temporary file left behind. A
// signal that came meanwhile takes effect when the outermost hold ends.
class TerminationHold {
 public:
  TerminationHold();
  ~TerminationHold();
  TerminationHold(const TerminationHold&) = delete;
  TerminationHold& operator=(const TerminationHold&) = delete;

 private:
  sigset_t previous_;
};

// The host path of a file of the program's own (its working index) that a termination signal
// removes; an empty path names none. Longer than 4095 bytes names none either.
void RemoveOnTermination(const std::string& hostPath);

// Removes that file. Async-signal-safe: for a signal handler.
void RemoveTerminationFile() noexcept;

}  // namespace brix::fileio
