#include "fileio/scratch_memory.hpp"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace brix::fileio {

namespace {

// Smaller tables come from the ordinary heap.
constexpr std::size_t kDirectFrom = 256 * 1024;
// The size and alignment of a large page where the host has them.
constexpr std::size_t kLargePage = 2 * 1024 * 1024;
// Large pages only for a table of a few of them: the system fills a large page whole at the
// first touch, so a smaller table, often reserved beyond what it fills, would hold up to a
// large page of memory it never uses (about 2 MB more at a list of 20,000 bases).
constexpr std::size_t kLargePagesFrom = 2 * kLargePage;

}  // namespace

ScratchMemory::ScratchMemory(std::size_t bytes) {
  if (bytes < kDirectFrom) {
    data_ = ::operator new(bytes == 0 ? 1 : bytes);
    return;
  }
  // Whole large pages, and one more, so that an aligned run of them fits.
  const std::size_t pages = (bytes + kLargePage - 1) / kLargePage;
  mapSize_ = (pages + 1) * kLargePage;
  map_ = ::mmap(nullptr, mapSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map_ == MAP_FAILED) {
    map_ = nullptr;
    throw std::bad_alloc();
  }
  const auto start = reinterpret_cast<std::uintptr_t>(map_);
  const std::uintptr_t aligned = (start + kLargePage - 1) & ~std::uintptr_t{kLargePage - 1};
  data_ = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
  // Only advice: without large pages the memory is the same, in small pages.
  if (bytes >= kLargePagesFrom) ::madvise(data_, pages * kLargePage, MADV_HUGEPAGE);
#endif
}

ScratchMemory::~ScratchMemory() {
  if (map_ != nullptr) {
    ::munmap(map_, mapSize_);
  } else {
    ::operator delete(data_);
  }
}

}  // namespace brix::fileio
