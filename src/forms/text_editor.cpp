#include "forms/text_editor.hpp"

#include <algorithm>

namespace brix::forms {

void TextEditor::SetText(std::string text) {
  text_ = std::move(text);
  caret_ = selStart_ = selEnd_ = 0;
  scrollCol_ = scrollRow_ = 0;
}

// The caret goes to the start, so that a text wider than its box shows its beginning, which is
// what names the value (a group box item's code and name, a long name).
void TextEditor::SelectAll() {
  selStart_ = 0;
  selEnd_ = text_.size();
  caret_ = 0;
}

bool TextEditor::BreakAt(std::size_t offset) const {
  return multiLine_ && offset + 1 < text_.size() && text_[offset] == '\r' &&
         text_[offset + 1] == '\n';
}

std::vector<std::size_t> TextEditor::LineStarts() const {
  std::vector<std::size_t> starts{0};
  if (!multiLine_) return starts;
  for (std::size_t i = 0; i + 1 < text_.size(); ++i) {
    if (BreakAt(i)) starts.push_back(i + 2);
  }
  return starts;
}

std::size_t TextEditor::LineEnd(const std::vector<std::size_t>& starts, std::size_t line) const {
  return line + 1 < starts.size() ? starts[line + 1] - 2 : text_.size();
}

TextEditor::LinePos TextEditor::PosOf(std::size_t offset) const {
  const auto starts = LineStarts();
  const auto it = std::upper_bound(starts.begin(), starts.end(), offset);
  const auto line = static_cast<std::size_t>(it - starts.begin()) - 1;
  return LinePos{line, offset - starts[line]};
}

void TextEditor::MoveTo(std::size_t offset) {
  caret_ = std::min(offset, text_.size());
  ClearSelection();
}

void TextEditor::DeleteSelection() {
  text_.erase(selStart_, selEnd_ - selStart_);
  caret_ = selStart_;
  ClearSelection();
}

void TextEditor::Insert(std::string_view bytes) {
  if (HasSelection()) DeleteSelection();
  text_.insert(caret_, bytes);
  caret_ += bytes.size();
  ClearSelection();
}

void TextEditor::MoveLines(long delta) {
  const auto starts = LineStarts();
  const LinePos pos = PosOf(caret_);
  const long last = static_cast<long>(starts.size()) - 1;
  const auto line =
      static_cast<std::size_t>(std::clamp(static_cast<long>(pos.line) + delta, 0L, last));
  const std::size_t length = LineEnd(starts, line) - starts[line];
  MoveTo(starts[line] + std::min(pos.column, length));
}

bool TextEditor::HandleKey(const InputEvent& event, int cols, int rows, bool& changed) {
  changed = false;
  const auto starts = LineStarts();
  const LinePos pos = PosOf(caret_);
  const long pageRows = std::max(rows, 1);
  switch (event.key) {
    case Key::Left:
      if (HasSelection()) {
        MoveTo(selStart_);
      } else if (caret_ >= 2 && BreakAt(caret_ - 2)) {
        MoveTo(caret_ - 2);
      } else if (caret_ > 0) {
        MoveTo(caret_ - 1);
      }
      break;
    case Key::Right:
      if (HasSelection()) {
        MoveTo(selEnd_);
      } else if (BreakAt(caret_)) {
        MoveTo(caret_ + 2);
      } else {
        MoveTo(caret_ + 1);
      }
      break;
    case Key::Home:
      MoveTo(event.ctrl ? 0 : starts[pos.line]);
      break;
    case Key::End:
      MoveTo(event.ctrl ? text_.size() : LineEnd(starts, pos.line));
      break;
    case Key::Up:
    case Key::Down:
    case Key::PageUp:
    case Key::PageDown: {
      if (!multiLine_) return false;
      const long step = event.key == Key::Up || event.key == Key::Down ? 1 : pageRows;
      MoveLines(event.key == Key::Up || event.key == Key::PageUp ? -step : step);
      break;
    }
    case Key::Insert:
      overwrite_ = !overwrite_;
      break;
    case Key::Backspace:
      if (HasSelection()) {
        DeleteSelection();
      } else if (caret_ >= 2 && BreakAt(caret_ - 2)) {
        text_.erase(caret_ - 2, 2);
        MoveTo(caret_ - 2);
      } else if (caret_ > 0) {
        text_.erase(caret_ - 1, 1);
        MoveTo(caret_ - 1);
      } else {
        break;
      }
      changed = true;
      break;
    case Key::Delete:
      if (HasSelection()) {
        DeleteSelection();
      } else if (caret_ < text_.size()) {
        text_.erase(caret_, BreakAt(caret_) ? 2 : 1);
      } else {
        break;
      }
      changed = true;
      break;
    case Key::Char:
      if (event.alt || event.ctrl) return false;
      if (event.ch == kKeyEnter) {
        if (!multiLine_) return false;
        Insert("\r\n");
      } else if (event.ch < 0x20) {
        return false;
      } else {
        const char ch = static_cast<char>(event.ch);
        if (overwrite_ && !HasSelection() && caret_ < LineEnd(starts, pos.line)) {
          text_[caret_] = ch;
          MoveTo(caret_ + 1);
        } else {
          Insert(std::string_view(&ch, 1));
        }
      }
      changed = true;
      break;
    default:
      return false;
  }
  ScrollIntoView(cols, rows);
  return true;
}

void TextEditor::Click(int col, int row, int cols, int rows) {
  const auto starts = LineStarts();
  const std::size_t line =
      std::min(scrollRow_ + static_cast<std::size_t>(std::max(row, 0)), starts.size() - 1);
  const std::size_t length = LineEnd(starts, line) - starts[line];
  MoveTo(starts[line] + std::min(scrollCol_ + static_cast<std::size_t>(std::max(col, 0)), length));
  ScrollIntoView(cols, rows);
}

void TextEditor::ScrollIntoView(int cols, int rows) const {
  const LinePos pos = PosOf(caret_);
  const auto c = static_cast<std::size_t>(std::max(cols, 1));
  const auto r = static_cast<std::size_t>(std::max(rows, 1));
  if (pos.column < scrollCol_) scrollCol_ = pos.column;
  if (pos.column >= scrollCol_ + c) scrollCol_ = pos.column - c + 1;
  if (pos.line < scrollRow_) scrollRow_ = pos.line;
  if (pos.line >= scrollRow_ + r) scrollRow_ = pos.line - r + 1;
}

void TextEditor::Draw(Canvas& canvas, int cols, int rows, const Cell& plain,
                      const Cell& selected) const {
  canvas.Fill(0, 0, cols, rows, plain);
  const auto starts = LineStarts();
  for (int row = 0; row < rows; ++row) {
    const std::size_t line = scrollRow_ + static_cast<std::size_t>(row);
    if (line >= starts.size()) break;
    const std::size_t end = LineEnd(starts, line);
    for (int col = 0; col < cols; ++col) {
      const std::size_t offset = starts[line] + scrollCol_ + static_cast<std::size_t>(col);
      if (offset >= end) break;
      const bool inSelection = offset >= selStart_ && offset < selEnd_;
      canvas.Put(col, row,
                 Styled(static_cast<std::uint8_t>(text_[offset]), inSelection ? selected : plain));
    }
  }
}

CursorPos TextEditor::CaretCell(int cols, int rows) const {
  ScrollIntoView(cols, rows);
  const LinePos pos = PosOf(caret_);
  return CursorPos{static_cast<int>(pos.column - scrollCol_),
                   static_cast<int>(pos.line - scrollRow_)};
}

}  // namespace brix::forms
