#pragma once
// The modal message box: centred on the screen, a title in its top frame row (none when no
// title is given), the message, and a row of buttons: OK, Yes and No, or the caller's own.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/canvas.hpp"
#include "forms/input_event.hpp"

namespace brix::forms {

enum class MessageBoxButtons { Ok, YesNo };
enum class MessageBoxResult { Ok, Yes, No };

// A row of buttons, left to right: their captions (an '&' marks the access key), the one
// that has the focus when the box opens, so that Enter presses it, and the one that Esc
// presses and that answers when the box cannot be asked. Both indices must name a caption.
struct MessageBoxChoices {
  std::vector<std::string> captions;
  std::size_t defaultButton = 0;
  std::size_t cancelButton = 0;
};

// The row of the two fixed sets: OK alone; Yes and No with No the default and the cancel.
MessageBoxChoices ChoicesOf(MessageBoxButtons buttons);
// The answer of a fixed set's button `index`.
MessageBoxResult ResultOf(MessageBoxButtons buttons, std::size_t index);

class MessageBoxView {
 public:
  // Throws std::invalid_argument for choices without captions or with an index past them.
  MessageBoxView(std::string_view message, std::string_view title, MessageBoxChoices choices);
  MessageBoxView(std::string_view message, std::string_view title,
                 MessageBoxButtons buttons = MessageBoxButtons::Ok)
      : MessageBoxView(message, title, ChoicesOf(buttons)) {}

  // Where the box stands on a screen of that size, frame included.
  Rect Frame(int columns, int rows) const;
  // Button `index` (0 = leftmost) in screen cells.
  Rect Button(std::size_t index, int columns, int rows) const;
  void Draw(CellGrid& grid, Color frameBack, Color frameFore) const;

  // The button a key presses, by index, or none while the box stays open. Enter and Space
  // press the focused button, a button's letter (with or without Alt) presses it, Esc the
  // cancel button; Tab and the arrows move the focus between the buttons.
  std::optional<std::size_t> HandleKey(const InputEvent& event);
  // The button under screen cell (x, y), or none.
  std::optional<std::size_t> HandleClick(int x, int y, int columns, int rows) const;
  // What the box answers when it cannot be asked (Esc's answer).
  std::size_t CancelButton() const { return cancel_; }

  const std::vector<std::string>& Lines() const { return lines_; }
  const std::string& Title() const { return title_; }

 private:
  // The message split at line breaks and wrapped to fit `room` cells.
  std::vector<std::string> Wrapped(int room) const;
  int ButtonRowWidth() const;

  std::vector<std::string> lines_;
  std::string title_;
  std::vector<std::string> captions_;
  std::size_t focused_;
  std::size_t cancel_;
};

}  // namespace brix::forms
