/*
 * Lays out and draws a modal box and tells which button a key or click presses, without storing
 * any position. Frame works out size and place from the screen's size, and Button, Draw and
 * HandleClick build on it, so a click matches the drawing as long as the same columns and rows are
 * passed. Line breaks are split once, in the constructor, while wrapping is redone for each
 * layout. HandleKey changes nothing but the focused button; closing the box on a returned index is
 * left to the caller.
 */
#include "forms/message_box.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "forms/access_key.hpp"
#include "forms/style.hpp"
#include "forms/word_wrap.hpp"

namespace brix::forms {

namespace {

constexpr Color kBack = 7;
constexpr Color kFore = 0;

// Text between the frame and the message on each side.
constexpr int kPadding = 2;
// Blanks between two buttons.
constexpr int kButtonGap = 3;

// A button is drawn as "[ caption ]".
int ButtonWidth(std::string_view caption) {
  // The 4 cells are the "[ " and " ]" that Draw writes round the caption, so "Yes" takes 7.
  return static_cast<int>(ParseCaption(caption).shown.size()) + 4;
}

}  // namespace

MessageBoxChoices ChoicesOf(MessageBoxButtons buttons) {
  switch (buttons) {
    case MessageBoxButtons::YesNo:
      // No is the default: a stray Enter must not answer yes.
      return {{"&Yes", "&No"}, 1, 1};
    case MessageBoxButtons::Ok:
      break;
  }
  return {{"OK"}, 0, 0};
}

MessageBoxResult ResultOf(MessageBoxButtons buttons, std::size_t index) {
  if (buttons == MessageBoxButtons::Ok) return MessageBoxResult::Ok;
  // Any index but 0 counts as No, so that only the leftmost button can answer Yes.
  return index == 0 ? MessageBoxResult::Yes : MessageBoxResult::No;
}

MessageBoxView::MessageBoxView(std::string_view message, std::string_view title,
                               MessageBoxChoices choices)
    : title_(title),
      captions_(std::move(choices.captions)),
      focused_(choices.defaultButton),
      cancel_(choices.cancelButton) {
  // HandleKey takes remainders by the number of captions, so an empty row must be refused here.
  // The test reads captions_ because choices.captions has been moved from.
  if (captions_.empty() || focused_ >= captions_.size() || cancel_ >= captions_.size()) {
    throw std::invalid_argument("message box: no such button");
  }
  std::string line;
  for (std::size_t i = 0; i < message.size(); ++i) {
    const char ch = message[i];
    if (ch == '\r' || ch == '\n') {
      // A "\r\n" pair is one break, not two: "a\r\nb" gives two lines, while "a\n\nb" gives three
      // with an empty one between.
      if (ch == '\r' && i + 1 < message.size() && message[i + 1] == '\n') ++i;
      lines_.push_back(line);
      line.clear();
    } else {
      line.push_back(ch);
    }
  }
  // Added even when empty, so lines_ holds at least one line, also for an empty message.
  lines_.push_back(line);
}

std::vector<std::string> MessageBoxView::Wrapped(int room) const {
  std::vector<std::string> out;
  for (const std::string& line : lines_) {
    for (std::string& piece : WrapAtBlanks(line, room)) out.push_back(std::move(piece));
  }
  return out;
}

int MessageBoxView::ButtonRowWidth() const {
  // Gaps stand only between buttons: Yes and No take 7 + 3 + 6 = 16 cells.
  int width = kButtonGap * static_cast<int>(captions_.size() - 1);
  for (const std::string& caption : captions_) width += ButtonWidth(caption);
  return width;
}

Rect MessageBoxView::Frame(int columns, int rows) const {
  // The frame takes 2 columns and the padding 4, so a screen of 80 leaves 74 for text. The box
  // then shrinks to the widest of the message lines, the title and the button row.
  const int maxInner = std::max(columns - 2 - 2 * kPadding, 1);
  int widest = std::max(ButtonRowWidth(), static_cast<int>(title_.size()));
  const std::vector<std::string> lines = Wrapped(maxInner);
  for (const std::string& line : lines) widest = std::max(widest, static_cast<int>(line.size()));
  const int width = std::min(widest, maxInner) + 2 + 2 * kPadding;
  // Besides the message the box has two frame rows, a blank row above and below the text, and the
  // button row. The text therefore starts at row 2 and the buttons stand at height - 2.
  const int height = static_cast<int>(lines.size()) + 5;
  return Rect{std::max((columns - width) / 2, 0), std::max((rows - height) / 2, 0), width, height};
}

Rect MessageBoxView::Button(std::size_t index, int columns, int rows) const {
  const Rect frame = Frame(columns, rows);
  int x = frame.x + (frame.w - ButtonRowWidth()) / 2;
  for (std::size_t i = 0; i < index && i < captions_.size(); ++i) {
    x += ButtonWidth(captions_[i]) + kButtonGap;
  }
  const int width = index < captions_.size() ? ButtonWidth(captions_[index]) : 0;
  return Rect{x, frame.y + frame.h - 2, width, 1};
}

void MessageBoxView::Draw(CellGrid& grid, Color frameBack, Color frameFore) const {
  const Rect frame = Frame(grid.Width(), grid.Height());
  Canvas box(grid, frame.x, frame.y, frame);
  const Cell plain{' ', kFore, kBack};
  const Cell border{' ', frameFore, frameBack};
  box.Fill(0, 0, frame.w, frame.h, plain);
  box.Frame(0, 0, frame.w, frame.h, kDoubleFrame, border);
  if (!title_.empty()) {
    const int room = frame.w - 2;
    const int length = std::min(static_cast<int>(title_.size()), room);
    Canvas top = box.Sub(1, 0, room, 1);
    top.Text((room - length) / 2, 0, title_, border);
  }
  const int room = frame.w - 2 - 2 * kPadding;
  const std::vector<std::string> lines = Wrapped(room);
  Canvas text = box.Sub(1 + kPadding, 2, room, static_cast<int>(lines.size()));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int length = static_cast<int>(lines[i].size());
    // A message of one line is centred; several lines keep a common left edge.
    text.Text(lines.size() == 1 ? (room - length) / 2 : 0, static_cast<int>(i), lines[i], plain);
  }
  for (std::size_t i = 0; i < captions_.size(); ++i) {
    const Rect place = Button(i, grid.Width(), grid.Height());
    const Cell style = i == focused_ ? SelectedStyle(true) : plain;
    // Button answers in screen cells, so this canvas is cut from the whole grid and not from the
    // box.
    Canvas button = Canvas(grid).Sub(place.x, place.y, place.w, 1);
    button.Text(0, 0, "[ ", style);
    DrawCaption(button, 2, 0, ParseCaption(captions_[i]), style, AccessKeyStyle(style));
    button.Text(place.w - 2, 0, " ]", style);
  }
}

std::optional<std::size_t> MessageBoxView::HandleKey(const InputEvent& event) {
  const std::size_t count = captions_.size();
  switch (event.key) {
    case Key::Tab:
    case Key::BackTab: {
      const bool backwards = event.key == Key::BackTab || event.shift;
      // Adding count - 1 steps back without taking an unsigned index below zero: with 3 buttons, 0
      // goes to (0 + 2) % 3 = 2.
      focused_ = (focused_ + (backwards ? count - 1 : 1)) % count;
      return std::nullopt;
    }
    case Key::Left:
    case Key::Up:
      focused_ = (focused_ + count - 1) % count;
      return std::nullopt;
    case Key::Right:
    case Key::Down:
      focused_ = (focused_ + 1) % count;
      return std::nullopt;
    case Key::Char:
      break;
    default:
      return std::nullopt;
  }
  // With Alt held, these characters skip both tests and are only compared with the access keys.
  if (!event.alt && (event.ch == kKeyEnter || event.ch == ' ')) return focused_;
  if (!event.alt && event.ch == kKeyEscape) return cancel_;
  const char letter = FoldKey(event.ch);
  for (std::size_t i = 0; i < count; ++i) {
    const char key = ParseCaption(captions_[i]).key;
    // A key of 0 matches nothing; where two captions share a letter, the leftmost button wins.
    if (key != 0 && key == letter) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> MessageBoxView::HandleClick(int x, int y, int columns, int rows) const {
  for (std::size_t i = 0; i < captions_.size(); ++i) {
    if (Button(i, columns, rows).Contains(x, y)) return i;
  }
  return std::nullopt;
}

}  // namespace brix::forms
