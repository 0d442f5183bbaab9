/*
 * Wraps a TextEditor in a control with an optional frame: the editor holds the text, caret and
 * selection, while the box decides where it is drawn and which input reaches it. Drawing, caret
 * and input take their size from TextArea, so they agree on it. When a filter is set, typed
 * characters and pastes pass through Filtered, which can turn an edit down.
 */
#include "forms/text_box.hpp"

#include "forms/style.hpp"

namespace brix::forms {

TextBox::TextBox(Window& window, const ControlTemplate& design)
    : Control(window, design), multiLine_(design.multiLine), editor_(design.multiLine) {
  editor_.SetText(design.caption);
}

// The filter is not asked about text set this way.
void TextBox::SetText(std::string text) { editor_.SetText(std::move(text)); }

// With a border, a 20 by 3 box leaves 18 by 1 cells at (1, 1); a 20 by 1 box has no room for a
// frame above and below, and leaves 18 by 1 at (1, 0).
Rect TextBox::TextArea() const {
  if (BorderStyle() == kBorderNone) return Rect{0, 0, Width(), Height()};
  if (Height() >= 3) return Rect{1, 1, Width() - 2, Height() - 2};
  return Rect{1, 0, Width() - 2, Height()};
}

void TextBox::Draw(Canvas& canvas, bool focused) const {
  const Cell plain = Plain();
  canvas.Fill(0, 0, Width(), Height(), plain);
  if (BorderStyle() != kBorderNone) {
    // The frame wears the focus's style: the focus shows whether or not text is selected.
    const Cell frame = focused ? SelectedStyle(true) : BoxFrameStyle(BackColor(), Enabled());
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
  editor_.Draw(inner, area.w, area.h, plain, SelectedStyle(true));
}

std::optional<CursorPos> TextBox::Caret() const {
  const Rect area = TextArea();
  if (area.w <= 0 || area.h <= 0) return std::nullopt;
  const CursorPos cell = editor_.CaretCell(area.w, area.h);
  return CursorPos{area.x + cell.x, area.y + cell.y};
}

void TextBox::SetFilter(std::function<bool(std::string_view)> accepts,
                        std::function<void()> refused) {
  accepts_ = std::move(accepts);
  refused_ = std::move(refused);
}

// The edit runs on a copy that replaces editor_ only when accepted, so a refusal leaves the box's
// editor untouched. An edit that leaves the text as it was does not ask the filter.
bool TextBox::Filtered(const std::function<void(TextEditor&)>& edit) {
  TextEditor trial = editor_;
  edit(trial);
  if (accepts_ && trial.Text() != editor_.Text() && !accepts_(trial.Text())) {
    if (refused_) refused_();
    return false;
  }
  editor_ = std::move(trial);
  return true;
}

bool TextBox::HandleKey(const InputEvent& event) {
  const Rect area = TextArea();
  bool changed = false;
  if (Locked()) {
    const bool used = editor_.HandleKeyLocked(event, area.w, area.h, changed);
    if (changed) Refuse();
    return used;
  }
  const bool typed = event.key == Key::Char && !event.alt && !event.ctrl && event.ch >= 0x20;
  if (!typed || !accepts_) return editor_.HandleKey(event, area.w, area.h, changed);
  Filtered([&](TextEditor& e) { e.HandleKey(event, area.w, area.h, changed); });
  return true;
}

bool TextBox::HandlePaste(const std::string& text) {
  if (Locked()) {
    Refuse();
    return true;
  }
  // A single line takes the first line of the paste; many lines take line breaks as CR LF.
  std::string bytes;
  // In a multi-line box a lone LF becomes CR LF, while the LF of a CR LF pair is skipped because
  // its CR has already added both. Other control characters, tabs included, are dropped.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (!multiLine_) break;
      if (c == '\n' && i > 0 && text[i - 1] == '\r') continue;
      bytes += "\r\n";
    } else if (static_cast<unsigned char>(c) >= 0x20) {
      bytes += c;
    }
  }
  const Rect area = TextArea();
  Filtered([&](TextEditor& e) { e.InsertText(bytes, area.w, area.h); });
  return true;
}

void TextBox::HandleMouse(const InputEvent& event, int x, int y) {
  if (event.mouse != MouseAction::Click && event.mouse != MouseAction::DoubleClick) return;
  // The click that selected everything on entry is used up here, once; the next one places the
  // caret.
  if (selectedByClick_) {
    selectedByClick_ = false;
    return;
  }
  const Rect area = TextArea();
  editor_.Click(x - area.x, y - area.y, area.w, area.h);
}

void TextBox::OnFocusEnter(FocusReason reason) {
  const bool tab = reason == FocusReason::Tab || reason == FocusReason::BackTab;
  // hasFocus_ keeps a click in a box that already has the focus from selecting everything again.
  const bool click = reason == FocusReason::Mouse && clickSelectsAll_ && !hasFocus_;
  if (tab || click) editor_.SelectAll();
  selectedByClick_ = click;  // the click that focused the box leaves the caret where it is
  hasFocus_ = true;
}

void TextBox::OnFocusLeave() {
  hasFocus_ = false;
  editor_.ClearSelection();
  editor_.ResetScroll();
}

}  // namespace brix::forms
