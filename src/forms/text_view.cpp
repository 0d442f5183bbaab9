/*
 * Splits a text into lines and shows a window of them starting at top_. SetText rebuilds the lines
 * and goes back to the first one; keys and the wheel move top_ through ScrollTo, which clamps it
 * to LastTop. Draw then reads both without changing them.
 */
#include "forms/text_view.hpp"

#include <algorithm>

#include "forms/style.hpp"

namespace brix::forms {

namespace {
constexpr std::uint8_t kMoreAbove = 0x18;
constexpr std::uint8_t kMoreBelow = 0x19;
}  // namespace

TextView::TextView(Window& window, const ControlTemplate& design) : Control(window, design) {
  SetText(design.caption);
}

// A lone CR stays in its line as an ordinary character. A break at the very end opens no further
// line, so "a\r\nb\n" gives "a" and "b", while an empty text still gives one empty line.
void TextView::SetText(std::string text) {
  text_ = std::move(text);
  lines_.clear();
  std::string line;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    const char ch = text_[i];
    if (ch == '\n' || (ch == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n')) {
      if (ch == '\r') ++i;
      lines_.push_back(line);
      line.clear();
    } else {
      line.push_back(ch);
    }
  }
  if (!line.empty() || lines_.empty()) lines_.push_back(line);
  top_ = 0;
}

// Ten lines in a height of four give 6, so the last page is full; a text that fits gives 0 and
// cannot scroll.
int TextView::LastTop() const {
  return std::max(static_cast<int>(lines_.size()) - std::max(Height(), 1), 0);
}

void TextView::ScrollTo(int top) { top_ = std::clamp(top, 0, LastTop()); }

void TextView::Draw(Canvas& canvas, bool /*focused*/) const {
  const Cell plain = Plain();
  canvas.Fill(0, 0, Width(), Height(), plain);
  for (int row = 0; row < Height(); ++row) {
    const auto line = static_cast<std::size_t>(top_ + row);
    if (line >= lines_.size()) break;
    canvas.Text(0, row, lines_[line], plain);
  }
  if (Width() < 1 || Height() < 1) return;
  const Cell mark = AccessKeyStyle(plain);
  if (top_ > 0) canvas.Put(Width() - 1, 0, Styled(kMoreAbove, mark));
  if (top_ < LastTop()) canvas.Put(Width() - 1, Height() - 1, Styled(kMoreBelow, mark));
}

bool TextView::HandleKey(const InputEvent& event) {
  // One row less than the height, so that a line of the old page stays in sight; at least 1, or a
  // one-row view would not move.
  const int page = std::max(Height() - 1, 1);
  switch (event.key) {
    case Key::Up:
      ScrollTo(top_ - 1);
      return true;
    case Key::Down:
      ScrollTo(top_ + 1);
      return true;
    case Key::PageUp:
      ScrollTo(top_ - page);
      return true;
    case Key::PageDown:
      ScrollTo(top_ + page);
      return true;
    case Key::Home:
      ScrollTo(0);
      return true;
    case Key::End:
      ScrollTo(LastTop());
      return true;
    default:
      return false;
  }
}

void TextView::HandleMouse(const InputEvent& event, int /*x*/, int /*y*/) {
  if (event.mouse == MouseAction::WheelUp) ScrollTo(top_ - 3);
  if (event.mouse == MouseAction::WheelDown) ScrollTo(top_ + 3);
}

}  // namespace brix::forms
