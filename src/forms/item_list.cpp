#include "forms/item_list.hpp"

#include <algorithm>
#include <stdexcept>

#include "forms/access_key.hpp"

namespace brix::forms {

std::string ItemList::At(int index) const {
  if (index < 0 || index >= Count()) return {};
  return items_[static_cast<std::size_t>(index)];
}

void ItemList::Remove(int index) {
  if (index < 0 || index >= Count()) {
    throw std::out_of_range("list item " + std::to_string(index) + " does not exist");
  }
  items_.erase(items_.begin() + index);
  if (index_ == index) {
    index_ = -1;
  } else if (index_ > index) {
    --index_;
  }
  top_ = std::clamp(top_, 0, std::max(Count() - 1, 0));
}

void ItemList::Clear() {
  items_.clear();
  index_ = -1;
  top_ = 0;
}

void ItemList::Select(int index) {
  if (index < -1 || index >= Count()) {
    throw std::out_of_range("list index " + std::to_string(index) + " is outside the list");
  }
  index_ = index;
}

void ItemList::Scroll(int delta, int rows) {
  const int maxTop = std::max(Count() - std::max(rows, 1), 0);
  top_ = std::clamp(top_ + delta, 0, maxTop);
}

void ItemList::ShowSelected(int rows) {
  rows = std::max(rows, 1);
  if (index_ < 0) return;
  if (index_ < top_) top_ = index_;
  if (index_ >= top_ + rows) top_ = index_ - rows + 1;
}

int ItemList::Target(Move move, int rows) const {
  if (items_.empty()) return -1;
  const int last = Count() - 1;
  const int page = std::max(rows - 1, 1);
  switch (move) {
    case Move::Up:
      return index_ < 0 ? 0 : std::max(index_ - 1, 0);
    case Move::Down:
      return std::min(index_ + 1, last);
    case Move::PageUp:
      return index_ < 0 ? 0 : std::max(index_ - page, 0);
    case Move::PageDown:
      return std::min(std::max(index_, 0) + page, last);
    case Move::Home:
      return 0;
    case Move::End:
      return last;
  }
  return -1;
}

int ItemList::NextWithInitial(unsigned char ch) const {
  const char wanted = FoldKey(ch);
  for (int step = 1; step <= Count(); ++step) {
    const int i = (std::max(index_, -1) + step + Count()) % Count();
    const std::string& item = items_[static_cast<std::size_t>(i)];
    if (!item.empty() && FoldKey(static_cast<unsigned char>(item[0])) == wanted) return i;
  }
  return -1;
}

int ItemList::Find(const std::string& text) const {
  const auto it = std::find(items_.begin(), items_.end(), text);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

}  // namespace brix::forms
