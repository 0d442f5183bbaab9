#pragma once
// A combo box (style 0): an edit part that behaves as a text box, an arrow in the rightmost
// cell, and a list that drops down over whatever lies below. Choosing an item puts its text
// in the edit part and raises Click; typing raises none.

#include "forms/control.hpp"
#include "forms/item_list.hpp"
#include "forms/text_editor.hpp"

namespace brix::forms {

class ComboBox : public Control {
 public:
  ComboBox(Window& window, const ControlTemplate& design);

  std::string Text() const override { return editor_.Text(); }
  // The selected item becomes the one of that text, or none; raises no Click.
  void SetText(std::string text) override;

  int ListCount() const override { return items_.Count(); }
  std::string List(int index) const override { return items_.At(index); }
  void AddItem(std::string item) override { items_.Add(std::move(item)); }
  void RemoveItem(int index) override;
  int ListIndex() const override { return items_.Index(); }
  // An item: its text goes to the edit part and Click is raised. -1: the edit part empties.
  void SetListIndex(int index) override;

  // Rows the dropped list shows at most before it scrolls.
  static constexpr int kDropRows = 8;

  void Draw(Canvas& canvas, bool focused) const override;
  void DrawOverlay(Canvas& screen, int innerX, int innerY) const override;
  std::optional<CursorPos> Caret() const override;
  bool HandleKey(const InputEvent& event) override;
  void HandleMouse(const InputEvent& event, int x, int y) override;
  bool HandleOverlayMouse(const InputEvent& event, int x, int y) override;
  bool OverlayOpen() const override { return dropped_; }
  void CloseOverlay() override { dropped_ = false; }
  void OnFocusEnter(FocusReason reason) override;
  void OnFocusLeave() override;

  void Open();

 private:
  int EditWidth() const { return Width() > 1 ? Width() - 1 : Width(); }
  // The dropped list in screen cells, frame included, for a screen of `rows` rows.
  Rect DropRect(int innerX, int innerY, int screenRows) const;
  void Choose(int index);
  bool HandleDroppedKey(const InputEvent& event);
  bool HandleLockedKey(const InputEvent& event);

  TextEditor editor_;
  ItemList items_;
  ItemList drop_;  // the open list's highlight and scrolling, over a copy of the items
  bool dropped_ = false;
  bool hasFocus_ = false;
  mutable Rect lastDrop_;
};

}  // namespace brix::forms
