#include "mainwindow/listed_bases.hpp"

#include <algorithm>

namespace brix::mainwindow {

std::string_view ListedBases::At(int index) const {
  const std::size_t slot = Slot(index);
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
  nameEnds_.Reserve(count);
  records_.Reserve(count);
}

void ListedBases::Add(std::string_view longName, std::int32_t recordNumber) {
  names_.Append(longName.data(), longName.size());
  nameEnds_.PushBack(names_.Size());
  records_.PushBack(recordNumber);
}

void ListedBases::Clear() {
  names_.Clear();
  nameEnds_.Clear();
  records_.Clear();
}

}  // namespace brix::mainwindow
