#pragma once
// The editing state of a text box or a combo box's edit part: text, caret, selection, insert
// mode and scrolling. Multi-line text holds lines separated by CR LF; the pair is one step.
// Where the line breaks are is kept beside the text and mended around each edit, so that a
// key or a frame costs the same in a long text as in a short one.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "forms/canvas.hpp"
#include "forms/input_event.hpp"

namespace brix::forms {

class TextEditor {
 public:
  explicit TextEditor(bool multiLine) : multiLine_(multiLine) {}

  const std::string& Text() const { return text_; }
  // Caret to the start, no selection.
  void SetText(std::string text);

  void SelectAll();
  void ClearSelection() { selStart_ = selEnd_ = caret_; }
  bool HasSelection() const { return selStart_ != selEnd_; }
  std::size_t SelectionStart() const { return selStart_; }
  std::size_t SelectionEnd() const { return selEnd_; }
  std::size_t Caret() const { return caret_; }
  bool Overwrite() const { return overwrite_; }

  // An editing key for a view of `cols` by `rows` cells. Returns whether it used the key;
  // `changed` tells whether the text changed.
  bool HandleKey(const InputEvent& event, int cols, int rows, bool& changed);
  // The same for a locked box: a key that moves (the caret, the selection, the view) is used,
  // one that would change the text is not, and leaves everything as it was. Returns whether
  // it used the key; `refused` tells whether it would have changed the text.
  bool HandleKeyLocked(const InputEvent& event, int cols, int rows, bool& refused);
  // Pasted bytes at the caret (over the selection), as one edit; line breaks already CR LF.
  void InsertText(std::string_view bytes, int cols, int rows);
  // A click at a cell of the view places the caret.
  void Click(int col, int row, int cols, int rows);
  // Back to the text's start, as shown when the box is not being edited.
  void ResetScroll() { scrollCol_ = scrollRow_ = 0; }

  void Draw(Canvas& canvas, int cols, int rows, const Cell& plain, const Cell& selected) const;
  // The caret's cell in the view (after scrolling it into view).
  CursorPos CaretCell(int cols, int rows) const;

 private:
  struct LinePos {
    std::size_t line;
    std::size_t column;
  };
  // Single-line text is one line whatever it holds.
  std::size_t LineCount() const { return breaks_.size() + 1; }
  std::size_t LineStart(std::size_t line) const { return line == 0 ? 0 : breaks_[line - 1] + 2; }
  std::size_t LineEnd(std::size_t line) const;
  LinePos PosOf(std::size_t offset) const;
  bool BreakAt(std::size_t offset) const;  // a CR LF pair starts at offset

  // Every edit: `removed` bytes at `offset` become `bytes`; the breaks are mended.
  void Replace(std::size_t offset, std::size_t removed, std::string_view bytes);
  void Insert(std::string_view bytes);
  void DeleteSelection();
  void MoveTo(std::size_t offset);
  void MoveLines(long delta);
  // Backspace and Delete: the selection, else the character or line break before (after) the
  // caret. Whether anything went.
  bool EraseBackward();
  bool EraseForward();
  // A typed character, or Enter in a multi-line text; false for a key that types nothing here.
  bool Type(const InputEvent& event);
  void ScrollIntoView(int cols, int rows) const;
  // The caret's column in its line as shown in a view `cols` wide.
  std::size_t CaretColumn(std::size_t cols) const;

  bool multiLine_;
  std::string text_;
  std::vector<std::size_t> breaks_;  // where each CR LF pair begins, in order
  std::size_t caret_ = 0;
  std::size_t selStart_ = 0;
  std::size_t selEnd_ = 0;
  bool overwrite_ = false;
  mutable std::size_t scrollCol_ = 0;
  mutable std::size_t scrollRow_ = 0;
};

}  // namespace brix::forms
