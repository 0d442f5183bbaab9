// What the curses backend writes to the terminal: the bytes for one typed character in a
// text box against those for drawing the whole screen, and the time to draw a full screen,
// against a baseline of writing the same bytes straight to the terminal.
// Runs the backend in this process on a pseudo-terminal and counts what arrives at the
// master side.

#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "forms/cell_grid.hpp"
#include "forms/terminal/curses_display.hpp"

namespace {

using brix::forms::Cell;
using brix::forms::CellGrid;
using brix::forms::CursorPos;
using Clock = std::chrono::steady_clock;

// A byte string the backend never writes: it marks the end of one Present's output.
const std::string kMarker = "\x1b]9999;mark\x07";

class MasterReader {
 public:
  explicit MasterReader(int master) : master_(master), thread_([this] { Run(); }) {}
  ~MasterReader() { thread_.join(); }

  // Writes the marker behind whatever is already on its way and returns all bytes before it.
  std::string Collect(int slave) {
    (void)!write(slave, kMarker.data(), kMarker.size());
    std::unique_lock lock(mutex_);
    std::size_t at;
    cv_.wait(lock, [&] { return (at = buffer_.find(kMarker)) != std::string::npos || done_; });
    if (done_ && at == std::string::npos) return std::exchange(buffer_, {});
    std::string out = buffer_.substr(0, at);
    buffer_.erase(0, at + kMarker.size());
    return out;
  }

 private:
  void Run() {
    char chunk[65536];
    for (;;) {
      const ssize_t n = read(master_, chunk, sizeof chunk);
      std::lock_guard lock(mutex_);
      if (n <= 0) {
        done_ = true;
        cv_.notify_all();
        return;
      }
      buffer_.append(chunk, static_cast<std::size_t>(n));
      cv_.notify_all();
    }
  }

  int master_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::string buffer_;
  bool done_ = false;
  std::thread thread_;
};

// A screen like the program's main window: a framed window of labels and boxed fields.
CellGrid MainWindowLike(int columns, int rows) {
  CellGrid grid(columns, rows);
  grid.Fill(0, 0, columns, rows, Cell{0xB0, 7, 1});
  grid.Fill(0, 0, columns, rows - 1, Cell{' ', 0, 7});
  grid.PutText(0, 0, "\xC9" + std::string(columns - 2, '\xCD') + "\xBB", 15, 3);
  grid.PutText(30, 0, " Message Bases ", 15, 3);
  for (int y = 1; y < rows - 2; ++y) {
    grid.Put(0, y, Cell{0xBA, 15, 3});
    grid.Put(columns - 1, y, Cell{0xBA, 15, 3});
    grid.PutText(2, y, "Field " + std::to_string(y) + ":", 0, 7);
    grid.Fill(16, y, 30, 1, Cell{' ', 15, 1});
    grid.PutText(16, y, "value of field " + std::to_string(y), 15, 1);
    grid.PutText(50, y, "\xB3 item \x82\x01", 0, 3);
  }
  grid.PutText(0, rows - 2, "\xC8" + std::string(columns - 2, '\xCD') + "\xBC", 15, 3);
  grid.PutText(0, rows - 1, " F1 Help  Alt+Q Quit  Tab Next field", 0, 3);
  return grid;
}

}  // namespace

int main() {
  constexpr int kColumns = 80;
  constexpr int kRows = 25;
  constexpr int kFullScreens = 200;
  setenv("LANG", "C.UTF-8", 1);
  unsetenv("LC_ALL");

  int master = -1;
  int slave = -1;
  winsize ws{};
  ws.ws_col = kColumns;
  ws.ws_row = kRows;
  if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) {
    std::perror("openpty");
    return 1;
  }
  std::FILE* out = fdopen(dup(slave), "w");
  std::FILE* in = fdopen(dup(slave), "r");
  MasterReader reader(master);
  double presentMs = 0;
  std::size_t fullBytes = 0, charBytes = 0, alternatingBytes = 0;
  std::string fullScreenOutput;
  {
    brix::forms::terminal::CursesOptions options;
    options.out = out;
    options.in = in;
    options.termType = "xterm-256color";
    options.handleSignals = false;
    auto display = brix::forms::terminal::CursesDisplay::Open(options);
    if (!display) {
      std::fprintf(stderr, "the curses backend did not open on the pseudo-terminal\n");
      return 1;
    }
    reader.Collect(slave);  // start-up: alternate screen, modes

    CellGrid screen = MainWindowLike(kColumns, kRows);
    display->Present(screen, CursorPos{16, 3});
    fullScreenOutput = reader.Collect(slave);
    fullBytes = fullScreenOutput.size();

    // One character typed at the end of a text box's text: one cell, and the caret moves on.
    screen.Put(33, 3, Cell{'x', 15, 1});
    display->Present(screen, CursorPos{34, 3});
    charBytes = reader.Collect(slave).size();

    // Full screens, each differing from the last in every cell.
    CellGrid a = MainWindowLike(kColumns, kRows);
    CellGrid b(kColumns, kRows);
    b.Fill(0, 0, kColumns, kRows, Cell{0xDB, 14, 4});
    Clock::duration total{};
    for (int i = 0; i < kFullScreens; ++i) {
      const auto start = Clock::now();
      display->Present(i % 2 ? a : b, CursorPos{1, 1});
      total += Clock::now() - start;
      alternatingBytes += reader.Collect(slave).size();
    }
    presentMs = std::chrono::duration<double, std::milli>(total).count() / kFullScreens;
  }

  // Baseline: the same full-screen bytes written straight to the terminal.
  Clock::duration rawTotal{};
  for (int i = 0; i < kFullScreens; ++i) {
    const auto start = Clock::now();
    std::size_t sent = 0;
    while (sent < fullScreenOutput.size()) {
      const ssize_t n =
          write(slave, fullScreenOutput.data() + sent, fullScreenOutput.size() - sent);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    rawTotal += Clock::now() - start;
    reader.Collect(slave);
  }
  const double rawMs = std::chrono::duration<double, std::milli>(rawTotal).count() / kFullScreens;

  std::printf("terminal output, %d x %d, xterm-256color, UTF-8\n", kColumns, kRows);
  std::printf("  first full screen:          %6zu bytes\n", fullBytes);
  std::printf("  one typed character:        %6zu bytes  (%.2f%% of a full screen)\n", charBytes,
              100.0 * static_cast<double>(charBytes) / static_cast<double>(fullBytes));
  std::printf("  full screen, every cell new: %5zu bytes on average\n",
              alternatingBytes / kFullScreens);
  std::printf(
      "  time to draw a full screen: %8.3f ms  (writing its bytes raw: %.3f ms, ratio %.1f)\n",
      presentMs, rawMs, presentMs / rawMs);
  std::fclose(out);
  std::fclose(in);
  close(slave);
  return 0;
}
