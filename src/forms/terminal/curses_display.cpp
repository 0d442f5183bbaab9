/*
 * Draws a grid of character cells on a terminal with ncurses and takes its terminal modes back at
 * the end. Open checks the streams, arms the signal guard and creates the curses screen; the
 * constructor sets the modes and registers the bytes that undo and redo them around a signal.
 * Present compares a grid with the copy of the last one and draws the cells that differ, or the
 * full grid when there is no copy. curses works on one current screen held in globals, so g_open
 * admits a single display at a time.
 */
#include "forms/terminal/curses_display.hpp"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "codepage/cp437.hpp"
#include "forms/terminal/line_drawing.hpp"
#include "forms/terminal/resize_watch.hpp"
#include "forms/terminal/terminal_guard.hpp"

// Has to come before curses.h, which declares the wide-character calls used in DrawCell, setcchar
// and mvadd_wch, only when this is set.
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace brix::forms::terminal {
namespace {

// The text-mode palette puts blue at 1 and red at 4; curses the other way round.
constexpr short kCursesColor[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Does not own the display: the caller's unique_ptr does. Close clears it, and the destructor runs
// Close, so it does not outlive the object.
CursesDisplay* g_open = nullptr;

// Bracketed paste: the terminal then sends ESC [ 200 ~ before pasted text and ESC [ 201 ~ after
// it, the marks KeyDecoder looks for.
constexpr const char* kPasteModeOn = "\x1b[?2004h";
constexpr const char* kPasteModeOff = "\x1b[?2004l";

// The convention of NO_COLOR: set and not empty, whatever its value.
bool ColoursRefused() {
  const char* noColor = std::getenv("NO_COLOR");
  return noColor != nullptr && *noColor != '\0';
}

// The guard's callback gets no argument, so the display is found through g_open; once that is
// closed, this does nothing.
void RestoreOpenDisplay() {
  if (g_open) g_open->Close();
}

void AppendCapability(std::string& out, const char* name) {
  // tigetstr gives null for a capability the terminal lacks and -1 for a name that is no string
  // capability; either way nothing is appended. It needs the terminal description that newterm
  // loads.
  const char* s = tigetstr(name);
  if (s != nullptr && s != reinterpret_cast<const char*>(-1)) out += s;
}

// The ACS_ values come from a table curses fills when the screen is set up, so this is a switch
// run after newterm and not a constant array. The result 0 tells DrawCell to use an ASCII
// character.
chtype AcsOf(LineGlyph g) {
  switch (g) {
    case LineGlyph::HLine:
      return ACS_HLINE;
    case LineGlyph::VLine:
      return ACS_VLINE;
    case LineGlyph::UpperLeft:
      return ACS_ULCORNER;
    case LineGlyph::UpperRight:
      return ACS_URCORNER;
    case LineGlyph::LowerLeft:
      return ACS_LLCORNER;
    case LineGlyph::LowerRight:
      return ACS_LRCORNER;
    case LineGlyph::LeftTee:
      return ACS_LTEE;
    case LineGlyph::RightTee:
      return ACS_RTEE;
    case LineGlyph::TopTee:
      return ACS_TTEE;
    case LineGlyph::BottomTee:
      return ACS_BTEE;
    case LineGlyph::Plus:
      return ACS_PLUS;
    case LineGlyph::Shade:
      return ACS_CKBOARD;
    case LineGlyph::Block:
      return ACS_BLOCK;
    case LineGlyph::ArrowLeft:
      return ACS_LARROW;
    case LineGlyph::ArrowRight:
      return ACS_RARROW;
    case LineGlyph::ArrowUp:
      return ACS_UARROW;
    case LineGlyph::ArrowDown:
      return ACS_DARROW;
    case LineGlyph::Diamond:
      return ACS_DIAMOND;
    case LineGlyph::Bullet:
      return ACS_BULLET;
    case LineGlyph::Degree:
      return ACS_DEGREE;
    case LineGlyph::PlusMinus:
      return ACS_PLMINUS;
    case LineGlyph::LessEqual:
      return ACS_LEQUAL;
    case LineGlyph::GreaterEqual:
      return ACS_GEQUAL;
    case LineGlyph::Pi:
      return ACS_PI;
    case LineGlyph::Sterling:
      return ACS_STERLING;
    case LineGlyph::None:
      break;
  }
  return 0;
}

}  // namespace

std::unique_ptr<CursesDisplay> CursesDisplay::Open(const CursesOptions& options) {
  if (g_open != nullptr || options.out == nullptr || options.in == nullptr) return nullptr;
  const int outFd = fileno(options.out);
  if (!isatty(outFd) || !isatty(fileno(options.in))) return nullptr;
  // Only the character set: the operator's number and collation rules must not reach the
  // conversions of the board's files.
  std::setlocale(LC_CTYPE, "");
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  // Armed before newterm changes the terminal. When newterm fails, no display exists whose Close
  // would disarm the guard, so it is done here.
  ArmTerminalGuard(outFd, options.handleSignals, RestoreOpenDisplay);
  SCREEN* s = newterm(options.termType, options.out, options.in);
  if (s == nullptr) {
    DisarmTerminalGuard();
    return nullptr;
  }
  set_term(s);
  std::unique_ptr<CursesDisplay> display(
      new CursesDisplay(s, utf8, fileno(options.in), options.mouse));
  g_open = display.get();
  return display;
}

// Expects the new screen to be the current one, since raw, stdscr and tigetstr all work on that.
CursesDisplay::CursesDisplay(screen* s, bool utf8, int inFd, bool wantMouse)
    : screen_(s),
      utf8_(utf8),
      inFd_(inFd),
      resizeWatch_(std::make_unique<ResizeWatch>()),
      decoder_(utf8, kSequenceWindow) {
  raw();  // Ctrl+C, Ctrl+S and Ctrl+Z are keys, not terminal controls
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // curses reads no keys here; what counts is that this switches the terminal's keypad to transmit
  // mode, which rmkx ends and smkx brings back below.
  keypad(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  // COLORS is valid only after start_color, hence the order of the tests. A terminal with 256
  // colours is used as one with 16; if a test fails, colors_ stays 0 and DrawCell turns to
  // attributes.
  if (!ColoursRefused() && has_colors() && start_color() == OK) colors_ = COLORS >= 16 ? 16 : 8;
  mouseinterval(0);  // clicks are paired by MouseTracker, without curses' delay
  const mmask_t wanted = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON4_PRESSED | BUTTON5_PRESSED;
  // mousemask returns the events it can report. Zero means no mouse, and then both strings below
  // leave out the mouse modes.
  const bool mouse = wantMouse && mousemask(wanted, nullptr) != 0;

  // Pasted text arrives between marks, so that a paste is one edit.
  putp(kPasteModeOn);
  std::string restore = "\x18";  // CAN: ends an escape sequence cut off by the signal
  restore += kPasteModeOff;
  AppendCapability(restore, "sgr0");
  AppendCapability(restore, "cnorm");
  AppendCapability(restore, "rmkx");
  AppendCapability(restore, "rmcup");
  if (mouse) restore += "\x1b[?1006l\x1b[?1000l";
  // Back from a stop: the modes that the restore bytes undid, in the order curses sets them.
  std::string resume = kPasteModeOn;
  AppendCapability(resume, "smcup");
  AppendCapability(resume, "smkx");
  if (mouse) resume += "\x1b[?1000h\x1b[?1006h";
  SetSignalRestoreBytes(restore, resume);
  SetResumeHook(ResizeWatch::WakeForResume);
  UpdateSize();
}

CursesDisplay::~CursesDisplay() { Close(); }

void CursesDisplay::Close() {
  // The destructor calls Close again after an explicit one; without this test delscreen would free
  // the screen twice.
  if (closed_) return;
  closed_ = true;
  // Disarmed, the guard restores nothing on a signal: one that ends the program waits until
  // endwin has put the terminal back.
  const EndSignalsHeld held;
  DisarmTerminalGuard();
  resizeWatch_.reset();
  mousemask(0, nullptr);  // endwin leaves mouse reporting on
  putp(kPasteModeOff);
  endwin();
  delscreen(screen_);
  if (g_open == this) g_open = nullptr;
}

void CursesDisplay::UpdateSize() {
  // COLS and LINES are set by newterm and by resizeterm, so this has to follow one of them.
  columns_ = COLS;
  rows_ = LINES;
}

void CursesDisplay::Invalidate() { shown_.reset(); }

void CursesDisplay::ShowCursor(bool on) {
  const int want = on ? 1 : 0;
  // cursorVisible_ starts at -1, which equals neither state, so the first call always reaches
  // curs_set.
  if (cursorVisible_ != want) {
    curs_set(want);
    cursorVisible_ = want;
  }
}

// Hands out curses pairs as colour combinations first appear and remembers them in pairs_. Pair 0
// is never defined here: it stands for white on black.
short CursesDisplay::PairFor(int fg, int bg) {
  if (fg == COLOR_WHITE && bg == COLOR_BLACK) return 0;
  // Both colours lie in 0 to 15, so the key is unique: bright red (9) on blue (4) gives 9 * 16 + 4
  // = 148.
  const int key = fg * 16 + bg;
  if (auto it = pairs_.find(key); it != pairs_.end()) return it->second;
  if (nextPair_ >= COLOR_PAIRS) return 0;  // out of pairs: readable beats exact
  const short pair = nextPair_++;
  init_pair(pair, static_cast<short>(fg), static_cast<short>(bg));
  pairs_.emplace(key, pair);
  return pair;
}

void CursesDisplay::DrawCell(int x, int y, const Cell& cell) {
  attr_t attrs = A_NORMAL;
  short pair = 0;
  if (colors_ > 0) {
    // The low three bits choose the hue and bit 8 the brightness. Foreground 12 is red (1) plus 8,
    // so 9 with 16 colours, and red with A_BOLD with 8.
    int fg = kCursesColor[cell.fg & 7];
    int bg = kCursesColor[cell.bg & 7];
    if (cell.fg & 8) {
      if (colors_ == 16) {
        fg += 8;
      } else {
        attrs |= A_BOLD;
      }
    }
    // With 8 colours the brightness of a background is dropped: 9 is drawn as plain blue.
    if ((cell.bg & 8) && colors_ == 16) bg += 8;
    pair = PairFor(fg, bg);
  } else {
    if (cell.reverse) attrs |= A_REVERSE;
    if (cell.dim) attrs |= A_DIM;
    if (cell.underline) attrs |= A_UNDERLINE;
  }
  if (utf8_) {
    const char32_t glyph = cell.ch == 0 ? U' ' : codepage::Cp437ToUnicode(cell.ch);
    const wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
    cchar_t cc;
    setcchar(&cc, text, attrs, pair, nullptr);
    mvadd_wch(y, x, &cc);
  } else {
    chtype ch = AcsOf(LineGlyphOf(cell.ch));
    // The cast to unsigned char keeps a byte above 127 from being sign-extended into the attribute
    // bits.
    if (ch == 0) ch = static_cast<unsigned char>(codepage::AsciiStandIn(cell.ch));
    mvaddch(y, x, ch | attrs | COLOR_PAIR(pair));
  }
}

void CursesDisplay::ShowNotice() {
  erase();
  ShowCursor(false);
  const std::string lines[] = {
      "Terminal too small: " + std::to_string(kMinColumns) + " x " + std::to_string(kMinRows) +
          " needed, now " + std::to_string(columns_) + " x " + std::to_string(rows_),
      "Enlarge the terminal to go on.",
  };
  // With 20 rows the lines go on rows 9 and 10. With one row, top is 0 and the loop leaves the
  // second line out.
  const int top = std::max(0, rows_ / 2 - 1);
  for (int i = 0; i < 2 && top + i < rows_; ++i) {
    const std::string& text = lines[i];
    const int width = std::min(static_cast<int>(text.size()), columns_);
    mvaddnstr(top + i, std::max(0, (columns_ - width) / 2), text.c_str(), width);
  }
  refresh();
}

void CursesDisplay::Present(const CellGrid& grid, std::optional<CursorPos> cursor) {
  if (closed_) return;
  if (TooSmall()) {
    // The notice overwrites the cells, so the copy no longer matches the screen; the next grid
    // that fits is drawn in full.
    shown_.reset();
    ShowNotice();
    return;
  }
  // The size test also keeps shown_->At within its bounds in the loop below.
  const bool full = !shown_ || shown_->Width() != grid.Width() || shown_->Height() != grid.Height();
  if (full) erase();
  const int w = std::min(grid.Width(), columns_);
  const int h = std::min(grid.Height(), rows_);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Cell& cell = grid.At(x, y);
      if (full || !(shown_->At(x, y) == cell)) DrawCell(x, y, cell);
    }
  }
  // Cells cut off by a small terminal are stored as shown too; TakeNewSize empties shown_, so they
  // are drawn after a resize.
  shown_ = grid;
  if (cursor && cursor->x >= 0 && cursor->y >= 0 && cursor->x < w && cursor->y < h) {
    // Has to follow the drawing, since each DrawCell moves the curses cursor.
    move(cursor->y, cursor->x);
    ShowCursor(true);
  } else {
    ShowCursor(false);
  }
  refresh();
}

void CursesDisplay::Beep() {
  if (!closed_) beep();
}

std::unique_ptr<Display> OpenCursesDisplay() { return CursesDisplay::Open(); }

std::pair<int, int> TerminalSize() {
  // Any standard stream may be redirected; with output sent to a file, stdin can still give the
  // size.
  for (int fd : {STDOUT_FILENO, STDIN_FILENO, STDERR_FILENO}) {
    winsize ws{};
    // A terminal may report 0 x 0 when its size is not known; that counts as no answer and the
    // next stream is tried.
    if (isatty(fd) && ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
      return {ws.ws_col, ws.ws_row};
    }
  }
  return {0, 0};
}

}  // namespace brix::forms::terminal
