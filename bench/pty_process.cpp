/*
 * Forks a program onto a pseudo-terminal, feeds what it prints to a libvterm screen, and sends it
 * keys and text. Output reaches the screen only through Pump, so the row, search and cursor
 * readers show the state as of the last Pump. Bytes that libvterm produces, for a key or in answer
 * to a query, gather in encoded_ and leave through Send, which in turn calls Pump to keep reading.
 * WaitFor, WaitQuiet and WaitExit drive the same Pump, each with its own condition for stopping.
 */
#include "pty_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "codepage/cp437.hpp"

namespace brix::bench {

namespace {

void CollectOutput(const char* bytes, size_t length, void* user) {
  static_cast<std::string*>(user)->append(bytes, length);
}

}  // namespace

PtyProcess::PtyProcess(const std::string& program, const std::filesystem::path& dir) {
  std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8"};
  for (const char* name : {"PATH", "HOME"}) {
    if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
  }
  // These pointers aim into the strings of env, so env must be complete before this loop: a later
  // push_back could move the strings.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = program;
  char* argv[] = {path.data(), nullptr};
  const std::string where = dir.string();

  winsize ws{};
  ws.ws_col = kColumns;
  ws.ws_row = kRows;
  started_ = Clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  // In the child, _exit skips the parent's exit handlers and buffered output. A failed chdir or
  // execve shows up as status 127 from WaitExit, not as an exception here.
  if (pid_ == 0) {
    if (chdir(where.c_str()) != 0) _exit(127);
    execve(argv[0], argv, envp.data());
    _exit(127);
  }
  // Pump reads until nothing is left; on a blocking descriptor its last read would hang instead of
  // returning EAGAIN.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  vt_ = vterm_new(kRows, kColumns);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &CollectOutput, &encoded_);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

PtyProcess::~PtyProcess() {
  // Once WaitExit has reaped the child, its pid may belong to another process, so it must not be
  // signalled.
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (vt_ != nullptr) vterm_free(vt_);
}

// True means only that the end has not been seen: a wait that timed out returns true just as one
// that read output does.
bool PtyProcess::Pump(int waitMs) {
  if (eof_) return false;
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, waitMs) <= 0) return true;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
      vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // On Linux, reading the master after the program's side has closed fails with EIO, so an error
    // other than "nothing there yet" counts as the end, like a read of 0.
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) eof_ = true;
    break;
  }
  // libvterm answers the program's queries (cursor position, device attributes).
  if (!encoded_.empty()) {
    // Emptied before Send, because Send can call Pump again, which would otherwise find the same
    // answer and send it twice.
    const std::string answer = std::exchange(encoded_, {});
    Send(answer);
  }
  return !eof_;
}

void PtyProcess::Send(std::string_view bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    pollfd p{master_, POLLIN | POLLOUT, 0};
    if (poll(&p, 1, 1000) < 0 && errno != EINTR) throw std::runtime_error("poll failed");
    if (p.revents & POLLIN) Pump(0);
    if (eof_) throw std::runtime_error("the program ended while input was sent");
    if (p.revents & POLLOUT) {
      const ssize_t n = write(master_, bytes.data() + sent, bytes.size() - sent);
      // A write may take only part of the bytes; the loop goes on from the first one not taken.
      if (n > 0) sent += static_cast<std::size_t>(n);
      if (n < 0 && errno != EAGAIN && errno != EINTR) throw std::runtime_error("write failed");
    }
  }
}

void PtyProcess::SendEncoded() {
  const std::string bytes = std::exchange(encoded_, {});
  Send(bytes);
}

void PtyProcess::Press(Key key) {
  VTermKey k = VTERM_KEY_NONE;
  switch (key) {
    case Key::Enter:
      k = VTERM_KEY_ENTER;
      break;
    case Key::Tab:
      k = VTERM_KEY_TAB;
      break;
    case Key::Up:
      k = VTERM_KEY_UP;
      break;
    case Key::Down:
      k = VTERM_KEY_DOWN;
      break;
    case Key::Home:
      k = VTERM_KEY_HOME;
      break;
    case Key::End:
      k = VTERM_KEY_END;
      break;
  }
  // libvterm picks the byte sequence by the terminal modes the program has set, and hands it to
  // CollectOutput during this call.
  vterm_keyboard_key(vt_, k, VTERM_MOD_NONE);
  SendEncoded();
}

void PtyProcess::Alt(char letter) {
  vterm_keyboard_unichar(vt_, static_cast<std::uint32_t>(letter), VTERM_MOD_ALT);
  SendEncoded();
}

void PtyProcess::WaitFor(const std::function<bool()>& done, std::chrono::seconds guard) {
  const Clock::time_point deadline = Clock::now() + guard;
  while (!done()) {
    // Waits in slices of at most 100 ms, so that the deadline is also checked while the program is
    // silent.
    if (!Pump(100)) throw std::runtime_error("the program ended before the screen was reached");
    if (Clock::now() > deadline) {
      std::string screen = "the screen was not reached in time; it shows:\n";
      for (int y = 0; y < kRows; ++y) screen += Row(y) + "\n";
      throw std::runtime_error(screen);
    }
  }
}

void PtyProcess::WaitQuiet(std::chrono::milliseconds quiet, std::chrono::seconds guard) {
  const Clock::time_point deadline = Clock::now() + guard;
  for (;;) {
    // Polls here rather than through Pump, whose result cannot tell silence from output. Each
    // arrival starts the quiet period afresh.
    pollfd p{master_, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(quiet.count()));
    if (ready == 0) return;
    if (ready < 0 && errno != EINTR) throw std::runtime_error("poll failed");
    if (!Pump(0)) throw std::runtime_error("the program ended before its output settled");
    if (Clock::now() > deadline) throw std::runtime_error("the program's output never settled");
  }
}

std::string PtyProcess::Row(int y) const {
  std::string out;
  for (int x = 0; x < kColumns; ++x) {
    VTermScreenCell cell{};
    // A blank cell becomes a space, which keeps text at its screen column.
    if (vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell) == 0 || cell.chars[0] == 0) {
      out += ' ';
    } else {
      codepage::AppendUtf8(out, cell.chars[0]);
    }
  }
  return out;
}

int PtyProcess::RowWith(std::string_view utf8) const {
  for (int y = 0; y < kRows; ++y) {
    if (Row(y).find(utf8) != std::string::npos) return y;
  }
  return -1;
}

int PtyProcess::ColumnOf(int y, std::string_view utf8) const {
  const std::string row = Row(y);
  const std::size_t at = row.find(utf8);
  if (at == std::string::npos) return -1;
  int column = 0;
  for (std::size_t i = 0; i < at; ++i) {
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx). In "é x", the
    // x is at byte 3 but column 2, since the second byte of é is not counted.
    if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) ++column;
  }
  return column;
}

bool PtyProcess::ScreenHas(std::string_view utf8) const { return RowWith(utf8) >= 0; }

int PtyProcess::CursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row;
}

int PtyProcess::CursorColumn() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col;
}

long PtyProcess::PeakResidentKiB() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // Skips the six characters of "VmHWM:"; atol passes over the blanks and stops before the unit.
    // The line is there only while the program runs, so ask before WaitExit; otherwise the result
    // is 0.
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

PtyProcess::Ended PtyProcess::WaitExit(std::chrono::seconds guard) {
  const Clock::time_point deadline = Clock::now() + guard;
  Ended ended;
  for (;;) {
    int status = 0;
    rusage usage{};
    // WNOHANG lets the loop keep reading: a program blocked on writing its last output to a full
    // terminal would never exit.
    const pid_t got = wait4(pid_, &status, WNOHANG, &usage);
    if (got == pid_) {
      ended_ = true;
      // A death by signal is reported the way a shell does it: SIGKILL (9) gives 137.
      ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      ended.maxRssKiB = usage.ru_maxrss;
      return ended;
    }
    if (Clock::now() > deadline) throw std::runtime_error("the program did not end in time");
    // After the end of output Pump returns at once, so the short sleep keeps this from spinning
    // until the child can be reaped.
    if (!Pump(10)) usleep(1000);
  }
}

}  // namespace brix::bench
