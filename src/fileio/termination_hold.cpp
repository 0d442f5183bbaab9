#include "fileio/termination_hold.hpp"

#include <pthread.h>

#include <initializer_list>

namespace brix::fileio {

TerminationHold::TerminationHold() {
  sigset_t held;
  sigemptyset(&held);
  for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&held, s);
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

TerminationHold::~TerminationHold() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace brix::fileio
