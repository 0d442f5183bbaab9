/*
 * Passes pieces from a filling to a taking thread under one mutex: Hand publishes a piece and
 * waits for a free slot, Take waits for a piece, and Taken frees its slot.
 */
#include "fileio/piece_ring.hpp"

namespace brix::fileio {

PieceRing::PieceRing(std::size_t slots, std::size_t slotBytes) : sizes_(slots) {
  slots_.reserve(slots);
  for (std::size_t i = 0; i < slots; ++i) {
    slots_.push_back(std::make_unique_for_overwrite<char[]>(slotBytes));
  }
}

char* PieceRing::Hand(std::size_t size) {
  std::unique_lock lock(mutex_);
  sizes_[handed_ % slots_.size()] = size;
  ++handed_;
  changed_.notify_all();
  // With 3 slots, handing the third piece while none is taken waits here until Taken raises taken_
  // to 1.
  changed_.wait(lock, [&] { return abandoned_ || handed_ - taken_ < slots_.size(); });
  if (abandoned_) throw Abandoned();
  return slots_[handed_ % slots_.size()].get();
}

void PieceRing::Finish() {
  const std::lock_guard lock(mutex_);
  finished_ = true;
  changed_.notify_all();
}

std::size_t PieceRing::Drain() {
  std::unique_lock lock(mutex_);
  finished_ = true;
  changed_.notify_all();
  changed_.wait(lock, [&] { return abandoned_ || taken_ == handed_; });
  if (abandoned_) throw Abandoned();
  return handed_;
}

std::optional<std::string_view> PieceRing::Take() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return taken_ < handed_ || finished_; });
  if (taken_ == handed_) return std::nullopt;
  const std::size_t slot = taken_ % slots_.size();
  // The view holds until Taken is called; a second Take before that gives the same piece again.
  return std::string_view(slots_[slot].get(), sizes_[slot]);
}

void PieceRing::Taken() {
  const std::lock_guard lock(mutex_);
  ++taken_;
  changed_.notify_all();
}

void PieceRing::Abandon() {
  const std::lock_guard lock(mutex_);
  abandoned_ = true;
  changed_.notify_all();
}

}  // namespace brix::fileio
