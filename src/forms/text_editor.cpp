#include "forms/text_editor.hpp"

#include <algorithm>

namespace brix::forms {

namespace {
constexpr std::uint8_t kMoreRight = 0x10;  // ►
constexpr std::uint8_t kMoreLeft = 0x11;   // ◄
}  // namespace

void TextEditor::SetText(std::string text) {
  text_ = std::move(text);
  breaks_.clear();
  for (std::size_t i = 0; multiLine_ && i + 1 < text_.size(); ++i) {
    if (BreakAt(i)) breaks_.push_back(i);
  }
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

std::size_t TextEditor::LineEnd(std::size_t line) const {
  return line < breaks_.size() ? breaks_[line] : text_.size();
}

TextEditor::LinePos TextEditor::PosOf(std::size_t offset) const {
  // The lines before the offset's are those whose pair ends at or before it.
  const auto line =
      offset < 2
          ? 0
          : static_cast<std::size_t>(std::lower_bound(breaks_.begin(), breaks_.end(), offset - 1) -
                                     breaks_.begin());
  return LinePos{line, offset - LineStart(line)};
}

void TextEditor::Replace(std::size_t offset, std::size_t removed, std::string_view bytes) {
  text_.replace(offset, removed, bytes);
  if (!multiLine_) return;
  // A pair that began just before the edit or inside it may be gone; pairs may form across
  // either end of it. Those after it only move.
  const std::size_t from = offset == 0 ? 0 : offset - 1;
  const auto first = std::lower_bound(breaks_.begin(), breaks_.end(), from);
  const auto last = std::lower_bound(first, breaks_.end(), offset + removed);
  for (auto it = last; it != breaks_.end(); ++it) *it = *it - removed + bytes.size();
  std::vector<std::size_t> found;
  for (std::size_t i = from; i < offset + bytes.size(); ++i) {
    if (BreakAt(i)) found.push_back(i);
  }
  const auto at = breaks_.erase(first, last);
  breaks_.insert(at, found.begin(), found.end());
}

void TextEditor::MoveTo(std::size_t offset) {
  caret_ = std::min(offset, text_.size());
  ClearSelection();
}

void TextEditor::DeleteSelection() {
  Replace(selStart_, selEnd_ - selStart_, {});
  caret_ = selStart_;
  ClearSelection();
}

void TextEditor::Insert(std::string_view bytes) {
  if (HasSelection()) DeleteSelection();
  Replace(caret_, 0, bytes);
  caret_ += bytes.size();
  ClearSelection();
}

void TextEditor::MoveLines(long delta) {
  const LinePos pos = PosOf(caret_);
  const long last = static_cast<long>(LineCount()) - 1;
  const auto line =
      static_cast<std::size_t>(std::clamp(static_cast<long>(pos.line) + delta, 0L, last));
  const std::size_t length = LineEnd(line) - LineStart(line);
  MoveTo(LineStart(line) + std::min(pos.column, length));
}

bool TextEditor::HandleKeyLocked(const InputEvent& event, int cols, int rows, bool& refused) {
  // Tried on a copy, so that whatever the key would do to the text is known before it is kept.
  TextEditor probe = *this;
  bool changed = false;
  const bool used = probe.HandleKey(event, cols, rows, changed);
  refused = changed;
  if (changed) return true;
  *this = std::move(probe);
  return used;
}

bool TextEditor::HandleKey(const InputEvent& event, int cols, int rows, bool& changed) {
  changed = false;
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
      MoveTo(event.ctrl ? 0 : LineStart(pos.line));
      break;
    case Key::End:
      MoveTo(event.ctrl ? text_.size() : LineEnd(pos.line));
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
      changed = EraseBackward();
      break;
    case Key::Delete:
      changed = EraseForward();
      break;
    case Key::Char:
      if (!Type(event)) return false;
      changed = true;
      break;
    default:
      return false;
  }
  ScrollIntoView(cols, rows);
  return true;
}

bool TextEditor::EraseBackward() {
  if (HasSelection()) {
    DeleteSelection();
  } else if (caret_ >= 2 && BreakAt(caret_ - 2)) {
    Replace(caret_ - 2, 2, {});
    MoveTo(caret_ - 2);
  } else if (caret_ > 0) {
    Replace(caret_ - 1, 1, {});
    MoveTo(caret_ - 1);
  } else {
    return false;
  }
  return true;
}

bool TextEditor::EraseForward() {
  if (HasSelection()) {
    DeleteSelection();
  } else if (caret_ < text_.size()) {
    Replace(caret_, BreakAt(caret_) ? 2 : 1, {});
  } else {
    return false;
  }
  return true;
}

bool TextEditor::Type(const InputEvent& event) {
  if (event.alt || event.ctrl) return false;
  if (event.ch == kKeyEnter) {
    if (!multiLine_) return false;
    Insert("\r\n");
    return true;
  }
  if (event.ch < 0x20) return false;
  const char ch = static_cast<char>(event.ch);
  if (overwrite_ && !HasSelection() && caret_ < LineEnd(PosOf(caret_).line)) {
    Replace(caret_, 1, std::string_view(&ch, 1));
    MoveTo(caret_ + 1);
  } else {
    Insert(std::string_view(&ch, 1));
  }
  return true;
}

void TextEditor::InsertText(std::string_view bytes, int cols, int rows) {
  Insert(bytes);
  ScrollIntoView(cols, rows);
}

void TextEditor::Click(int col, int row, int cols, int rows) {
  const std::size_t line =
      std::min(scrollRow_ + static_cast<std::size_t>(std::max(row, 0)), LineCount() - 1);
  const std::size_t length = LineEnd(line) - LineStart(line);
  MoveTo(LineStart(line) +
         std::min(scrollCol_ + static_cast<std::size_t>(std::max(col, 0)), length));
  ScrollIntoView(cols, rows);
}

std::size_t TextEditor::CaretColumn(std::size_t cols) const {
  const LinePos pos = PosOf(caret_);
  const std::size_t length = LineEnd(pos.line) - LineStart(pos.line);
  // After the last character of a line that exactly fills the view the caret stands on the
  // view's last cell, instead of scrolling the line's first character out of sight.
  if (pos.column == length && length == cols) return cols - 1;
  return pos.column;
}

void TextEditor::ScrollIntoView(int cols, int rows) const {
  const LinePos pos = PosOf(caret_);
  const auto c = static_cast<std::size_t>(std::max(cols, 1));
  const auto r = static_cast<std::size_t>(std::max(rows, 1));
  const std::size_t column = CaretColumn(c);
  if (column < scrollCol_) scrollCol_ = column;
  if (column >= scrollCol_ + c) scrollCol_ = column - c + 1;
  // A line that fits the view is shown whole.
  if (LineEnd(pos.line) - LineStart(pos.line) <= c) scrollCol_ = 0;
  if (pos.line < scrollRow_) scrollRow_ = pos.line;
  if (pos.line >= scrollRow_ + r) scrollRow_ = pos.line - r + 1;
}

void TextEditor::Draw(Canvas& canvas, int cols, int rows, const Cell& plain,
                      const Cell& selected) const {
  canvas.Fill(0, 0, cols, rows, plain);
  for (int row = 0; row < rows; ++row) {
    const std::size_t line = scrollRow_ + static_cast<std::size_t>(row);
    if (line >= LineCount()) break;
    const std::size_t start = LineStart(line);
    const std::size_t end = LineEnd(line);
    const auto styleAt = [&](std::size_t offset) {
      return offset >= selStart_ && offset < selEnd_ ? selected : plain;
    };
    for (int col = 0; col < cols; ++col) {
      const std::size_t offset = start + scrollCol_ + static_cast<std::size_t>(col);
      if (offset >= end) break;
      canvas.Put(col, row, Styled(static_cast<std::uint8_t>(text_[offset]), styleAt(offset)));
    }
    // A mark at each edge where the line goes on out of sight; blanks that only fill a
    // fixed-width field out to its end are no text to point at.
    const std::size_t pastView = start + scrollCol_ + static_cast<std::size_t>(cols);
    const std::size_t lastText = text_.find_last_not_of(' ', end == 0 ? 0 : end - 1);
    if (pastView < end && lastText != std::string::npos && lastText >= pastView) {
      canvas.Put(cols - 1, row, Styled(kMoreRight, styleAt(pastView - 1)));
    }
    if (scrollCol_ > 0 && end > start) {
      canvas.Put(0, row, Styled(kMoreLeft, styleAt(start + scrollCol_)));
    }
  }
}

CursorPos TextEditor::CaretCell(int cols, int rows) const {
  ScrollIntoView(cols, rows);
  const LinePos pos = PosOf(caret_);
  const std::size_t column = CaretColumn(static_cast<std::size_t>(std::max(cols, 1)));
  return CursorPos{static_cast<int>(column - scrollCol_), static_cast<int>(pos.line - scrollRow_)};
}

}  // namespace brix::forms
