#pragma once
// Memory for a large table, taken from the system in one piece. A fresh process pays a fault for
// every page it touches first, which on a large board costs more than the work done in the table;
// where the host offers large pages, the table is asked to sit on them, so that it takes a few
// faults instead of hundreds.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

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

// Plain values appended at the end, on scratch memory that doubles as it fills (the values
// are copied across, as a vector's are): for tables of hundreds of thousands of entries that
// a fresh process fills once and keeps.
template <typename T>
class ScratchVector {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  ScratchVector() = default;
  ScratchVector(ScratchVector&& other) noexcept { *this = std::move(other); }
  ScratchVector& operator=(ScratchVector&& other) noexcept {
    memory_ = std::move(other.memory_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
  }

  std::size_t Size() const { return size_; }
  const T* Data() const { return static_cast<const T*>(Start()); }
  const T& operator[](std::size_t index) const { return Data()[index]; }
  // Room for `count` values in all, taken now, so that filling up to it copies nothing. Memory
  // not filled stays the system's until touched.
  void Reserve(std::size_t count) {
    if (count > capacity_) Grow(count);
  }
  void PushBack(const T& value) { Append(&value, 1); }
  void Append(const T* values, std::size_t count) {
    if (count == 0) return;
    if (count > capacity_ - size_) Grow(size_ + count);
    std::memcpy(static_cast<T*>(Start()) + size_, values, count * sizeof(T));
    size_ += count;
  }
  // Gives back the memory too.
  void Clear() {
    memory_.reset();
    size_ = capacity_ = 0;
  }

 private:
  static constexpr std::size_t kFirstCapacity = 4096 / sizeof(T) + 1;

  void* Start() const { return memory_ ? memory_->Data() : nullptr; }
  void Grow(std::size_t needed) {
    const std::size_t capacity = std::max({needed, 2 * capacity_, kFirstCapacity});
    auto bigger = std::make_unique<ScratchMemory>(capacity * sizeof(T));
    if (size_ > 0) std::memcpy(bigger->Data(), Start(), size_ * sizeof(T));
    memory_ = std::move(bigger);
    capacity_ = capacity;
  }

  std::unique_ptr<ScratchMemory> memory_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace brix::fileio
