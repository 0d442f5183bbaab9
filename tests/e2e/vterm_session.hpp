#pragma once
// Runs a program in a pseudo-terminal and reads its screen through libvterm, for tests that
// drive the real program as an operator would: type, click, resize, read the screen.
//
//   brix::e2e::SessionOptions options;
//   options.argv = {BRIX_BINARY};
//   options.workingDirectory = boardDir;
//   brix::e2e::VtermSession s(options);
//   ASSERT_TRUE(s.WaitForText("Quit"));      // wait for the first frame before typing
//   s.SendKeys("abc{Tab}{M-q}");
//   EXPECT_EQ(s.WaitExit(), 0);
//
// Nothing here is timed: every wait polls the screen and gives up only after a generous
// deadline, which guards against a hang, never against slowness.
// Input is sent at once and arrives as a terminal sends it; so wait for the screen to show
// the effect of an Esc before sending another key (ESC and a key close together is Alt+key).
// A frame may arrive in pieces, and curses sends the rows top to bottom and places the caret
// last: to read a whole frame, wait for what it draws lowest, or for the caret.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace brix::e2e {

using namespace std::chrono_literals;
inline constexpr std::chrono::milliseconds kDeadlockGuard = 15s;

struct SessionOptions {
  std::vector<std::string> argv;  // argv[0] is the program's path
  std::string workingDirectory;   // empty: the test's own
  // The child's whole environment besides PATH and HOME, which are passed on. A later
  // entry with the same name wins.
  std::vector<std::string> environment = {"TERM=xterm-256color", "LANG=C.UTF-8"};
  int columns = 80;
  int rows = 25;
  // Runs the program as a job control shell runs a command: in a process group of its own
  // that holds the terminal, under a parent in the same session that waits for it. Only so
  // does SIGTSTP stop it (the kernel drops it in a group with no parent in the session);
  // the parent exits with the program's status (128 + N for a signal).
  bool asJob = false;
};

enum class TermKey {
  Enter,
  Tab,
  BackTab,
  Backspace,
  Esc,
  Up,
  Down,
  Left,
  Right,
  Insert,
  Delete,
  Home,
  End,
  PageUp,
  PageDown,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// The colours of one cell as the terminal received them: ANSI/xterm indices (0 black,
// 1 red, 4 blue, 8..15 bright), -1 for the terminal's default, -2 for a direct RGB colour.
struct CellStyle {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool reverse = false;
};

class VtermSession {
 public:
  // Starts the program; throws std::runtime_error when the pseudo-terminal or fork fails.
  // An exec failure shows as exit status 127.
  explicit VtermSession(const SessionOptions& options);
  ~VtermSession();  // kills the program if it is still running
  VtermSession(const VtermSession&) = delete;
  VtermSession& operator=(const VtermSession&) = delete;

  // Input, encoded for the modes the program set (application cursor keys and so on).
  void Type(std::string_view utf8);  // printable text, one key per character
  void Press(TermKey key, Modifiers mods = {});
  void Alt(char32_t ch);
  void Ctrl(char letter);  // Ctrl+A .. Ctrl+Z as their control codes
  // A small script: text is typed; {Enter} {Tab} {BTab} {Esc} {BS} {Up} {Down} {Left}
  // {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del} {F1}..{F12} press keys; {M-x} is Alt+x
  // and {C-x} Ctrl+x; {M-Down} and {S-F3} add a modifier to a named key; {{ is a brace.
  // Throws std::invalid_argument on an unknown name.
  void SendKeys(std::string_view script);
  void SendBytes(std::string_view raw);  // written as they are

  // Mouse at the 0-based cell (x, y), in the encoding the program enabled. False when the
  // program has not enabled the mouse (then nothing is sent).
  bool Click(int x, int y);
  bool DoubleClick(int x, int y);
  bool Wheel(int x, int y, bool up);

  // Changes the terminal's size; the program receives SIGWINCH.
  void Resize(int columns, int rows);

  // The screen as it stands after reading all output the program has written so far.
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  std::string Row(int y);                  // UTF-8, blanks kept
  std::vector<std::string> ScreenLines();  // UTF-8, trailing blanks removed
  std::string ScreenText();                // ScreenLines joined by '\n'
  char32_t CharAt(int x, int y);           // U' ' for an empty cell
  CellStyle CellColors(int x, int y);
  int CursorX();
  int CursorY();
  bool CursorVisible();
  bool AltScreen();  // the program switched to the alternate screen and has not left it
  // Whether the program has mouse reporting on (DEC modes 1000, 1002 or 1003).
  bool MouseReporting();
  int Bells();                    // how many times the program rang the bell
  std::string Output();           // every byte the program wrote, in order
  termios TerminalModes() const;  // the pseudo-terminal's mode as the program left it

  // Polls until the condition holds; false when the deadline passed first.
  bool WaitFor(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = kDeadlockGuard);
  bool WaitForText(std::string_view utf8, std::chrono::milliseconds deadline = kDeadlockGuard);

  // The exit code, 128 + signal when a signal ended it; nullopt when it has not ended by
  // the deadline.
  std::optional<int> WaitExit(std::chrono::milliseconds deadline = kDeadlockGuard);
  bool Running();
  pid_t Pid() const { return pid_; }
  // The process group that holds the terminal (the program's own, with `asJob`).
  pid_t ForegroundGroup() const;
  // The signal that ended the program; nothing when the program exited or has not ended yet.
  std::optional<int> EndSignal() const { return endSignal_; }
  void Signal(int signal);
  // Closes the terminal under the program, as when its window is closed; the screen and the
  // terminal modes cannot be read afterwards.
  void HangUp();

 private:
  struct Callbacks;  // libvterm's C callbacks
  void Pump(int waitMs);
  void Flush();  // sends what libvterm encoded
  void TrackModes(std::string_view output);
  bool Reap(bool wait);

  pid_t pid_ = -1;
  int master_ = -1;
  int columns_;
  int rows_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string toChild_;
  std::string output_;
  std::optional<int> exitStatus_;
  std::optional<int> endSignal_;
  bool eof_ = false;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  int bells_ = 0;
  // libvterm 0.1.4 encodes mouse events whatever the program asked for, so the mouse modes
  // are followed here from the program's output.
  bool mouseReporting_ = false;
  std::string sequence_;  // an escape sequence split across reads
};

}  // namespace brix::e2e
