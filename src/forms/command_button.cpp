/*
 * Draws a button with a centred caption and turns Enter, Space, a click or the access key into
 * Click. Drawing depends on the window's focus as well as the button's own, because a default
 * button carries marks while another kind of control has the focus.
 */
#include "forms/command_button.hpp"

#include "forms/access_key.hpp"
#include "forms/style.hpp"
#include "forms/window.hpp"

namespace brix::forms {

void CommandButton::Draw(Canvas& canvas, bool focused) const {
  const Cell plain = Plain();
  canvas.Fill(0, 0, Width(), Height(), plain);
  const bool framed = Height() >= 3 && Width() >= 3;
  if (framed) canvas.Frame(0, 0, Width(), Height(), focused ? kDoubleFrame : kSingleFrame, plain);
  const Caption caption = ParseCaption(text_);
  const int innerX = framed ? 1 : 0;
  const int room = Width() - 2 * innerX;
  const int length = static_cast<int>(caption.shown.size());
  // A framed button 12 wide has room for 10, so a caption of 4 starts at 3. One that fills the
  // room or exceeds it starts at 0 and loses its right end to the clip.
  const int x = length < room ? (room - length) / 2 : 0;
  const int y = Height() / 2;
  Canvas inside = canvas.Sub(innerX, 0, room, Height());
  Cell style = plain;
  if (focused) {
    style = SelectedStyle(true);
    // The highlight reaches one cell past the caption on both sides; the clip keeps it off the
    // frame.
    inside.Fill(x - 1, y, length + 2, 1, style);
  }
  DrawCaption(inside, x, y, caption, style, AccessKeyStyle(style));
  const Control* withFocus = Parent().FocusedControl();
  const bool enterPressesThis =
      defaultButton_ && !focused && Parent().Visible() &&
      (withFocus == nullptr || withFocus->Kind() != ControlKind::CommandButton);
  if (enterPressesThis) {
    inside.Put(x - 1, y, Styled(0x10, plain));
    inside.Put(x + length, y, Styled(0x11, plain));
  }
}

bool CommandButton::HandleKey(const InputEvent& event) {
  if (event.key == Key::Char && !event.alt && (event.ch == kKeyEnter || event.ch == ' ')) {
    Raise(Event::Click);
    return true;
  }
  return false;
}

void CommandButton::HandleMouse(const InputEvent& event, int /*x*/, int /*y*/) {
  if (event.mouse == MouseAction::Click || event.mouse == MouseAction::DoubleClick) {
    Raise(Event::Click);
  }
}

char CommandButton::AccessKey() const { return ParseCaption(text_).key; }

void CommandButton::PressAccessKey() {
  // A disabled button neither asks for the focus nor raises Click.
  if (!Enabled()) return;
  SetFocus();
  Raise(Event::Click);
}

}  // namespace brix::forms
