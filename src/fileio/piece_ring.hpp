#pragma once
// A few buffers that one thread fills with the pieces of a file in order while another takes
// them in the same order and writes them out, so that making the bytes and writing them
// overlap while the memory stays that of a few pieces.

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace brix::fileio {

class PieceRing {
 public:
  // What Hand throws once the taking side has given up.
  struct Abandoned : std::runtime_error {
    Abandoned() : std::runtime_error("the pieces are no longer taken") {}
  };

  PieceRing(std::size_t slots, std::size_t slotBytes);

  // The filling side. The buffer to fill first.
  char* First() { return slots_.front().get(); }
  // The buffer last given holds the next piece, its first `size` bytes; returns the buffer to
  // fill next once it is free, or throws Abandoned.
  char* Hand(std::size_t size);
  // No piece comes after those handed: the filling side is done or gave up.
  void Finish();
  // No piece comes after those handed, and the filling side waits until every one of them is
  // taken and done with, to go on with the buffers itself. Returns how many were handed, or
  // throws Abandoned.
  std::size_t Drain();

  // The taking side. The next piece in order, waiting for it; nothing once every piece handed
  // was taken and no more come.
  std::optional<std::string_view> Take();
  // The piece Take gave last is done with: its buffer may be filled again.
  void Taken();
  // No more pieces are taken: Hand throws from now on.
  void Abandon();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<char[]>> slots_;
  std::vector<std::size_t> sizes_;
  std::size_t handed_ = 0;  // pieces handed so far; piece n lies in slot n % slots
  std::size_t taken_ = 0;   // pieces done with
  bool finished_ = false;   // no piece comes after handed_
  bool abandoned_ = false;
};

}  // namespace brix::fileio
