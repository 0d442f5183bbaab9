#pragma once
// Memory for a large table that lives only while one piece of work runs, taken from the system
// in one piece. A fresh process pays a fault for every page it touches first, which on a large
// board costs more than the work done in the table; where the host offers large pages, the
// table is asked to sit on them, so that it takes a few faults instead of hundreds.

#include <cstddef>

namespace brix::fileio {

class ScratchMemory {
 public:
  // At least `bytes` bytes, suitably aligned for any object; throws std::bad_alloc.
  explicit ScratchMemory(std::size_t bytes);
  ~ScratchMemory();
  ScratchMemory(const ScratchMemory&) = delete;
  ScratchMemory& operator=(const ScratchMemory&) = delete;

  void* Data() const { return data_; }

 private:
  void* map_ = nullptr;  // what the system gave, when the memory came from it directly
  std::size_t mapSize_ = 0;
  void* data_ = nullptr;
};

}  // namespace brix::fileio
