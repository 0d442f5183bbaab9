#pragma once
// What a check box and an option button share: a mark between two brackets, then the caption
// from column 4, highlighted while focused; the caret on the mark; and one action that Space,
// a click and the access key all do.

#include <cstdint>

#include "forms/control.hpp"

namespace brix::forms {

class MarkedButton : public Control {
 public:
  MarkedButton(Window& window, const ControlTemplate& design, std::uint8_t open, std::uint8_t close)
      : Control(window, design), open_(open), close_(close) {}

  void Draw(Canvas& canvas, bool focused) const override;
  std::optional<CursorPos> Caret() const override { return CursorPos{1, 0}; }
  bool HandleKey(const InputEvent& event) override;
  void HandleMouse(const InputEvent& event, int x, int y) override;
  char AccessKey() const override;
  void PressAccessKey() override;

 protected:
  // The mark between the brackets as it stands now.
  virtual std::uint8_t Mark() const = 0;
  // Turns a check box over, chooses an option button; raises Click.
  virtual void Press() = 0;

 private:
  std::uint8_t open_;
  std::uint8_t close_;
};

}  // namespace brix::forms
