#include "forms/text_box.hpp"

#include "forms/style.hpp"

namespace brix::forms {

TextBox::TextBox(Window& window, const ControlTemplate& design)
    : Control(window, design), multiLine_(design.multiLine), editor_(design.multiLine) {
  editor_.SetText(design.caption);
}

void TextBox::SetText(std::string text) { editor_.SetText(std::move(text)); }

Rect TextBox::TextArea() const {
  if (BorderStyle() == kBorderNone) return Rect{0, 0, Width(), Height()};
  if (Height() >= 3) return Rect{1, 1, Width() - 2, Height() - 2};
  return Rect{1, 0, Width() - 2, Height()};
}

void TextBox::Draw(Canvas& canvas, bool focused) const {
  const Cell plain = Plain();
  canvas.Fill(0, 0, Width(), Height(), plain);
  if (BorderStyle() != kBorderNone) {
    const Cell frame = BoxFrameStyle(BackColor(), Enabled());
    if (Height() >= 3) {
      canvas.Frame(0, 0, Width(), Height(), kSingleFrame, frame);
    } else {
      for (int row = 0; row < Height(); ++row) {
        canvas.Put(0, row, Styled(kSingleFrame.vertical, frame));
        canvas.Put(Width() - 1, row, Styled(kSingleFrame.vertical, frame));
      }
    }
  }
  const Rect area = TextArea();
  if (area.w <= 0 || area.h <= 0) return;
  if (focused) editor_.CaretCell(area.w, area.h);
  Canvas inner = canvas.Sub(area.x, area.y, area.w, area.h);
  Cell selected = plain;
  selected.fg = plain.bg;
  selected.bg = plain.fg;
  selected.reverse = true;
  editor_.Draw(inner, area.w, area.h, plain, selected);
}

std::optional<CursorPos> TextBox::Caret() const {
  const Rect area = TextArea();
  if (area.w <= 0 || area.h <= 0) return std::nullopt;
  const CursorPos cell = editor_.CaretCell(area.w, area.h);
  return CursorPos{area.x + cell.x, area.y + cell.y};
}

bool TextBox::HandleKey(const InputEvent& event) {
  const Rect area = TextArea();
  bool changed = false;
  return editor_.HandleKey(event, area.w, area.h, changed);
}

void TextBox::HandleMouse(const InputEvent& event, int x, int y) {
  if (event.mouse != MouseAction::Click && event.mouse != MouseAction::DoubleClick) return;
  const Rect area = TextArea();
  editor_.Click(x - area.x, y - area.y, area.w, area.h);
}

void TextBox::OnFocusEnter(FocusReason reason) {
  if (reason == FocusReason::Tab || reason == FocusReason::BackTab) editor_.SelectAll();
}

void TextBox::OnFocusLeave() {
  editor_.ClearSelection();
  editor_.ResetScroll();
}

}  // namespace brix::forms
