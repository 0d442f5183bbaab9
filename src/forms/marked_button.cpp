/*
 * Draws the mark and caption, and brings keyboard, mouse and access key together in Press, which
 * the derived class supplies. Mark is asked anew at each draw, so a change of state has nothing to
 * update here.
 */
#include "forms/marked_button.hpp"

#include "forms/access_key.hpp"
#include "forms/style.hpp"

namespace brix::forms {

void MarkedButton::Draw(Canvas& canvas, bool focused) const {
  const Cell plain = Plain();
  canvas.Fill(0, 0, Width(), Height(), plain);
  canvas.Put(0, 0, Styled(open_, plain));
  canvas.Put(1, 0, Styled(Mark(), plain));
  canvas.Put(2, 0, Styled(close_, plain));
  const Caption caption = ParseCaption(Text());
  Cell style = plain;
  if (focused) {
    style = SelectedStyle(true);
    // The highlight adds a blank on each side of the caption: five letters at columns 4 to 8 are
    // highlighted from 3 to 9.
    canvas.Fill(3, 0, static_cast<int>(caption.shown.size()) + 2, 1, style);
  }
  DrawCaption(canvas, 4, 0, caption, style, AccessKeyStyle(style));
}

bool MarkedButton::HandleKey(const InputEvent& event) {
  if (event.key == Key::Char && !event.alt && !event.ctrl && event.ch == ' ') {
    Press();
    return true;
  }
  return false;
}

void MarkedButton::HandleMouse(const InputEvent& event, int /*x*/, int /*y*/) {
  if (event.mouse == MouseAction::Click || event.mouse == MouseAction::DoubleClick) Press();
}

char MarkedButton::AccessKey() const { return ParseCaption(text_).key; }

void MarkedButton::PressAccessKey() {
  if (!Enabled()) return;
  SetFocus();
  Press();
}

}  // namespace brix::forms
