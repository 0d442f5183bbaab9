#pragma once
// A list box: items, the selected one highlighted, scrolling; a letter jumps to the next item
// that starts with it, a double click raises DblClick. Border style 1 frames it. One item may
// be marked as the one shown: a mark at the right end of its row, whatever the selection and
// the focus. The items are the list's own, or those of a source it asks for the rows it needs.

#include "forms/control.hpp"
#include "forms/item_list.hpp"

namespace brix::forms {

class ListBox : public Control {
 public:
  ListBox(Window& window, const ControlTemplate& design) : Control(window, design) {}

  // The selected item, "" when none.
  std::string Text() const override { return items_.At(items_.Index()); }
  // Selects the first item of that text, if any.
  void SetText(std::string text) override;

  int ListCount() const override { return items_.Count(); }
  std::string List(int index) const override { return items_.At(index); }
  void AddItem(std::string item) override { items_.Add(std::move(item)); }
  // Scrolls back so that no empty rows stand below the last item.
  void RemoveItem(int index) override;
  // In one step, however many items the list holds; a source it showed is let go.
  void Clear() override { SetSource(nullptr); }
  // Shows the items of `source` (kept elsewhere, outliving their use here) in place of any it
  // held, however many: no selection, no item shown, scrolled to the top. Set it again
  // whenever the source's items change. AddItem and RemoveItem throw std::logic_error while a
  // source is shown.
  void SetSource(const ItemSource* source) {
    items_.SetSource(source);
    shown_ = -1;
  }
  int ListIndex() const override { return items_.Index(); }
  // Raises Click when the selection changes to an item.
  void SetListIndex(int index) override;
  int TopIndex() const { return items_.Top(); }
  // The item that stands for what the window shows elsewhere (the record on display), marked
  // apart from the selection and the focus; -1 for none. Kept by index: set it again when
  // items are added (removing and clearing keep it right).
  int ShownIndex() const { return shown_; }
  void SetShownIndex(int index) { shown_ = index; }

  void Draw(Canvas& canvas, bool focused) const override;
  std::optional<CursorPos> Caret() const override;
  bool HandleKey(const InputEvent& event) override;
  void HandleMouse(const InputEvent& event, int x, int y) override;
  // A taller list shows as many items as fit: it scrolls back when rows stand empty below the
  // last item, and a shorter one keeps the selection in view.
  void OnResized() override;

 private:
  Rect ItemArea() const;
  void Choose(int index);

  ItemList items_;
  int shown_ = -1;
};

}  // namespace brix::forms
