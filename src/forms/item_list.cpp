/*
 * Keeps a list's items, its selected index (-1 for none) and its first visible row. Items are
 * either its own or read from an external source, and while a source is set, adding and removing
 * throw. Target and the searches only compute an index; Select stores it without scrolling, so
 * ShowSelected must follow to bring it into view.
 */
#include "forms/item_list.hpp"

#include <algorithm>
#include <stdexcept>

#include "forms/access_key.hpp"

namespace brix::forms {

namespace {

void RefuseWhileShowing(const ItemSource* source) {
  if (source != nullptr) throw std::logic_error("the list shows items kept elsewhere");
}

}  // namespace

int ItemList::Count() const {
  return source_ != nullptr ? source_->Count() : static_cast<int>(items_.size());
}

std::string ItemList::At(int index) const {
  if (index < 0 || index >= Count()) return {};
  return std::string(View(index));
}

// Does no range check of its own, so the index must be within 0 to Count() - 1.
std::string_view ItemList::View(int index) const {
  return source_ != nullptr ? source_->At(index) : items_[static_cast<std::size_t>(index)];
}

void ItemList::Add(std::string item) {
  RefuseWhileShowing(source_);
  items_.push_back(std::move(item));
}

void ItemList::Remove(int index) {
  RefuseWhileShowing(source_);
  if (index < 0 || index >= Count()) {
    throw std::out_of_range("list item " + std::to_string(index) + " does not exist");
  }
  items_.erase(items_.begin() + index);
  // Keeps the same item selected: with 5 selected, removing 2 makes it 4.
  if (index_ == index) {
    index_ = -1;
  } else if (index_ > index) {
    --index_;
  }
  top_ = std::clamp(top_, 0, std::max(Count() - 1, 0));
}

// Also detaches a source, after which Add works again.
void ItemList::Clear() { SetSource(nullptr); }

void ItemList::SetSource(const ItemSource* source) {
  items_.clear();
  // Only the pointer is kept, so the source must outlive its use here.
  source_ = source;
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
  // The last page stays full: 10 items in 4 rows give a top of at most 6.
  const int maxTop = std::max(Count() - std::max(rows, 1), 0);
  top_ = std::clamp(top_ + delta, 0, maxTop);
}

void ItemList::ShowSelected(int rows) {
  rows = std::max(rows, 1);
  if (index_ < 0) return;
  if (index_ < top_) top_ = index_;
  // Scrolls just far enough: item 9 in 4 rows gives top 6, showing 6 to 9.
  if (index_ >= top_ + rows) top_ = index_ - rows + 1;
}

int ItemList::Target(Move move, int rows) const {
  if (Count() == 0) return -1;
  const int last = Count() - 1;
  // A page is one row short of the view: with 5 rows, PageDown from 2 goes to 6.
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
    // Starts after the selection and wraps round to it last: from 3 of 5 items the order is 4, 0,
    // 1, 2, 3. Without a selection it starts at 0.
    const int i = (std::max(index_, -1) + step + Count()) % Count();
    const std::string_view item = View(i);
    if (!item.empty() && FoldKey(static_cast<unsigned char>(item[0])) == wanted) return i;
  }
  return -1;
}

int ItemList::Find(const std::string& text) const {
  for (int i = 0; i < Count(); ++i) {
    if (View(i) == text) return i;
  }
  return -1;
}

}  // namespace brix::forms
