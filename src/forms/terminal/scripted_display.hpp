#pragma once
// A display for tests: input comes from a queue the test fills, frames are kept to be read
// back as text and colours.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/display.hpp"

namespace brix::forms {

class ScriptedDisplay : public Display {
 public:
  explicit ScriptedDisplay(int columns = 80, int rows = 25);

  int Columns() const override { return columns_; }
  int Rows() const override { return rows_; }
  void Present(const CellGrid& grid, std::optional<CursorPos> cursor) override;
  // The next queued event; when the queue is empty, EndOfInput().
  InputEvent WaitEvent() override;
  void Beep() override { ++beeps; }

  void Push(InputEvent event) { queue_.push_back(event); }
  // Each byte as a character key.
  void PushText(std::string_view cp437);
  void PushKey(Key key, bool shift = false) { Push(InputEvent::Special(key, shift)); }
  void PushClick(int x, int y) { Push(InputEvent::Mouse(MouseAction::Click, x, y)); }
  // Changes the size and queues a Resize event.
  void Resize(int columns, int rows);
  std::size_t Pending() const { return queue_.size(); }

  const CellGrid& LastFrame() const { return last_; }
  std::optional<CursorPos> LastCursor() const { return cursor_; }
  // The last frame, one UTF-8 string per row.
  std::vector<std::string> FrameRows() const;
  // The last frame's row y as UTF-8.
  std::string FrameRow(int y) const { return last_.RowText(y); }
  const Cell& CellAt(int x, int y) const { return last_.At(x, y); }

  // Each frame on screen when WaitEvent was called (a message box a handler waited on).
  std::vector<CellGrid> waitedFrames;
  int presents = 0;
  int beeps = 0;

 private:
  int columns_;
  int rows_;
  std::deque<InputEvent> queue_;
  CellGrid last_;
  std::optional<CursorPos> cursor_;
};

}  // namespace brix::forms
