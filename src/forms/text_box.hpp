#pragma once
// A text box, single- or multi-line. Border style 1 frames it: one cell at each end of a box
// under three rows, a line frame round the inner rows of a taller one.

#include <functional>
#include <string_view>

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
  bool HandlePaste(const std::string& text) override;
  void OnFocusEnter(FocusReason reason) override;
  void OnFocusLeave() override;

  // Typed and pasted text must keep the box's whole text acceptable to `accepts`: what it
  // refuses leaves the text as it was (a paste refused whole) and calls `refused`. Deleting
  // is never refused.
  void SetFilter(std::function<bool(std::string_view text)> accepts, std::function<void()> refused);
  // A click selects the whole text, as entering by Tab does, so that typing replaces it; a
  // click in the box that already has the focus still places the caret.
  void SetClickSelectsAll(bool on) { clickSelectsAll_ = on; }

 private:
  // Applies the edit to a copy of the text and keeps it only when the filter takes it.
  bool Filtered(const std::function<void(TextEditor&)>& edit);
  // Where the text goes inside the control.
  Rect TextArea() const;

  bool multiLine_;
  TextEditor editor_;
  std::function<bool(std::string_view)> accepts_;
  std::function<void()> refused_;
  bool clickSelectsAll_ = false;
  bool hasFocus_ = false;
  bool selectedByClick_ = false;
};

}  // namespace brix::forms
