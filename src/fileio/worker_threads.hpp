#pragma once
// Threads that help with one step of the work and are all joined before the step ends. Each
// runs with every signal blocked, so that the program's handlers run on the main thread alone,
// as they would without them; what a thread throws is kept and rethrown by Join once every
// thread has ended.

#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace brix::fileio {

// How many threads a step may keep busy at once, the main thread's included: the processors
// there are, at most a few (the steps that use them gain nothing from more), one when unknown.
unsigned WorkerBudget();

class WorkerThreads {
 public:
  WorkerThreads() = default;
  // Joins what is still running; a failure then is lost (Join is the way to see it).
  ~WorkerThreads();
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  // Runs `work` on a thread of its own. A thread that cannot be started throws here (the
  // threads started before keep running until Join).
  void Start(std::function<void()> work);
  // Waits for every thread; then rethrows what the thread started first of those that failed
  // threw.
  void Join();

 private:
  struct Worker {
    std::thread thread;
    std::exception_ptr failure;
  };
  // Stable addresses: a thread writes its own failure.
  std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace brix::fileio
