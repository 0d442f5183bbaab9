#include "forms/check_box.hpp"

#include "forms/access_key.hpp"
#include "forms/style.hpp"

namespace brix::forms {

void DrawMarkedCaption(Canvas& canvas, const Control& control, bool focused, std::uint8_t open,
                       std::uint8_t mark, std::uint8_t close, const Cell& plain) {
  canvas.Fill(0, 0, control.Width(), control.Height(), plain);
  canvas.Put(0, 0, Styled(open, plain));
  canvas.Put(1, 0, Styled(mark, plain));
  canvas.Put(2, 0, Styled(close, plain));
  const Caption caption = ParseCaption(control.Text());
  Cell style = plain;
  if (focused) {
    style = SelectedStyle(true);
    canvas.Fill(3, 0, static_cast<int>(caption.shown.size()) + 2, 1, style);
  }
  DrawCaption(canvas, 4, 0, caption, style, AccessKeyStyle(style));
}

void CheckBox::Draw(Canvas& canvas, bool focused) const {
  DrawMarkedCaption(canvas, *this, focused, '[', checked_ ? 'X' : ' ', ']', Plain());
}

void CheckBox::Toggle() {
  checked_ = !checked_;
  Raise(Event::Click);
}

bool CheckBox::HandleKey(const InputEvent& event) {
  if (event.key == Key::Char && !event.alt && !event.ctrl && event.ch == ' ') {
    Toggle();
    return true;
  }
  return false;
}

void CheckBox::HandleMouse(const InputEvent& event, int /*x*/, int /*y*/) {
  if (event.mouse == MouseAction::Click || event.mouse == MouseAction::DoubleClick) Toggle();
}

char CheckBox::AccessKey() const { return ParseCaption(text_).key; }

void CheckBox::PressAccessKey() {
  if (!Enabled()) return;
  SetFocus();
  Toggle();
}

}  // namespace brix::forms
