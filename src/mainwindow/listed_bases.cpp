/*
 * Keeps names end to end in one buffer and record numbers in a parallel one, with a slot meaning
 * the same base in both. While names share one length a position is a multiplication; the first
 * name of another length switches to stored end offsets until the list is cleared.
 */
#include "mainwindow/listed_bases.hpp"

#include <algorithm>

namespace brix::mainwindow {

std::string_view ListedBases::At(int index) const {
  const std::size_t slot = Slot(index);
  if (!ragged_) return std::string_view(names_.Data() + slot * width_, width_);
  const std::size_t start = slot == 0 ? 0 : nameEnds_[slot - 1];
  return std::string_view(names_.Data() + start, nameEnds_[slot] - start);
}

int ListedBases::IndexOf(std::int32_t recordNumber) const {
  const std::int32_t* first = records_.Data();
  const std::int32_t* last = first + records_.Size();
  const std::int32_t* at = std::find(first, last, recordNumber);
  return at == last ? -1 : static_cast<int>(at - first);
}

void ListedBases::Reserve(std::size_t count, std::size_t nameBytes) {
  names_.Reserve(nameBytes);
  records_.Reserve(count);
}

void ListedBases::Add(std::string_view longName, std::int32_t recordNumber) {
  if (records_.Size() == 0) {
    width_ = longName.size();
    ragged_ = false;
  }
  if (!ragged_ && longName.size() != width_) MakeRagged();
  names_.Append(longName.data(), longName.size());
  if (ragged_) nameEnds_.PushBack(names_.Size());
  records_.PushBack(recordNumber);
}

// Must run before the new name is appended, as it rebuilds ends only for names already stored:
// three names of 40 bytes give 40, 80 and 120.
void ListedBases::MakeRagged() {
  nameEnds_.Clear();
  nameEnds_.Reserve(2 * records_.Size());
  for (std::size_t slot = 1; slot <= records_.Size(); ++slot) nameEnds_.PushBack(slot * width_);
  ragged_ = true;
}

void ListedBases::Clear() {
  width_ = 0;
  ragged_ = false;
  names_.Clear();
  nameEnds_.Clear();
  records_.Clear();
}

}  // namespace brix::mainwindow
