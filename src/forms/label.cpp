/*
 * Draws one row of caption in the control's colours and, on its access key, moves the focus on,
 * activating the window only if the focus moved and the window is visible.
 */
#include "forms/label.hpp"

#include "forms/access_key.hpp"
#include "forms/style.hpp"
#include "forms/window.hpp"

namespace brix::forms {

void Label::Draw(Canvas& canvas, bool /*focused*/) const {
  const Cell plain = Plain();
  canvas.Fill(0, 0, Width(), Height(), plain);
  const Caption caption = ParseCaption(text_);
  const int length = static_cast<int>(caption.shown.size());
  // A right-aligned caption too long for the label falls back to column 0, so its start is what
  // shows: in width 10, length 4 gives x = 6 and length 12 gives 0.
  const int x = alignment_ == Alignment::Right && length < Width() ? Width() - length : 0;
  DrawCaption(canvas, x, 0, caption, plain, AccessKeyStyle(plain));
}

char Label::AccessKey() const { return ParseCaption(text_).key; }

void Label::PressAccessKey() {
  if (Control* next = Parent().NextFocusable(*this)) {
    if (Parent().FocusControl(*next, FocusReason::Tab) && Parent().Visible()) {
      Parent().Host().Activate(Parent());
    }
  }
}

}  // namespace brix::forms
