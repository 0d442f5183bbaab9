#pragma once
// The items of a list box or a dropped combo list: the selection and the first row shown.
// The items are the list's own, or those of a source kept elsewhere.

#include <deque>
#include <string>
#include <string_view>

#include "forms/item_source.hpp"

namespace brix::forms {

class ItemList {
 public:
  int Count() const;
  // "" for an index outside the list.
  std::string At(int index) const;
  // The same without a copy, holding until the list is next asked; `index` must lie in the
  // list.
  std::string_view View(int index) const;
  // The list's own items (none while it shows a source).
  const std::deque<std::string>& Items() const { return items_; }
  // An item of the list's own: throws std::logic_error while it shows a source.
  void Add(std::string item);
  // Throws std::out_of_range for an index outside the list, std::logic_error while it shows a
  // source. Removing at either end takes the same time however long the list is.
  void Remove(int index);
  // No items, no source, no selection, scrolled to the top.
  void Clear();
  // The items of `source`, which must outlive its use here, in place of any the list held: no
  // selection, scrolled to the top. Set again whenever the source's items change; nullptr goes
  // back to items of the list's own, none.
  void SetSource(const ItemSource* source);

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
  const ItemSource* source_ = nullptr;
  int index_ = -1;
  int top_ = 0;
};

}  // namespace brix::forms
