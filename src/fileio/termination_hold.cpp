#include "fileio/termination_hold.hpp"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace brix::fileio {

namespace {

// Read from a signal handler: the path is cleared before it changes, so a handler never sees
// half of one.
char g_removePath[4096] = {};
volatile std::sig_atomic_t g_haveRemovePath = 0;

}  // namespace

TerminationHold::TerminationHold() {
  sigset_t held;
  sigemptyset(&held);
  for (int s : kTerminationSignals) sigaddset(&held, s);
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

TerminationHold::~TerminationHold() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

void RemoveOnTermination(const std::string& hostPath) {
  g_haveRemovePath = 0;
  if (hostPath.empty() || hostPath.size() >= sizeof g_removePath) return;
  std::memcpy(g_removePath, hostPath.c_str(), hostPath.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_haveRemovePath = 1;
}

void RemoveTerminationFile() noexcept {
  if (g_haveRemovePath) ::unlink(g_removePath);
}

}  // namespace brix::fileio
