#pragma once
// The modal message box's picture: centred on the screen, a title in its top frame row
// (none when no title is given), the message, and a single OK button.

#include <string>
#include <string_view>
#include <vector>

#include "forms/canvas.hpp"

namespace brix::forms {

class MessageBoxView {
 public:
  MessageBoxView(std::string_view message, std::string_view title);

  // Where the box stands on a screen of that size, frame included.
  Rect Frame(int columns, int rows) const;
  // The OK button in screen cells.
  Rect OkButton(int columns, int rows) const;
  void Draw(CellGrid& grid, Color frameBack, Color frameFore) const;

  const std::vector<std::string>& Lines() const { return lines_; }
  const std::string& Title() const { return title_; }

 private:
  // The message split at line breaks and wrapped to fit `room` cells.
  std::vector<std::string> Wrapped(int room) const;

  std::vector<std::string> lines_;
  std::string title_;
};

}  // namespace brix::forms
