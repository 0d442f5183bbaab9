#pragma once
// The whole program in a pseudo-terminal, its screen kept by libvterm, for benchmarks that
// time what an operator waits for: from a key (or the start) to the frame that shows its
// effect. Input is written while the output is read, so a long paste never stalls on a
// full terminal buffer.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace brix::bench {

using Clock = std::chrono::steady_clock;

enum class Key { Enter, Tab, Up, Down, Home, End };

class PtyProcess {
 public:
  // Starts `program` in `dir` on an 80 x 25 terminal; throws std::runtime_error on failure.
  PtyProcess(const std::string& program, const std::filesystem::path& dir);
  ~PtyProcess();  // kills the program if it still runs
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  Clock::time_point Started() const { return started_; }
  pid_t Pid() const { return pid_; }

  void Send(std::string_view bytes);
  void Press(Key key);
  void Alt(char letter);

  // Reads output until `done` holds; throws std::runtime_error when the program ends first
  // or `guard` passes (a hang, not slowness, is what the guard is for).
  void WaitFor(const std::function<bool()>& done,
               std::chrono::seconds guard = std::chrono::seconds(300));
  // Reads output until none has come for `quiet`. The terminal can hand over a frame in
  // pieces, so a screen read just after a change may be half old and half new; once the
  // program has been silent this long, the screen is its whole last frame.
  void WaitQuiet(std::chrono::milliseconds quiet,
                 std::chrono::seconds guard = std::chrono::seconds(60));

  // The screen as read so far.
  std::string Row(int y) const;  // UTF-8
  bool ScreenHas(std::string_view utf8) const;
  int RowWith(std::string_view utf8) const;  // the first row that holds it, or -1
  // The column where `utf8` starts in row y, or -1.
  int ColumnOf(int y, std::string_view utf8) const;
  int CursorRow() const;
  int CursorColumn() const;
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // The program's resident high-water mark since its exec (VmHWM), in KiB.
  long PeakResidentKiB() const;

  struct Ended {
    int status = -1;
    long maxRssKiB = 0;  // the child's peak resident memory
  };
  Ended WaitExit(std::chrono::seconds guard = std::chrono::seconds(60));

 private:
  // Reads what is there, waiting up to `waitMs` for the first byte; false at the end.
  bool Pump(int waitMs);
  void SendEncoded();  // what libvterm encoded for a key

  pid_t pid_ = -1;
  int master_ = -1;
  bool ended_ = false;
  bool eof_ = false;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string encoded_;
  Clock::time_point started_;
};

}  // namespace brix::bench
