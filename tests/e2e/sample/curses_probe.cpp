// Drives the curses backend alone, without the forms core: draws a fixed test picture and
// shows every input event it receives as text, so a test in a terminal emulator can check
// glyphs, colours, key and mouse decoding, resizing and every way out.
//   Alt+X returns from main (exit 7), Ctrl+E calls std::exit(5), Ctrl+T throws out of main,
//   a closed terminal exits 4; no terminal at all exits 2. Ctrl+D holds termination signals
//   back for two more keys, as a file save does.

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <string>

#include "fileio/termination_hold.hpp"
#include "forms/cell_grid.hpp"
#include "forms/terminal/curses_display.hpp"
#include "forms/terminal/terminal_guard.hpp"

namespace {

using brix::forms::CellGrid;
using brix::forms::InputEvent;
using brix::forms::Key;
using brix::forms::MouseAction;

const char* KeyName(Key k) {
  static const char* const names[] = {
      "None", "Char",   "Tab",      "BackTab", "Left",   "Right",     "Up",  "Down", "Home",
      "End",  "PageUp", "PageDown", "Insert",  "Delete", "Backspace", "F1",  "F2",   "F3",
      "F4",   "F5",     "F6",       "F7",      "F8",     "F9",        "F10", "F11",  "F12"};
  return names[static_cast<int>(k)];
}

std::string Describe(const InputEvent& e) {
  char buf[64];
  switch (e.kind) {
    case InputEvent::Kind::Key:
      if (e.key == Key::Char) {
        std::snprintf(buf, sizeof buf, "Char %02X", e.ch);
      } else {
        std::snprintf(buf, sizeof buf, "Key %s", KeyName(e.key));
      }
      return std::string(buf) + (e.shift ? " shift" : "") + (e.alt ? " alt" : "") +
             (e.ctrl ? " ctrl" : "");
    case InputEvent::Kind::Mouse: {
      static const char* const actions[] = {"Press",       "Release", "Click",
                                            "DoubleClick", "WheelUp", "WheelDown"};
      std::snprintf(buf, sizeof buf, "%s %d,%d", actions[static_cast<int>(e.mouse)], e.x, e.y);
      return buf;
    }
    case InputEvent::Kind::Resize:
      return "Resize";
    case InputEvent::Kind::Paste:
      return "Paste " + e.text;
    case InputEvent::Kind::Closed:
      return "Closed";
  }
  return "?";
}

void Draw(CellGrid& grid, const std::string& last, int count,
          const std::deque<std::string>& history, int columns, int rows) {
  grid.Fill(0, 0, grid.Width(), grid.Height(), brix::forms::Cell{});
  // Glyphs, including bytes that are control codes elsewhere: ESC must show as an arrow.
  grid.PutText(0, 0, "Glyphs:\x01\x82\xB3\xDB\x0D\x07\xFF|\x1B[2J|\x9B", 7, 0);
  // A frame, single and double.
  grid.PutText(0, 1, "\xDA\xC4\xBF\xC9\xCD\xBB", 7, 0);
  grid.PutText(0, 2, "\xC0\xC4\xD9\xC8\xCD\xBC", 7, 0);
  // Palette: column 10 + c has background c and foreground 15 - c.
  for (int c = 0; c < 16; ++c) {
    grid.Put(10 + c, 1,
             brix::forms::Cell{static_cast<std::uint8_t>('A' + c),
                               static_cast<std::uint8_t>(15 - c), static_cast<std::uint8_t>(c)});
  }
  // Colours already swapped by the forms layer, flagged for terminals without colours.
  brix::forms::Cell selected{'R', 0, 7};
  selected.reverse = true;
  grid.Put(30, 1, selected);
  grid.PutText(0, 5, "Last: " + last + " #" + std::to_string(count), 7, 0);
  std::string h = "History:";
  for (const std::string& s : history) h += " " + s + " |";
  grid.PutText(0, 6, h, 7, 0);
  grid.PutText(0, 7, "Size: " + std::to_string(columns) + "x" + std::to_string(rows), 7, 0);
  // Drawn last, since curses sends the rows in order: once it shows, the whole frame is there.
  grid.PutText(0, rows - 1, "Bottom row, event #" + std::to_string(count) + ".", 14, 1);
  grid.Put(columns - 1, rows - 1,
           brix::forms::Cell{'Z', 14, 1});  // the cell that can scroll a terminal
}

}  // namespace

int main() {
  auto display = brix::forms::terminal::CursesDisplay::Open();
  if (!display) return 2;
  std::string last = "none";
  std::deque<std::string> history;
  int count = 0;
  for (;;) {
    CellGrid grid(display->Columns(), display->Rows());
    Draw(grid, last, count, history, display->Columns(), display->Rows());
    display->Present(grid, brix::forms::CursorPos{5, 10});
    const InputEvent e = display->WaitEvent();
    if (e.kind == InputEvent::Kind::Closed) return 4;
    if (e.kind == InputEvent::Kind::Key && e.key == Key::Char) {
      if (e.alt && e.ch == 'x') return 7;
      if (e.ctrl && e.ch == 5) std::exit(5);
      if (e.ctrl && e.ch == 20) throw std::runtime_error("thrown out of main");
      if (e.ctrl && e.ch == 4) {
        brix::fileio::TerminationHold held;
        std::string note = "Signals held";
        for (int i = 0; i < 2; ++i) {
          Draw(grid, note, ++count, history, display->Columns(), display->Rows());
          display->Present(grid, brix::forms::CursorPos{5, 10});
          note = "Signals held, got " + Describe(display->WaitEvent());
        }
        continue;
      }
    }
    last = Describe(e);
    ++count;
    history.push_back(last);
    if (history.size() > 4) history.pop_front();
  }
}
