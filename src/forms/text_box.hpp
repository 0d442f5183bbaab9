#pragma once
// A text box, single- or multi-line. Border style 1 frames it: one cell at each end of a box
// under three rows, a line frame round the inner rows of a taller one.

#include "forms/control.hpp"
#include "forms/text_editor.hpp"

namespace brix::forms {

class TextBox : public Control {
 public:
  TextBox(Window& window, const ControlTemplate& design);

  std::string Text() const override { return editor_.Text(); }
  void SetText(std::string text) override;
  bool MultiLine() const { return multiLine_; }
  const TextEditor& Editor() const { return editor_; }

  void Draw(Canvas& canvas, bool focused) const override;
  std::optional<CursorPos> Caret() const override;
  bool HandleKey(const InputEvent& event) override;
  void HandleMouse(const InputEvent& event, int x, int y) override;
  void OnFocusEnter(FocusReason reason) override;
  void OnFocusLeave() override;

 private:
  // Where the text goes inside the control.
  Rect TextArea() const;

  bool multiLine_;
  TextEditor editor_;
};

}  // namespace brix::forms
