#pragma once
// The terminal backend: shows the cell grid through ncursesw and reads keys and the mouse.
// The only place that includes curses.

#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "forms/display.hpp"
#include "forms/terminal/key_decoder.hpp"
#include "forms/terminal/mouse_tracker.hpp"

struct screen;  // curses' SCREEN

namespace brix::forms::terminal {

class ResizeWatch;

struct CursesOptions {
  std::FILE* out = stdout;
  std::FILE* in = stdin;
  const char* termType = nullptr;  // nullptr: $TERM
  // Restore the terminal before any signal ends the program (see ArmTerminalGuard).
  bool handleSignals = true;
  // Off: no mouse reports are asked for, so the terminal's own selection and paste work.
  bool mouse = true;
};

// Keys delivered: characters (as code page 437 bytes; others are refused with a beep),
// Enter (Char 13), Esc (Char 27), Tab, Shift+Tab, Backspace, arrows, Home, End, PageUp,
// PageDown, Insert, Delete, F1..F12, each with Alt (ESC prefix or xterm modifiers), Shift and
// Ctrl where the terminal reports them; Ctrl+letter as its control code with ctrl set. The
// terminal's bytes are read here and decoded by KeyDecoder whatever TERM says: curses only
// draws.
// Mouse: Press, then Click (release on the same cell) or Release; a second click on the
// same cell soon after is DoubleClick instead of Click; WheelUp and WheelDown.
// Resize after the terminal changed size (never while it is below 80 x 23: then a notice
// is shown and keys are swallowed until it is large enough). Closed when the terminal is gone.
// NO_COLOR set to anything but "" gives the style of a terminal without colours.
class CursesDisplay final : public Display {
 public:
  static constexpr int kMinColumns = 80;
  // The main window's lower block clears its Save button from 23 rows on.
  static constexpr int kMinRows = 23;
  // ESC and a key within this time is Alt+key, and the bytes of a sequence arrive within it;
  // ESC alone is Esc after it.
  static constexpr std::chrono::milliseconds kSequenceWindow = KeyDecoder::kDefaultWindow;

  // Null when the streams are not a terminal or the terminal type is unknown.
  // Only one may be open at a time.
  static std::unique_ptr<CursesDisplay> Open(const CursesOptions& options = {});
  ~CursesDisplay() override;
  CursesDisplay(const CursesDisplay&) = delete;
  CursesDisplay& operator=(const CursesDisplay&) = delete;

  int Columns() const override { return columns_; }
  int Rows() const override { return rows_; }
  void Present(const CellGrid& grid, std::optional<CursorPos> cursor) override;
  InputEvent WaitEvent() override;
  bool InputPending() override;
  void Beep() override;

  bool Utf8() const { return utf8_; }
  int ColorCount() const { return colors_; }  // 16, 8 or 0
  bool TooSmall() const { return columns_ < kMinColumns || rows_ < kMinRows; }
  // Forgets what the terminal shows, so the next Present sends every cell.
  void Invalidate();
  // Restores the terminal; the display is unusable afterwards. Called by the destructor.
  void Close();

 private:
  CursesDisplay(screen* s, bool utf8, int inFd, bool wantMouse);
  // The next event; without `block`, nullopt when none can be had at once.
  std::optional<InputEvent> NextEvent(bool block);
  // Waits up to `waitMs` (-1: without end) for bytes, a resize or a resume; false when the
  // terminal is gone.
  bool Wait(int waitMs);
  void Queue(const std::vector<DecodedInput>& decoded);
  void TakeNewSize();
  void DrawCell(int x, int y, const Cell& cell);
  short PairFor(int fg, int bg);
  void ShowNotice();
  void UpdateSize();
  void ShowCursor(bool on);

  screen* screen_;
  bool utf8_;
  int inFd_;
  std::unique_ptr<ResizeWatch> resizeWatch_;
  bool closed_ = false;
  int colors_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  std::optional<CellGrid> shown_;
  std::map<int, short> pairs_;
  short nextPair_ = 1;
  int cursorVisible_ = -1;
  KeyDecoder decoder_;
  std::deque<InputEvent> queued_;
  int readErrors_ = 0;
  MouseTracker mouse_;
};

// The program's entry to the backend: a display on stdin/stdout, or null when they are not
// a terminal.
std::unique_ptr<Display> OpenCursesDisplay();

// Why the terminal type in $TERM (or `termType`) cannot show the program, or nothing when it
// can: no type given, a type the terminal database does not know, or one that cannot move
// the cursor (TERM=dumb, a printing terminal). Reads the type's description only; nothing is
// sent to the terminal.
std::optional<std::string> TerminalTypeProblem(const char* termType = nullptr);

// The terminal's size (columns, rows) without starting curses, so start-up can check it
// before any file is touched; {0, 0} when there is no terminal.
std::pair<int, int> TerminalSize();

}  // namespace brix::forms::terminal
