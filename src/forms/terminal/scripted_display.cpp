/*
 * Plays the part of a screen from memory: Present keeps a copy of the frame, and WaitEvent hands
 * out queued events in the order they were pushed.
 */
#include "forms/terminal/scripted_display.hpp"

namespace brix::forms {

ScriptedDisplay::ScriptedDisplay(int columns, int rows)
    : columns_(columns), rows_(rows), last_(columns, rows) {}

void ScriptedDisplay::Present(const CellGrid& grid, std::optional<CursorPos> cursor) {
  last_ = grid;
  cursor_ = cursor;
  ++presents;
}

InputEvent ScriptedDisplay::WaitEvent() {
  // Kept before the queue is looked at, so the frame shown at the end of input is recorded too.
  waitedFrames.push_back(last_);
  if (queue_.empty()) return InputEvent::EndOfInput();
  const InputEvent event = queue_.front();
  queue_.pop_front();
  return event;
}

void ScriptedDisplay::PushText(std::string_view cp437) {
  for (unsigned char ch : cp437) Push(InputEvent::Char(ch));
}

// last_ keeps its old size until the next Present.
void ScriptedDisplay::Resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  Push(InputEvent::Resized());
}

std::vector<std::string> ScriptedDisplay::FrameRows() const {
  std::vector<std::string> rows;
  rows.reserve(static_cast<std::size_t>(last_.Height()));
  for (int y = 0; y < last_.Height(); ++y) rows.push_back(last_.RowText(y));
  return rows;
}

}  // namespace brix::forms
