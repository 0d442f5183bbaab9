#pragma once
// The items of a list box or a dropped combo list: the selection and the first row shown.

#include <deque>
#include <string>

namespace brix::forms {

class ItemList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  // "" for an index outside the list.
  std::string At(int index) const;
  const std::deque<std::string>& Items() const { return items_; }
  void Add(std::string item) { items_.push_back(std::move(item)); }
  // Throws std::out_of_range for an index outside the list. Removing at either end takes the
  // same time however long the list is.
  void Remove(int index);
  // No items, no selection, scrolled to the top.
  void Clear();

  int Index() const { return index_; }
  // Throws std::out_of_range outside -1..Count()-1.
  void Select(int index);
  int Top() const { return top_; }
  // Scrolls by `delta` rows within a view of `rows`.
  void Scroll(int delta, int rows);
  // Scrolls so that the selected item lies in a view of `rows`.
  void ShowSelected(int rows);

  // The index a navigation key leads to from the selection (-1: the key moves nothing).
  // Up/Down step, PageUp/PageDown go a view of `rows`, Home/End the ends.
  enum class Move { Up, Down, PageUp, PageDown, Home, End };
  int Target(Move move, int rows) const;
  // The next item after the selection, wrapping, whose first byte is `ch` (ASCII letters
  // without case), or -1.
  int NextWithInitial(unsigned char ch) const;
  // The first item whose text is exactly `text`, or -1.
  int Find(const std::string& text) const;

 private:
  std::deque<std::string> items_;
  int index_ = -1;
  int top_ = 0;
};

}  // namespace brix::forms
