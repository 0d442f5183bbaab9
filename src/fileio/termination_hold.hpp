#pragma once
// Holding back the signals that end the program while the board's files are being written.

#include <signal.h>

namespace brix::fileio {

// Holds SIGTERM, SIGHUP and SIGINT back for its lifetime, so that what is being written is
// written whole: a network list and its base's record both, and no temporary file left
// behind. A signal that came meanwhile takes effect when the outermost hold ends.
class TerminationHold {
 public:
  TerminationHold();
  ~TerminationHold();
  TerminationHold(const TerminationHold&) = delete;
  TerminationHold& operator=(const TerminationHold&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace brix::fileio
