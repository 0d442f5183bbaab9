#pragma once
// Read-only lines that scroll: Up, Down, PageUp, PageDown, Home, End and the wheel. Its text
// is split at CR LF or LF; a line wider than the control is cut. An arrow in the rightmost
// column says that more lies above or below.

#include <string>
#include <vector>

#include "forms/control.hpp"

namespace brix::forms {

class TextView : public Control {
 public:
  TextView(Window& window, const ControlTemplate& design);

  void SetText(std::string text) override;

  const std::vector<std::string>& Lines() const { return lines_; }
  // The first line shown.
  int TopLine() const { return top_; }

  void Draw(Canvas& canvas, bool focused) const override;
  bool HandleKey(const InputEvent& event) override;
  void HandleMouse(const InputEvent& event, int x, int y) override;

 private:
  int LastTop() const;
  void ScrollTo(int top);

  std::vector<std::string> lines_;
  int top_ = 0;
};

}  // namespace brix::forms
