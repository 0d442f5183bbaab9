#pragma once
// How far a file that is still being written may be read: the writer says what the file holds
// as each piece reaches it, and a reader that follows it waits for the bytes it needs, so that
// it reads what was written, never a part still to come.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace brix::fileio {

class FileGrowth {
 public:
  // The writer: the file's first `size` bytes are in it.
  void Grew(std::uint64_t size);
  // The reader needs no byte from `end` on.
  void EndsAt(std::uint64_t end);
  // Nothing more comes: the reader ends where it stands, short of what it needs.
  void Stop();

  // The end of the bytes that may be read from `offset` on, after waiting until there is one
  // at least or nothing more comes; `offset` itself when nothing more does.
  std::uint64_t ReadableFrom(std::uint64_t offset);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t size_ = 0;
  std::uint64_t end_ = UINT64_MAX;
  bool stopped_ = false;
};

}  // namespace brix::fileio
