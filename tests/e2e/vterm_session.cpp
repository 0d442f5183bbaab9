/*
 * Runs a program on a pseudo-terminal and plays the terminal at its other end, with libvterm
 * keeping the screen and encoding keys. Pump carries the child's output into the raw log, the mode
 * tracker and libvterm, in that order; input gathers in toChild_ and leaves through Flush. No
 * thread works in the background: the picture advances only when a method pumps, which is why the
 * queries about the screen pump before they look. Reap alone collects the exit status, and once it
 * is known the pid is not used again.
 */
#include "e2e/vterm_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

#include "codepage/cp437.hpp"

namespace brix::e2e {

// The functions that libvterm calls back, with the session as `user`; being a nested struct, it
// may reach the session's private members.
struct VtermSession::Callbacks {
  // Only gathers the bytes. libvterm also calls this from inside vterm_input_write, and Pump
  // flushes such answers after its read loop.
  static void Output(const char* bytes, size_t length, void* user) {
    static_cast<VtermSession*>(user)->toChild_.append(bytes, length);
  }
  static int TermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* s = static_cast<VtermSession*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE:
        s->cursorVisible_ = value->boolean != 0;
        break;
      case VTERM_PROP_ALTSCREEN:
        s->altScreen_ = value->boolean != 0;
        break;
      default:
        break;
    }
    return 1;
  }
  static int Bell(void* user) {
    ++static_cast<VtermSession*>(user)->bells_;
    return 1;
  }
  // Filled by position, so the order must follow libvterm's struct. It is static because libvterm
  // keeps the pointer, not a copy.
  static constexpr VTermScreenCallbacks kScreen = {
      nullptr, nullptr, nullptr, &TermProp, &Bell, nullptr, nullptr, nullptr,
  };
};

namespace {

// Builds the child's environment from nothing: PATH and HOME are taken over from the test, and any
// other variable, TERM for one, has to come in `extra`. Later entries replace earlier ones of the
// same name, and an entry without '=' gets an empty value.
std::vector<std::string> BuildEnvironment(const std::vector<std::string>& extra) {
  std::map<std::string, std::string> vars;
  for (const char* name : {"PATH", "HOME"}) {
    if (const char* v = std::getenv(name)) vars[name] = v;
  }
  for (const std::string& entry : extra) {
    // Splits at the first '=', so a value may contain more of them: "A=b=c" sets A to "b=c".
    const auto eq = entry.find('=');
    vars[entry.substr(0, eq)] = eq == std::string::npos ? "" : entry.substr(eq + 1);
  }
  std::vector<std::string> out;
  for (const auto& [k, v] : vars) out.push_back(k + "=" + v);
  return out;
}

struct NamedKey {
  std::string_view name;
  TermKey key;
};
// The names SendKeys accepts between braces, matched exactly and with case.
constexpr NamedKey kKeyNames[] = {
    {"Enter", TermKey::Enter},   {"Tab", TermKey::Tab},    {"BTab", TermKey::BackTab},
    {"BS", TermKey::Backspace},  {"Esc", TermKey::Esc},    {"Up", TermKey::Up},
    {"Down", TermKey::Down},     {"Left", TermKey::Left},  {"Right", TermKey::Right},
    {"Home", TermKey::Home},     {"End", TermKey::End},    {"PgUp", TermKey::PageUp},
    {"PgDn", TermKey::PageDown}, {"Ins", TermKey::Insert}, {"Del", TermKey::Delete},
    {"F1", TermKey::F1},         {"F2", TermKey::F2},      {"F3", TermKey::F3},
    {"F4", TermKey::F4},         {"F5", TermKey::F5},      {"F6", TermKey::F6},
    {"F7", TermKey::F7},         {"F8", TermKey::F8},      {"F9", TermKey::F9},
    {"F10", TermKey::F10},       {"F11", TermKey::F11},    {"F12", TermKey::F12},
};

VTermModifier ToVterm(Modifiers m) {
  int mod = VTERM_MOD_NONE;
  if (m.shift) mod |= VTERM_MOD_SHIFT;
  if (m.alt) mod |= VTERM_MOD_ALT;
  if (m.ctrl) mod |= VTERM_MOD_CTRL;
  return static_cast<VTermModifier>(mod);
}

// In the forked child, the session leader: what a shell does for a foreground job. Only
// exec-safe calls.
void RunAsJob(char* const* argv, char* const* envp) {
  // A second process is needed since a session leader cannot move to another process group; the
  // leader stays behind as the waiting shell.
  const pid_t job = fork();
  if (job < 0) _exit(127);
  if (job == 0) {
    signal(SIGTTOU, SIG_IGN);  // taking the terminal from the background
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    // An ignored signal stays ignored across execve, so the default must be back before the
    // program starts.
    signal(SIGTTOU, SIG_DFL);
    execve(argv[0], argv, envp);
    _exit(127);
  }
  // Done on both sides of the fork, so the group exists whichever process runs first.
  setpgid(job, job);
  int status = 0;
  // Without WUNTRACED a suspended job does not end this wait; only its exit or death does.
  while (waitpid(job, &status, 0) < 0) {
    if (errno != EINTR) _exit(127);
  }
  // A death by signal turns into an exit code here, 143 for SIGTERM (15), so for a job EndSignal
  // does not show the job's own signal.
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

}  // namespace

// Starts the child and sets up libvterm at the same size. In the child a failed chdir or execve
// ends in exit code 127, which the test sees as an ordinary exit. execve does not search PATH, so
// argv[0] must be a path.
VtermSession::VtermSession(const SessionOptions& options)
    : columns_(options.columns), rows_(options.rows) {
  if (options.argv.empty()) throw std::invalid_argument("VtermSession: no program given");
  // Everything the child needs is prepared before fork: only exec-safe calls after it.
  std::vector<std::string> env = BuildEnvironment(options.environment);
  std::vector<char*> envp;
  // The pointers lead into the strings of `env`, which must stay unchanged until execve; `args`
  // below is used in the same way.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = options.argv;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string dir = options.workingDirectory;

  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(columns_);
  ws.ws_row = static_cast<unsigned short>(rows_);
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) {
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
    // Does not return: it ends in _exit on every path, so the execve below serves the plain case
    // alone.
    if (options.asJob) RunAsJob(argv.data(), envp.data());
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // Lets Pump read until nothing is left, and keeps Flush from blocking when the child is not
  // reading.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  vt_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &Callbacks::Output, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &Callbacks::kScreen, this);
  // Without it libvterm has no second buffer for the alternate screen.
  vterm_screen_enable_altscreen(screen_, 1);
  // Comes after the callbacks are set and before the first output, so the properties it resets are
  // reported to TermProp.
  vterm_screen_reset(screen_, 1);
}

// Kills a child that still runs and waits for it, leaving no zombie behind. A child already reaped
// is left alone, as its pid may belong to another process by now.
VtermSession::~VtermSession() {
  if (pid_ > 0 && !exitStatus_) {
    kill(pid_, SIGKILL);
    Reap(true);
  }
  if (master_ >= 0) close(master_);
  if (vt_) vterm_free(vt_);
}

// Waits up to waitMs for the first output, then takes all that is there without waiting; Pump(0)
// just looks. Does nothing after the end of the output.
void VtermSession::Pump(int waitMs) {
  if (eof_ || master_ < 0) return;
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, waitMs) <= 0) return;
  char buffer[8192];
  for (;;) {
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
      output_.append(buffer, static_cast<std::size_t>(n));
      // Must see each chunk exactly once and in order, since a sequence may be cut between two
      // reads.
      TrackModes(std::string_view(buffer, static_cast<std::size_t>(n)));
      vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
      eof_ = true;  // EIO: the child closed it
    break;
  }
  Flush();  // libvterm answers some queries (cursor position, device attributes)
}

void VtermSession::Flush() {
  std::size_t sent = 0;
  while (sent < toChild_.size() && !eof_) {
    const ssize_t n = write(master_, toChild_.data() + sent, toChild_.size() - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      Pump(10);  // the child is busy writing: read so that it can go on reading
    } else {
      break;
    }
  }
  // Also drops what could not be written because the terminal is closed.
  toChild_.clear();
}

void VtermSession::Type(std::string_view utf8) {
  for (char32_t c : codepage::DecodeUtf8(utf8)) vterm_keyboard_unichar(vt_, c, VTERM_MOD_NONE);
  Flush();
}

// Sends a key as libvterm encodes it for the modes the program has set, so the bytes for Up, say,
// can differ between programs.
void VtermSession::Press(TermKey key, Modifiers mods) {
  VTermKey k = VTERM_KEY_NONE;
  switch (key) {
    case TermKey::Enter:
      k = VTERM_KEY_ENTER;
      break;
    case TermKey::Tab:
      k = VTERM_KEY_TAB;
      break;
    case TermKey::BackTab:
      // Back-tab has no key of its own in libvterm; it is Tab with Shift.
      k = VTERM_KEY_TAB;
      mods.shift = true;
      break;
    case TermKey::Backspace:
      k = VTERM_KEY_BACKSPACE;
      break;
    case TermKey::Esc:
      k = VTERM_KEY_ESCAPE;
      break;
    case TermKey::Up:
      k = VTERM_KEY_UP;
      break;
    case TermKey::Down:
      k = VTERM_KEY_DOWN;
      break;
    case TermKey::Left:
      k = VTERM_KEY_LEFT;
      break;
    case TermKey::Right:
      k = VTERM_KEY_RIGHT;
      break;
    case TermKey::Insert:
      k = VTERM_KEY_INS;
      break;
    case TermKey::Delete:
      k = VTERM_KEY_DEL;
      break;
    case TermKey::Home:
      k = VTERM_KEY_HOME;
      break;
    case TermKey::End:
      k = VTERM_KEY_END;
      break;
    case TermKey::PageUp:
      k = VTERM_KEY_PAGEUP;
      break;
    case TermKey::PageDown:
      k = VTERM_KEY_PAGEDOWN;
      break;
    default:
      // Counts from F1, so TermKey must keep F1 to F12 in a row: F5 gives 1 + 4 = 5. A key added
      // to TermKey without a case of its own would land here.
      k = static_cast<VTermKey>(
          VTERM_KEY_FUNCTION(1 + static_cast<int>(key) - static_cast<int>(TermKey::F1)));
      break;
  }
  vterm_keyboard_key(vt_, k, ToVterm(mods));
  Flush();
}

void VtermSession::Alt(char32_t ch) {
  vterm_keyboard_unichar(vt_, ch, VTERM_MOD_ALT);
  Flush();
}

// Keeps the low five bits, so 'e' and 'E' both send 5, and sends the byte itself, past libvterm's
// key encoding.
void VtermSession::Ctrl(char letter) {
  const char code = static_cast<char>(letter & 0x1F);
  SendBytes(std::string_view(&code, 1));
}

// Plays a script: text is typed as it stands, {Name} presses a key, {M-x} and {C-x} add Alt or
// Ctrl, and {{ types a brace. Keys go out as they are met, so those before a faulty part have been
// sent when it throws.
void VtermSession::SendKeys(std::string_view script) {
  std::size_t i = 0;
  while (i < script.size()) {
    if (script[i] != '{') {
      const std::size_t next = script.find('{', i);
      Type(script.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i));
      i = next == std::string_view::npos ? script.size() : next;
      continue;
    }
    if (i + 1 < script.size() && script[i + 1] == '{') {
      Type("{");
      i += 2;
      continue;
    }
    const std::size_t close = script.find('}', i);
    if (close == std::string_view::npos) throw std::invalid_argument("SendKeys: unclosed {");
    std::string_view name = script.substr(i + 1, close - i - 1);
    i = close + 1;
    Modifiers mods;
    // Strips prefixes one by one: "C-S-Up" leaves "Up" with Ctrl and Shift. The size check keeps
    // at least one character as the name.
    while (name.size() > 2 && name[1] == '-' &&
           (name[0] == 'M' || name[0] == 'C' || name[0] == 'S')) {
      (name[0] == 'M' ? mods.alt : name[0] == 'C' ? mods.ctrl : mods.shift) = true;
      name.remove_prefix(2);
    }
    bool found = false;
    for (const NamedKey& k : kKeyNames) {
      if (k.name == name) {
        Press(k.key, mods);
        found = true;
        break;
      }
    }
    if (found) continue;
    const std::u32string chars = codepage::DecodeUtf8(name);
    // A name not in the table must be a single character with Alt or Ctrl; {x} or {S-x} is an
    // error, since plain text needs no braces.
    if (chars.size() != 1 || !(mods.alt || mods.ctrl)) {
      throw std::invalid_argument("SendKeys: unknown key {" + std::string(name) + "}");
    }
    if (mods.ctrl) {
      Ctrl(static_cast<char>(chars[0]));
    } else {
      Alt(chars[0]);
    }
  }
}

void VtermSession::SendBytes(std::string_view raw) {
  toChild_.append(raw);
  Flush();
}

// Clicks at a cell counted from 0. Returns false, sending nothing, while the program has mouse
// reporting off. libvterm takes the row first, and the move sets the place that the button events
// report.
bool VtermSession::Click(int x, int y) {
  if (!MouseReporting()) return false;
  vterm_mouse_move(vt_, y, x, VTERM_MOD_NONE);
  vterm_mouse_button(vt_, 1, true, VTERM_MOD_NONE);
  vterm_mouse_button(vt_, 1, false, VTERM_MOD_NONE);
  Flush();
  return true;
}

// Two clicks with no pause between them; the second is skipped if the first could not be sent.
bool VtermSession::DoubleClick(int x, int y) { return Click(x, y) && Click(x, y); }

bool VtermSession::Wheel(int x, int y, bool up) {
  if (!MouseReporting()) return false;
  vterm_mouse_move(vt_, y, x, VTERM_MOD_NONE);
  // Terminals report the wheel as buttons: 4 is up, 5 is down.
  vterm_mouse_button(vt_, up ? 4 : 5, true, VTERM_MOD_NONE);
  vterm_mouse_button(vt_, up ? 4 : 5, false, VTERM_MOD_NONE);
  Flush();
  return true;
}

// Takes in waiting output first, so that what was drawn for the old size is laid out at that size.
// The ioctl comes last, since it makes the kernel send SIGWINCH and the child may redraw at once.
void VtermSession::Resize(int columns, int rows) {
  Pump(0);
  columns_ = columns;
  rows_ = rows;
  vterm_set_size(vt_, rows, columns);
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(columns);
  ws.ws_row = static_cast<unsigned short>(rows);
  ioctl(master_, TIOCSWINSZ, &ws);
}

std::string VtermSession::Row(int y) {
  Pump(0);
  std::string out;
  for (int x = 0; x < columns_; ++x) codepage::AppendUtf8(out, CharAt(x, y));
  return out;
}

std::vector<std::string> VtermSession::ScreenLines() {
  Pump(0);
  std::vector<std::string> lines;
  for (int y = 0; y < rows_; ++y) {
    std::string row = Row(y);
    // In a blank row nothing is found and npos + 1 wraps to 0, so the row becomes empty.
    row.erase(row.find_last_not_of(' ') + 1);
    lines.push_back(std::move(row));
  }
  return lines;
}

std::string VtermSession::ScreenText() {
  std::string text;
  // Row pumps as well, so while the child is drawing, the lines can come from different moments;
  // WaitForText copes by looking again.
  for (const std::string& line : ScreenLines()) text += line + "\n";
  return text;
}

// Does not pump, unlike the public-style queries around it: Row calls it for a whole line. An
// empty cell or one off the screen reads as a space.
char32_t VtermSession::CharAt(int x, int y) {
  VTermScreenCell cell{};
  if (vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell) == 0 || cell.chars[0] == 0) return U' ';
  return cell.chars[0];
}

CellStyle VtermSession::CellColors(int x, int y) {
  Pump(0);
  VTermScreenCell cell{};
  CellStyle style;
  if (vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell) == 0) return style;
  // Gives a palette index, -1 for the terminal's default colour and -2 for a colour given directly
  // as RGB.
  auto index = [](const VTermColor& c, bool isDefault) {
    if (isDefault) return -1;
    return VTERM_COLOR_IS_INDEXED(&c) ? static_cast<int>(c.indexed.idx) : -2;
  };
  style.fg = index(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
  style.bg = index(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
  style.bold = cell.attrs.bold != 0;
  style.reverse = cell.attrs.reverse != 0;
  return style;
}

int VtermSession::CursorX() {
  Pump(0);
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col;
}

int VtermSession::CursorY() {
  Pump(0);
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row;
}

bool VtermSession::CursorVisible() {
  Pump(0);
  return cursorVisible_;
}

bool VtermSession::AltScreen() {
  Pump(0);
  return altScreen_;
}

bool VtermSession::MouseReporting() {
  Pump(0);
  return mouseReporting_;
}

// Follows escape sequences byte by byte to learn whether mouse reports are on. The unfinished part
// stays in sequence_ between calls, so a sequence split over two reads is still recognised.
void VtermSession::TrackModes(std::string_view output) {
  for (char c : output) {
    if (c == '\x1b') {
      sequence_ = "\x1b";
      continue;
    }
    if (sequence_.empty()) continue;
    sequence_ += c;
    if (sequence_.size() == 2 && c != '[') {
      sequence_.clear();
      continue;
    }
    // The size check lets the '[' itself pass, which would otherwise count as a final byte.
    if (sequence_.size() > 2 && c >= 0x40 && c <= 0x7E) {
      // ESC [ ? Pm h / l: DEC private modes set or reset.
      if (sequence_.size() > 4 && sequence_[2] == '?' && (c == 'h' || c == 'l')) {
        std::string_view params(sequence_);
        // Cuts off ESC [ ? in front and the final letter: "ESC[?1000;1006h" has 13 bytes, and the
        // 9 from index 3 are "1000;1006".
        params = params.substr(3, params.size() - 4);
        while (!params.empty()) {
          const std::size_t semi = params.find(';');
          const std::string_view p = params.substr(0, semi);
          // One flag stands for the three modes, so the last of them set or reset decides.
          if (p == "1000" || p == "1002" || p == "1003") mouseReporting_ = c == 'h';
          params = semi == std::string_view::npos ? std::string_view() : params.substr(semi + 1);
        }
      }
      sequence_.clear();
    } else if (sequence_.size() > 64) {
      sequence_.clear();
    }
  }
}

int VtermSession::Bells() {
  Pump(0);
  return bells_;
}

// All bytes since the start, never trimmed, so an earlier size() can serve as a mark to search
// from.
std::string VtermSession::Output() {
  Pump(0);
  return output_;
}

pid_t VtermSession::ForegroundGroup() const { return master_ >= 0 ? tcgetpgrp(master_) : -1; }

// Read through the master, which shows the modes the child has set, also after it has exited.
// After HangUp the result is all zero.
termios VtermSession::TerminalModes() const {
  termios t{};
  if (master_ >= 0) tcgetattr(master_, &t);
  return t;
}

// Tests the condition at least once, even with a deadline of zero. When the output is closed and
// the child reaped, one last test decides without waiting out the deadline.
bool VtermSession::WaitFor(const std::function<bool()>& condition,
                           std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    Pump(0);
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    if (eof_) {
      Reap(false);
      if (exitStatus_) return condition();  // nothing more will come
    }
    Pump(20);
  }
}

bool VtermSession::WaitForText(std::string_view utf8, std::chrono::milliseconds deadline) {
  return WaitFor([&] { return ScreenText().find(utf8) != std::string::npos; }, deadline);
}

bool VtermSession::Reap(bool wait) {
  // The status can be collected only once; a further waitpid on this pid would fail.
  if (exitStatus_) return true;
  int status = 0;
  const pid_t r = waitpid(pid_, &status, wait ? 0 : WNOHANG);
  if (r != pid_) return false;
  // Follows the shell's convention, 139 for SIGSEGV (11). endSignal_ tells such a death from a
  // program that itself exits with 139.
  exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (WIFSIGNALED(status)) endSignal_ = WTERMSIG(status);
  return true;
}

// Keeps pumping while it waits, because a child blocked on a full terminal would never exit. At
// the deadline it returns nothing and leaves the child running.
std::optional<int> VtermSession::WaitExit(std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!Reap(false)) {
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    if (eof_) {
      usleep(5000);  // output closed; the exit follows
    } else {
      Pump(20);
    }
  }
  // Collects what the child wrote just before it exited, such as the sequences that restore the
  // terminal. It stops after 20 ms without output, since another process may hold the terminal
  // open and the end never come.
  while (!eof_) {
    const std::size_t before = output_.size();
    Pump(20);
    if (output_.size() == before) break;
  }
  return exitStatus_;
}

bool VtermSession::Running() { return !Reap(false); }

// Closing the master hangs up the terminal, as when its window is closed. With eof_ set, Pump and
// Flush leave the descriptor alone, while the last screen stays readable.
void VtermSession::HangUp() {
  if (master_ >= 0) close(master_);
  master_ = -1;
  eof_ = true;
}

// Reaches the direct child alone, not its group; with asJob that is the waiting leader and not the
// program.
void VtermSession::Signal(int signal) {
  if (pid_ > 0 && !exitStatus_) kill(pid_, signal);
}

}  // namespace brix::e2e
