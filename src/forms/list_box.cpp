/*
 * Turns keys, clicks and wheel turns into changes of the selection and the first visible row, both
 * kept in items_, and draws the rows from them. Keys and clicks pass through Choose, which drops a
 * target that changes nothing, to SetListIndex, which selects, scrolls and raises Click. The wheel
 * moves the view alone, so the selection may lie out of sight. Drawing, hit testing and scrolling
 * share ItemArea, which keeps them in step with the frame.
 */
#include "forms/list_box.hpp"

#include "forms/style.hpp"

namespace brix::forms {

namespace {
constexpr std::uint8_t kShownMark = 0x11;  // ◄, at the row's right end
}  // namespace

Rect ListBox::ItemArea() const {
  // A frame takes a cell on each side and must leave one inside, hence the minimum of 3; a smaller
  // box gives all its cells to items. Draw repeats this test, so the two must change together.
  if (BorderStyle() != kBorderNone && Height() >= 3 && Width() >= 3) {
    return Rect{1, 1, Width() - 2, Height() - 2};
  }
  return Rect{0, 0, Width(), Height()};
}

void ListBox::SetText(std::string text) {
  const int index = items_.Find(text);
  if (index >= 0) SetListIndex(index);
}

void ListBox::RemoveItem(int index) {
  items_.Remove(index);
  // Later items move down by one: a mark at 5 becomes 4 when item 2 goes, and -1 when item 5 goes.
  // Remove has already thrown for a bad index, so a mark of -1 stays as it is.
  if (index == shown_) shown_ = -1;
  if (index < shown_) --shown_;
  items_.Scroll(0, ItemArea().h);
}

void ListBox::OnResized() {
  const int rows = ItemArea().h;
  items_.Scroll(0, rows);
  items_.ShowSelected(rows);
}

void ListBox::SetListIndex(int index) {
  const int before = items_.Index();
  items_.Select(index);
  items_.ShowSelected(ItemArea().h);
  // Raised last, so that a handler sees the new selection already scrolled into view.
  if (index >= 0 && index != before) Raise(Event::Click);
}

void ListBox::Choose(int index) {
  // Target and NextWithInitial give -1 for "nowhere to go"; passed on, it would clear the
  // selection.
  if (index < 0 || index == items_.Index()) return;
  SetListIndex(index);
}

void ListBox::Draw(Canvas& canvas, bool focused) const {
  const Cell plain = Plain();
  canvas.Fill(0, 0, Width(), Height(), plain);
  if (BorderStyle() != kBorderNone && Height() >= 3 && Width() >= 3) {
    canvas.Frame(0, 0, Width(), Height(), kSingleFrame, BoxFrameStyle(BackColor(), Enabled()));
  }
  const Rect area = ItemArea();
  Canvas inner = canvas.Sub(area.x, area.y, area.w, area.h);
  for (int row = 0; row < area.h; ++row) {
    const int index = items_.Top() + row;
    if (index >= items_.Count()) break;
    Cell style = plain;
    if (index == items_.Index()) {
      style = Enabled() ? SelectedStyle(focused) : plain;
      // A disabled list draws its selected row in plain colours, so the underline is what tells it
      // apart.
      style.underline = !focused || !Enabled();
      inner.Fill(0, row, area.w, 1, style);
    }
    inner.Text(0, row, items_.View(index), style);
    if (index == shown_ && area.w > 1) inner.Put(area.w - 1, row, Styled(kShownMark, style));
  }
}

std::optional<CursorPos> ListBox::Caret() const {
  const Rect area = ItemArea();
  if (area.w <= 0 || area.h <= 0) return std::nullopt;
  // Without a selection the caret waits on the first row; with the selection scrolled out of view
  // there is none.
  const int row = items_.Index() < 0 ? 0 : items_.Index() - items_.Top();
  if (row < 0 || row >= area.h) return std::nullopt;
  return CursorPos{area.x, area.y + row};
}

bool ListBox::HandleKey(const InputEvent& event) {
  const int rows = ItemArea().h;
  using Move = ItemList::Move;
  switch (event.key) {
    case Key::Up:
      Choose(items_.Target(Move::Up, rows));
      return true;
    case Key::Down:
      Choose(items_.Target(Move::Down, rows));
      return true;
    case Key::PageUp:
      Choose(items_.Target(Move::PageUp, rows));
      return true;
    case Key::PageDown:
      Choose(items_.Target(Move::PageDown, rows));
      return true;
    case Key::Home:
      Choose(items_.Target(Move::Home, rows));
      return true;
    case Key::End:
      Choose(items_.Target(Move::End, rows));
      return true;
    case Key::Char:
      if (event.ch > ' ' && !event.alt) {
        Choose(items_.NextWithInitial(event.ch));
        return true;
      }
      return false;
    default:
      return false;
  }
}

void ListBox::HandleMouse(const InputEvent& event, int x, int y) {
  const Rect area = ItemArea();
  switch (event.mouse) {
    case MouseAction::WheelUp:
      items_.Scroll(-3, area.h);
      return;
    case MouseAction::WheelDown:
      items_.Scroll(3, area.h);
      return;
    case MouseAction::Click:
    case MouseAction::DoubleClick: {
      if (!area.Contains(x, y)) return;
      const int index = items_.Top() + (y - area.y);
      if (index >= items_.Count()) return;
      Choose(index);
      if (event.mouse == MouseAction::DoubleClick) Raise(Event::DblClick);
      return;
    }
    default:
      return;
  }
}

}  // namespace brix::forms
