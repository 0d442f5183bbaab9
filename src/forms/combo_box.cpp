/*
 * Joins an editor, the item list and, while dropped, a copy of the items whose highlight moves
 * without touching the selection. Keys go to the dropped list first, then to the locked path, and
 * only then to opening, stepping or editing. Enter or a click on a row closes the list and ends in
 * Choose, which sets selection and text and raises Click. DrawOverlay records where the list
 * stands, and HandleOverlayMouse tests the mouse against that record.
 */
#include "forms/combo_box.hpp"

#include <algorithm>

#include "forms/style.hpp"

namespace brix::forms {

namespace {
constexpr std::uint8_t kArrow = 0x19;
}

ComboBox::ComboBox(Window& window, const ControlTemplate& design)
    : Control(window, design), editor_(false) {
  editor_.SetText(design.caption);
}

void ComboBox::SetText(std::string text) {
  // Must come before the move below, which gives the text away.
  items_.Select(items_.Find(text));
  editor_.SetText(std::move(text));
}

void ComboBox::RemoveItem(int index) {
  items_.Remove(index);
  // An open list would still show the removed item, and its row numbers would no longer match
  // items_.
  dropped_ = false;
}

void ComboBox::SetListIndex(int index) {
  items_.Select(index);
  if (index < 0) {
    editor_.SetText({});
    return;
  }
  Choose(index);
}

// Selection and text are both in place before Click is raised, so a handler reads the new choice.
// The index must be that of an item; SetListIndex deals with negative ones itself.
void ComboBox::Choose(int index) {
  items_.Select(index);
  editor_.SetText(items_.At(index));
  if (hasFocus_) editor_.SelectAll();
  Raise(Event::Click);
}

void ComboBox::Open() {
  drop_ = ItemList();
  for (const auto& item : items_.Items()) drop_.Add(item);
  // With nothing selected the highlight starts on the first item. With no items it is -1, and
  // Enter then closes the list without choosing.
  drop_.Select(items_.Index() >= 0 ? items_.Index() : (items_.Count() > 0 ? 0 : -1));
  drop_.ShowSelected(kDropRows);
  dropped_ = true;
}

void ComboBox::Draw(Canvas& canvas, bool focused) const {
  const Cell plain = Plain();
  canvas.Fill(0, 0, Width(), 1, plain);
  const int cols = EditWidth();
  if (focused) editor_.CaretCell(cols, 1);
  Canvas edit = canvas.Sub(0, 0, cols, 1);
  editor_.Draw(edit, cols, 1, plain, SelectedStyle(true));
  if (Width() > 1) {
    // The arrow wears the focus's style: the focus shows whether or not text is selected.
    Cell arrow = focused ? SelectedStyle(true) : PlainStyle(7, 0, Enabled());
    arrow.ch = kArrow;
    canvas.Put(Width() - 1, 0, arrow);
  }
}

Rect ComboBox::DropRect(int innerX, int innerY, int screenRows) const {
  const int rows = std::clamp(drop_.Count(), 1, kDropRows);
  Rect rect{innerX + Left(), innerY + Top() + 1, std::max(Width(), 3), rows + 2};
  // A list that does not fit below goes above the edit line. With 25 rows, the edit line on row 20
  // and 8 items, the height is 10 and 21 + 10 > 25, so it covers rows 10 to 19. Without room above
  // either, it is pushed up from the bottom edge and may cover the edit line.
  if (rect.y + rect.h > screenRows) {
    rect.y = innerY + Top() - rect.h;
    if (rect.y < 0) rect.y = std::max(screenRows - rect.h, 0);
  }
  return rect;
}

void ComboBox::DrawOverlay(Canvas& screen, int innerX, int innerY) const {
  if (!dropped_) return;
  lastDrop_ = DropRect(innerX, innerY, screen.GridHeight());
  const Rect& r = lastDrop_;
  const Cell plain{' ', 0, 7};
  screen.Fill(r.x, r.y, r.w, r.h, plain);
  screen.Frame(r.x, r.y, r.w, r.h, kSingleFrame, plain);
  for (int row = 0; row < r.h - 2; ++row) {
    const int index = drop_.Top() + row;
    if (index >= drop_.Count()) break;
    Cell style = index == drop_.Index() ? SelectedStyle(true) : plain;
    Canvas line = screen.Sub(r.x + 1, r.y + 1 + row, r.w - 2, 1);
    line.Fill(0, 0, r.w - 2, 1, style);
    line.Text(0, 0, drop_.At(index), style);
  }
}

std::optional<CursorPos> ComboBox::Caret() const {
  if (dropped_) return std::nullopt;
  const CursorPos cell = editor_.CaretCell(EditWidth(), 1);
  return CursorPos{cell.x, 0};
}

// Three ways out: highlight keeps the list open, break closes it without choosing, and false
// leaves the key unused with the list still open.
bool ComboBox::HandleDroppedKey(const InputEvent& event) {
  using Move = ItemList::Move;
  const int rows = std::clamp(drop_.Count(), 1, kDropRows);
  auto highlight = [&](int index) {
    // A negative index leaves the highlight where it is.
    if (index >= 0) drop_.Select(index);
    drop_.ShowSelected(rows);
    return true;
  };
  switch (event.key) {
    case Key::Up:
      if (event.alt) break;
      return highlight(drop_.Target(Move::Up, rows));
    case Key::Down:
      if (event.alt) break;
      return highlight(drop_.Target(Move::Down, rows));
    case Key::PageUp:
      return highlight(drop_.Target(Move::PageUp, rows));
    case Key::PageDown:
      return highlight(drop_.Target(Move::PageDown, rows));
    case Key::Home:
      return highlight(drop_.Target(Move::Home, rows));
    case Key::End:
      return highlight(drop_.Target(Move::End, rows));
    case Key::F4:
      break;
    case Key::Char:
      if (event.alt) return false;
      if (event.ch == kKeyEnter) {
        // Closed before Choose raises Click, so a handler finds the list already shut.
        dropped_ = false;
        if (drop_.Index() >= 0) Choose(drop_.Index());
        return true;
      }
      if (event.ch == kKeyEscape) break;
      // Space and the remaining control characters are swallowed below, so they do not reach the
      // edit part.
      if (event.ch > ' ') return highlight(drop_.NextWithInitial(event.ch));
      return true;
    default:
      return false;
  }
  dropped_ = false;  // Esc, F4, Alt+Up or Alt+Down close without a change
  return true;
}

bool ComboBox::HandleKey(const InputEvent& event) {
  if (dropped_) return HandleDroppedKey(event);
  if (Locked()) return HandleLockedKey(event);
  if ((event.key == Key::Down && event.alt) || event.key == Key::F4) {
    Open();
    return true;
  }
  if (event.key == Key::Up || event.key == Key::Down) {
    if (event.alt) return true;
    const int target =
        items_.Target(event.key == Key::Up ? ItemList::Move::Up : ItemList::Move::Down, 1);
    // A step that leads back to the selected item raises no second Click.
    if (target >= 0 && target != items_.Index()) Choose(target);
    return true;
  }
  bool changed = false;
  const bool used = editor_.HandleKey(event, EditWidth(), 1, changed);
  // Typing keeps the selection in step with the text: the matching item or none, without a Click.
  if (changed) items_.Select(items_.Find(editor_.Text()));
  return used;
}

// Opening the list or stepping through it would choose another item.
bool ComboBox::HandleLockedKey(const InputEvent& event) {
  if (event.key == Key::Up || event.key == Key::Down || event.key == Key::F4) {
    Refuse();
    return true;
  }
  bool refused = false;
  const bool used = editor_.HandleKeyLocked(event, EditWidth(), 1, refused);
  if (refused) Refuse();
  return used;
}

void ComboBox::HandleMouse(const InputEvent& event, int x, int /*y*/) {
  if (event.mouse != MouseAction::Click && event.mouse != MouseAction::DoubleClick) return;
  // At width 1 no arrow is drawn and the single cell belongs to the edit part.
  if (Width() > 1 && x == Width() - 1) {
    if (Locked()) {
      Refuse();
    } else if (dropped_) {
      dropped_ = false;
    } else {
      Open();
    }
    return;
  }
  editor_.Click(x, 0, EditWidth(), 1);
}

bool ComboBox::HandleOverlayMouse(const InputEvent& event, int x, int y) {
  if (!dropped_ || !lastDrop_.Contains(x, y)) return false;
  const int rows = lastDrop_.h - 2;
  switch (event.mouse) {
    case MouseAction::WheelUp:
      drop_.Scroll(-1, rows);
      break;
    case MouseAction::WheelDown:
      drop_.Scroll(1, rows);
      break;
    case MouseAction::Click:
    case MouseAction::DoubleClick: {
      const int row = y - lastDrop_.y - 1;
      const int index = drop_.Top() + row;
      // Frame cells and rows past the last item choose nothing, yet the click counts as used. With
      // the list at y = 10 and Top() = 3, a click at y = 12 is row 1, item 4.
      if (row < 0 || row >= rows || x == lastDrop_.x || x == lastDrop_.x + lastDrop_.w - 1 ||
          index >= drop_.Count()) {
        break;
      }
      dropped_ = false;
      Choose(index);
      break;
    }
    default:
      break;
  }
  return true;
}

void ComboBox::OnFocusEnter(FocusReason reason) {
  hasFocus_ = true;
  // Only arriving by Tab or Shift+Tab selects the whole text; other reasons leave the selection
  // alone.
  if (reason == FocusReason::Tab || reason == FocusReason::BackTab) editor_.SelectAll();
}

void ComboBox::OnFocusLeave() {
  hasFocus_ = false;
  // Leaving the control drops the highlight without choosing it.
  dropped_ = false;
  editor_.ClearSelection();
  editor_.ResetScroll();
}

}  // namespace brix::forms
