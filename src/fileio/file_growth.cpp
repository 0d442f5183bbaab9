#include "fileio/file_growth.hpp"

#include <algorithm>

namespace brix::fileio {

void FileGrowth::Grew(std::uint64_t size) {
  const std::lock_guard lock(mutex_);
  size_ = size;
  changed_.notify_all();
}

void FileGrowth::EndsAt(std::uint64_t end) {
  const std::lock_guard lock(mutex_);
  end_ = end;
  changed_.notify_all();
}

void FileGrowth::Stop() {
  const std::lock_guard lock(mutex_);
  stopped_ = true;
  changed_.notify_all();
}

std::uint64_t FileGrowth::ReadableFrom(std::uint64_t offset) {
  std::unique_lock lock(mutex_);
  // Done waiting once a byte past `offset` is there, or everything the reader needs is.
  changed_.wait(lock, [&] { return stopped_ || std::min(size_, end_) > offset || size_ >= end_; });
  if (std::min(size_, end_) > offset) return std::min(size_, end_);
  return offset;
}

}  // namespace brix::fileio
