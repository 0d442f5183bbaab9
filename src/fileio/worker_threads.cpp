#include "fileio/worker_threads.hpp"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <utility>

namespace brix::fileio {

namespace {

// Every signal blocked on the calling thread while it lives, the mask before put back after.
class AllSignalsBlocked {
 public:
  AllSignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous_);
  }
  ~AllSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  AllSignalsBlocked(const AllSignalsBlocked&) = delete;
  AllSignalsBlocked& operator=(const AllSignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace

unsigned WorkerBudget() {
  constexpr unsigned kMost = 4;
  return std::clamp(std::thread::hardware_concurrency(), 1U, kMost);
}

WorkerThreads::~WorkerThreads() {
  for (const std::unique_ptr<Worker>& worker : workers_) {
    if (worker->thread.joinable()) worker->thread.join();
  }
}

void WorkerThreads::Start(std::function<void()> work) {
  // Room first: once the thread runs, nothing may fail before it is kept.
  workers_.reserve(workers_.size() + 1);
  auto worker = std::make_unique<Worker>();
  Worker* const own = worker.get();
  // A new thread takes the mask of the thread that makes it: blocked from its first
  // instruction, so that no signal can reach it in between.
  const AllSignalsBlocked blocked;
  own->thread = std::thread([own, work = std::move(work)] {
    try {
      work();
    } catch (...) {
      own->failure = std::current_exception();
    }
  });
  workers_.push_back(std::move(worker));
}

void WorkerThreads::Join() {
  for (const std::unique_ptr<Worker>& worker : workers_) {
    if (worker->thread.joinable()) worker->thread.join();
  }
  std::exception_ptr failure;
  for (const std::unique_ptr<Worker>& worker : workers_) {
    if (!failure) failure = worker->failure;
  }
  workers_.clear();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace brix::fileio
