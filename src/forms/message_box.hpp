#pragma once
// The modal message box: centred on the screen, a title in its top frame row (none when no
// title is given), the message, and a row of buttons: OK, or Yes and No.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/canvas.hpp"
#include "forms/input_event.hpp"

namespace brix::forms {

enum class MessageBoxButtons { Ok, YesNo };
enum class MessageBoxResult { Ok, Yes, No };

class MessageBoxView {
 public:
  MessageBoxView(std::string_view message, std::string_view title,
                 MessageBoxButtons buttons = MessageBoxButtons::Ok);

  // Where the box stands on a screen of that size, frame included.
  Rect Frame(int columns, int rows) const;
  // Button `index` (0 = leftmost) in screen cells.
  Rect Button(std::size_t index, int columns, int rows) const;
  void Draw(CellGrid& grid, Color frameBack, Color frameFore) const;

  // The answer a key gives, or none while the box stays open. Enter and Space press the
  // focused button, a button's letter (with or without Alt) presses it, Esc gives the answer
  // of the last button (OK, or No); Tab and the arrows move the focus between the buttons.
  std::optional<MessageBoxResult> HandleKey(const InputEvent& event);
  // The answer of the button under screen cell (x, y), or none.
  std::optional<MessageBoxResult> HandleClick(int x, int y, int columns, int rows) const;
  // What the box answers when it cannot be asked (Esc's answer).
  MessageBoxResult CancelResult() const { return buttons_.back().result; }

  const std::vector<std::string>& Lines() const { return lines_; }
  const std::string& Title() const { return title_; }

 private:
  struct ButtonDesign {
    std::string caption;  // with its access key marked by '&'
    MessageBoxResult result;
  };

  // The message split at line breaks and wrapped to fit `room` cells.
  std::vector<std::string> Wrapped(int room) const;
  int ButtonRowWidth() const;

  std::vector<std::string> lines_;
  std::string title_;
  std::vector<ButtonDesign> buttons_;
  std::size_t focused_ = 0;
};

}  // namespace brix::forms
