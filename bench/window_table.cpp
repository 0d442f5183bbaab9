// The main window on the largest boards, 146,000 bases, as the operator meets it: start-up
// against an empty board; Show, Find and F3 against moving to the end of the base list; the
// window's peak memory after Find against before it; Save's calls on files, counted with
// strace -f, against Show's. Every figure is the whole program in a pseudo-terminal, from a
// key (or the start) to the frame that shows its effect; runs of this tree and of an older
// build, when one is given, are interleaved, times are medians, ratios are taken within the
// one run.
//
//   bench_window_table [--old-binary PATH] [--runs N] [--startup-runs N] [--bases N]
//
// bench/scale_table.sh builds this tree and an older commit for release and runs it.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "large_board.hpp"
#include "pty_process.hpp"
#include "records/message_base_record.hpp"
#include "table_support.hpp"

namespace {

namespace fs = std::filesystem;
using namespace brix::bench;

struct Subject {
  std::string label;
  std::string binary;
};

struct Figures {
  // subject label -> figure -> samples
  std::map<std::string, std::map<std::string, std::vector<double>>> samples;
  // subject label -> figure -> the calls counted, by name
  std::map<std::string, std::map<std::string, std::map<std::string, int>>> calls;
  void Add(const Subject& s, const std::string& figure, double value) {
    samples[s.label][figure].push_back(value);
  }
  double Get(const std::string& label, const std::string& figure) const {
    const auto s = samples.find(label);
    if (s == samples.end()) return 0;
    const auto f = s->second.find(figure);
    return f == s->second.end() ? 0 : Median(f->second);
  }
  bool Has(const std::string& label, const std::string& figure) const {
    const auto s = samples.find(label);
    return s != samples.end() && s->second.count(figure) > 0;
  }
};

// System calls that are no call on a file: the terminal's waiting, signal masks, and asking
// who and where the process is.
const std::set<std::string> kNotOnFiles = {
    "poll",         "ppoll",         "select",          "pselect6",  "rt_sigprocmask",
    "rt_sigaction", "rt_sigreturn",  "restart_syscall", "nanosleep", "clock_nanosleep",
    "getpid",       "clock_gettime", "gettimeofday",    "geteuid",   "getegid",
    "getuid",       "getgid",        "uname",           "getrandom"};

// The calls on files in an strace -f log, by name, and prlimit64 (the file-size limit). Left
// out: the terminal's descriptors (0 to 2, and any opened on /dev); the journal's own calls,
// which are those on its own directory (.brixdbm: the lock and the journal, which it keeps open
// between keys) and on the system's files (/etc: the user's name and the local time of the
// journal's entry). `held` names the descriptors the program held when the trace began, by what
// they lead to, so that a board file kept open from one key to the next is counted as any
// other. A name opened relative to a directory descriptor is taken as that directory's path and
// the name; an empty name (AT_EMPTY_PATH) is the descriptor's own file.
std::map<std::string, int> CallsOnFiles(const fs::path& log, std::map<int, std::string> held) {
  static const std::regex call(R"(^(?:\d+\s+)?([a-z_0-9]+)\(([^,)]*)(.*)$)");
  static const std::regex named(R"(^, "([^"]*)\".*?(?:= (-?\d+).*)?$)");
  std::map<int, std::string> paths = std::move(held);
  for (int terminal = 0; terminal <= 2; ++terminal) paths[terminal] = "/dev/tty";
  std::map<std::string, int> counts;
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    std::smatch m;
    if (!std::regex_match(line, m, call)) continue;  // signals, exits, resumptions
    const std::string name = m[1];
    const std::string first = m[2];
    const std::string rest = m[3];
    if (kNotOnFiles.count(name) > 0) continue;
    if (name == "prlimit64") {  // its first argument is a process
      ++counts[name];
      continue;
    }
    const bool isFd = !first.empty() && std::isdigit(static_cast<unsigned char>(first[0]));
    std::string base;
    if (isFd) {
      const auto at = paths.find(std::stoi(first));
      if (at == paths.end()) continue;  // closed before the trace began, or not yet opened
      base = at->second;
    }
    std::string path = base;
    std::smatch n;
    if ((isFd || first == "AT_FDCWD") && std::regex_match(rest, n, named)) {
      const std::string entry = n[1];
      path = first == "AT_FDCWD" ? entry : entry.empty() ? base : base + "/" + entry;
      if (name == "openat" && n[2].matched && std::stoi(n[2]) >= 0) paths[std::stoi(n[2])] = path;
    } else if (first.rfind("\"", 0) == 0) {
      path = first.substr(1, first.find('"', 1) - 1);
    }
    if (path.rfind("/dev/", 0) == 0 || path.rfind("/etc/", 0) == 0 ||
        path.find(".brixdbm") != std::string::npos) {
      continue;
    }
    ++counts[name];
  }
  return counts;
}

// What each open descriptor of process `pid` leads to.
std::map<int, std::string> OpenDescriptors(pid_t pid) {
  std::map<int, std::string> held;
  const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
  for (const fs::directory_entry& fd : fs::directory_iterator(fds)) {
    std::error_code error;
    const fs::path target = fs::read_symlink(fd.path(), error);
    if (!error) held[std::stoi(fd.path().filename().string())] = target.string();
  }
  return held;
}

// strace -f attached to a running program until Stop.
class Tracer {
 public:
  Tracer(pid_t traced, fs::path log)
      : traced_(traced), log_(std::move(log)), held_(OpenDescriptors(traced)) {
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      const std::string pid = std::to_string(traced);
      execlp("strace", "strace", "-f", "-qq", "-p", pid.c_str(), "-o", log_.c_str(), nullptr);
      _exit(127);
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (!Attached()) {
      if (Clock::now() > deadline) throw std::runtime_error("strace did not attach");
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  ~Tracer() {
    if (pid_ > 0) Stop();
  }
  Tracer(const Tracer&) = delete;
  Tracer& operator=(const Tracer&) = delete;

  std::map<std::string, int> Stop() {
    kill(pid_, SIGINT);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return CallsOnFiles(log_, held_);
  }

 private:
  bool Attached() const {
    std::ifstream status("/proc/" + std::to_string(traced_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("TracerPid:", 0) == 0) return std::atoi(line.c_str() + 10) != 0;
    }
    return false;
  }

  pid_t traced_;
  fs::path log_;
  std::map<int, std::string> held_;
  pid_t pid_ = -1;
};

int Total(const std::map<std::string, int>& counts) {
  int total = 0;
  for (const auto& [name, n] : counts) total += n;
  return total;
}

void MeasureStartup(const Subject& s, const fs::path& board, bool withBases,
                    const std::string& figure, Figures& figures) {
  PtyProcess p(s.binary, board);
  p.WaitFor([&] { return FirstFrame(p, withBases); });
  figures.Add(s, figure, Seconds(Clock::now() - p.Started()));
  QuitAndWait(p);
}

// The window up, the focus in the base list.
void IntoBaseList(PtyProcess& p) {
  p.WaitFor([&] { return FirstFrame(p, true); });
  const int startRow = p.CursorRow();
  p.Press(Key::Tab);
  p.WaitFor([&] { return p.CursorRow() != startRow; });
}

// The first group's last base (bases spread evenly): the list's end.
int LastOfFirstGroup(const BoardShape& shape) {
  return (shape.bases - 1) / shape.groups * shape.groups;
}

// The list's end and start in turn, each shown once reached: the last base has no network
// list, the first has one.
void MeasureShow(const Subject& s, const fs::path& board, const BoardShape& shape,
                 Figures& figures) {
  PtyProcess p(s.binary, board);
  IntoBaseList(p);
  for (int round = 0; round < 6; ++round) {
    const bool last = round % 2 == 0;
    const int base = last ? LastOfFirstGroup(shape) : 0;
    Clock::time_point start = Clock::now();
    p.Press(last ? Key::End : Key::Home);
    p.WaitFor([&] { return p.ScreenHas(Trimmed(BaseLongName(base))); });
    figures.Add(s, "move", Seconds(Clock::now() - start));
    start = Clock::now();
    p.Press(Key::Enter);
    p.WaitFor([&] { return LongNameShows(p, base) && (last || p.ScreenHas(NetworkListLine(0))); });
    figures.Add(s, "show", Seconds(Clock::now() - start));
  }
  QuitAndWait(p);
}

// The status line names group `group` (from 1) as the group of the base found.
bool FoundIn(const PtyProcess& p, int group) {
  const std::string status = p.Row(PtyProcess::kRows - 1);
  const std::string mark = "in group Group " + std::to_string(group);
  const auto at = status.find(mark);
  if (status.find("Found") == std::string::npos || at == std::string::npos) return false;
  const std::size_t after = at + mark.size();
  return after == status.size() || !std::isdigit(static_cast<unsigned char>(status[after]));
}

// Ctrl+F for the file names B0000001 to B0000009 (the first base of groups 1 to 9, found by
// their file names alone), then F3 on through them and around.
void MeasureFind(const Subject& s, const fs::path& board, Figures& figures) {
  PtyProcess p(s.binary, board);
  IntoBaseList(p);
  figures.Add(s, "peak before", static_cast<double>(p.PeakResidentKiB()));
  p.Send("\x06");  // Ctrl+F
  p.WaitFor([&] { return p.ScreenHas("Find what:"); });
  p.Send("B000000");
  p.WaitFor([&] { return p.ScreenHas("B000000"); });
  Clock::time_point start = Clock::now();
  p.Press(Key::Enter);
  p.WaitFor([&] { return FoundIn(p, 2) && !p.ScreenHas("Find what:"); });
  figures.Add(s, "find", Seconds(Clock::now() - start));
  for (int group = 3; group != 3 + 9; ++group) {
    const int expected = (group - 1) % 9 + 1;
    start = Clock::now();
    p.Send("\x1bOR");  // F3
    p.WaitFor([&] { return FoundIn(p, expected); });
    figures.Add(s, "f3", Seconds(Clock::now() - start));
  }
  figures.Add(s, "peak after", static_cast<double>(p.PeakResidentKiB()));
  QuitAndWait(p);
}

// Which base Save writes, and how much of it.
enum class SaveOf {
  List,           // the first base, its network list as Save would write it: the list stays
  ListRewritten,  // the same, its list without its last line break: Save writes the list whole
  NoList,         // the second base, which has none
};

// Every byte of `file`.
std::string Whole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Show, then Save, of the first base or the second, each counted in calls on files. Each in a
// process of its own: Save leaves the focus on its button. Every Save writes its base's record:
// the first, as the board was made, pads a text field with blanks where the board has zero
// bytes, and the record is put back as `made` (database.cfg as it was made) holds it before
// each. The list cut for ListRewritten is whole again after the Save: its bytes are as before.
void CountSave(const Subject& s, const fs::path& board, const BoardShape& shape, SaveOf what,
               const std::string& made, Figures& figures) {
  const bool withList = what != SaveOf::NoList;
  const int base = withList ? 0 : shape.groups;
  constexpr auto kSize = brix::records::MessageBaseRecord::kSize;
  std::fstream(board / "database.cfg", std::ios::binary | std::ios::in | std::ios::out)
      .seekp(static_cast<std::streamoff>(base * kSize))
      .write(made.data() + base * kSize, static_cast<std::streamsize>(kSize));
  if (what == SaveOf::ListRewritten) {
    std::ofstream(board / "NETS" / "B0000001.NET", std::ios::binary | std::ios::trunc)
        << NetworkListLine(0) << "\r\nWWIVNET @1";
  }
  PtyProcess p(s.binary, board);
  IntoBaseList(p);
  const fs::path log =
      fs::temp_directory_path() / ("brix-window-strace-" + std::to_string(getpid()));
  auto count = [&](const std::string& figure, const std::function<void()>& act) {
    Tracer tracer(p.Pid(), log);
    act();
    const std::map<std::string, int> calls = tracer.Stop();
    figures.calls[s.label][figure] = calls;
    figures.Add(s, figure, Total(calls));
  };
  if (!withList) {
    p.Press(Key::Down);
    p.WaitFor([&] { return p.ScreenHas(Trimmed(BaseLongName(base))); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the frame settles
  }
  const std::string which = what == SaveOf::List            ? " list"
                            : what == SaveOf::ListRewritten ? " list rewritten"
                                                            : " no list";
  count("show" + which, [&] {
    p.Press(Key::Enter);
    p.WaitFor(
        [&] { return LongNameShows(p, base) && (!withList || p.ScreenHas(NetworkListLine(0))); });
  });
  count("save" + which, [&] {
    p.Alt('v');
    p.WaitFor([&] { return p.ScreenHas("Database updated."); });
    p.Press(Key::Enter);
    p.WaitFor([&] { return !p.ScreenHas("Database updated."); });
  });
  fs::remove(log);
  QuitAndWait(p);
}

std::string Ms(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, seconds >= 1 ? "%.2f s" : "%.1f ms",
                seconds >= 1 ? seconds : seconds * 1000);
  return text;
}

std::string Times(double ratio) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f×", ratio);
  return text;
}

std::string Megabytes(double kib) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", kib * 1024.0 / 1e6);
  return text;
}

std::string Count(double n) { return std::to_string(static_cast<long>(n)); }

void Print(const Figures& figures, const std::vector<Subject>& subjects, int bases) {
  using Cell = std::function<std::string(const std::string&)>;
  const std::string at = " at " + std::to_string(bases / 1000) + ",000 bases";
  std::printf("| the window%s |", at.c_str());
  for (const Subject& s : subjects) std::printf(" %s |", s.label.c_str());
  std::printf(" goal |\n|");
  for (std::size_t i = 0; i < subjects.size() + 2; ++i) std::printf("---|");
  std::printf("\n");
  auto row = [&](const std::string& what, const std::string& figure, const Cell& cell,
                 const std::string& goal) {
    if (!figures.Has(subjects.back().label, figure)) return;
    std::printf("| %s |", what.c_str());
    for (const Subject& s : subjects) std::printf(" %s |", cell(s.label).c_str());
    std::printf(" %s |\n", goal.c_str());
  };
  auto ratio = [&](const std::string& figure, const std::string& yardstick) {
    return [&, figure, yardstick](const std::string& label) {
      const double value = figures.Get(label, figure);
      const double base = figures.Get(label, yardstick);
      return Times(value / base) + " (" + Ms(value) + " / " + Ms(base) + ")";
    };
  };
  auto against = [&](const std::string& figure, const std::string& yardstick) {
    return [&, figure, yardstick](const std::string& label) {
      return Ms(figures.Get(label, figure)) + " (" + Ms(figures.Get(label, yardstick)) + ")";
    };
  };
  row("start-up to the first frame, all bases in one group, against an empty board", "start one",
      ratio("start one", "start empty"), "<= 2×");
  row("start-up to the first frame, 255 groups, against an empty board", "start even",
      ratio("start even", "start empty"), "<= 1.5×");
  row("showing a base (Enter), 255 groups (moving to the list's end or start)", "show",
      against("show", "move"), "<= 3 ms");
  row("Find (Enter in the Find box), a file name (moving in the list)", "find",
      against("find", "move"), "<= 30 ms");
  row("F3, a file name (moving in the list)", "f3", against("f3", "move"), "<= 30 ms");
  row(
      "peak memory after Find and F3, against before (the program's own VmHWM)", "peak after",
      [&](const std::string& label) {
        const double after = figures.Get(label, "peak after");
        const double before = figures.Get(label, "peak before");
        return Times(after / before) + " (" + Megabytes(after) + " / " + Megabytes(before) + ")";
      },
      "<= 1.2×");
  row(
      "Save's calls on files, with a network list as it stands, rewritten / without (Show's)",
      "save list",
      [&](const std::string& label) {
        return Count(figures.Get(label, "save list")) + ", " +
               Count(figures.Get(label, "save list rewritten")) + " / " +
               Count(figures.Get(label, "save no list")) + " (" +
               Count(figures.Get(label, "show list")) + " / " +
               Count(figures.Get(label, "show no list")) + ")";
      },
      "<= 20, <= 20 / <= 7");
  // The calls themselves, for reading where they go.
  for (const Subject& s : subjects) {
    const auto calls = figures.calls.find(s.label);
    if (calls == figures.calls.end()) continue;
    for (const auto& [figure, counts] : calls->second) {
      std::printf("\n%s, %s:", s.label.c_str(), figure.c_str());
      for (const auto& [name, n] : counts) std::printf(" %s %d", name.c_str(), n);
    }
  }
  if (!figures.calls.empty()) std::printf("\n");
}

int Usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s [--binary PATH] [--old-binary PATH] [--runs N] [--startup-runs N] "
               "[--bases N] [--only start-up|show|find|save]\n",
               program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Subject current{"now", BRIX_BINARY};
  Subject old{"before", ""};
  int runs = 5;
  int startupRuns = 15;
  int bases = 146000;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage(argv[0]);
    const std::string value = argv[++i];
    if (arg == "--binary") {
      current.binary = value;
    } else if (arg == "--old-binary") {
      old.binary = value;
    } else if (arg == "--runs") {
      runs = std::max(std::atoi(value.c_str()), 1);
    } else if (arg == "--startup-runs") {
      startupRuns = std::max(std::atoi(value.c_str()), 1);
    } else if (arg == "--bases") {
      bases = std::max(std::atoi(value.c_str()), 1000);
    } else if (arg == "--only") {
      only = value;
    } else {
      return Usage(argv[0]);
    }
  }
  std::vector<Subject> subjects;
  if (!old.binary.empty()) subjects.push_back(old);
  subjects.push_back(current);

  try {
    Boards boards;
    Figures figures;
    const BoardShape even{255, bases, Spread::Even};
    const BoardShape one{2, bases, Spread::OneGroup};
    std::set<std::string> begun;
    auto wants = [&](const std::string& what) {
      if (!only.empty() && only != what) return false;
      if (begun.insert(what).second) std::fprintf(stderr, "%s\n", what.c_str());
      return true;
    };
    for (int run = 0; wants("start-up") && run < startupRuns; ++run) {
      for (const Subject& s : subjects) {
        MeasureStartup(s, boards.Get("empty", std::nullopt), false, "start empty", figures);
        MeasureStartup(s, boards.Get("one", one), true, "start one", figures);
        MeasureStartup(s, boards.Get("even", even), true, "start even", figures);
      }
    }
    for (int run = 0; wants("show") && run < runs; ++run) {
      for (const Subject& s : subjects) MeasureShow(s, boards.Get("even", even), even, figures);
    }
    for (int run = 0; wants("find") && run < runs; ++run) {
      for (const Subject& s : subjects) MeasureFind(s, boards.Get("even", even), figures);
    }
    if (wants("save")) {
      const fs::path board = boards.Get("even", even);
      const std::string made = Whole(board / "database.cfg");
      for (const Subject& s : subjects) {
        for (const SaveOf what : {SaveOf::List, SaveOf::ListRewritten, SaveOf::NoList}) {
          CountSave(s, board, even, what, made, figures);
        }
      }
    }
    Print(figures, subjects, bases);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
