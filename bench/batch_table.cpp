// The speed of the batch modes on large boards, as a script meets them: each figure is the
// whole program started on a board of bases spread over 255 groups, with 255 or 2,550 network
// list files, beside its yardstick (jq on the same JSON) measured in the same run. Runs of the
// program under test and of an older build, when one is given, are interleaved; times and
// peak memory are medians, system calls are counted once by strace -f -c.
//
//   bench_batch_table [--old-binary PATH] [--runs N] [--sizes N,N,...] [--lists N,N,...]
//
// bench/scale_table.sh builds this tree and an older commit for release and runs it.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "large_board.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The label is both the column heading and the key into the maps of a Figure. One subject must be
// called "now", because the table looks its samples up by that name.
struct Subject {
  std::string label;
  std::string binary;
};

// What Run measures of one process. The peak stays 0 when the caller gives a wrapper of its own,
// since only /usr/bin/time reports it.
struct Ran {
  double seconds = 0;
  double peakKiB = 0;
};

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The flush comes before the test so that an error in the buffered bytes throws here, and no run
// is timed on a short input file.
void Spit(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

// Runs `argv` in `dir`, standard input from `in` and output to `out` (/dev/null when empty),
// under /usr/bin/time for the peak memory of the program itself. Returns the wall time.
Ran Run(const std::vector<std::string>& argv, const fs::path& dir, const fs::path& in,
        const fs::path& out, const std::vector<std::string>& wrapper = {}) {
  // The process id keeps two benchmarks running at once apart. One name is enough within a
  // process, since its runs follow each other and each removes the file at its end.
  const fs::path memory =
      fs::temp_directory_path() / ("brix-batch-mem-" + std::to_string(getpid()));
  std::vector<std::string> full = wrapper;
  // The peak goes to a file of its own through -o, because the child's standard error is sent to
  // /dev/null.
  if (full.empty()) full = {"/usr/bin/time", "-f", "%M", "-o", memory.string()};
  full.insert(full.end(), argv.begin(), argv.end());
  // The clock starts before the fork, so the time includes the fork and the start of the wrapper.
  // Yardsticks and subjects carry the same extra cost.
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    // The child changes directory, not the parent, so a relative program path is looked up from
    // `dir`. Failures leave by _exit, which does not flush the copy of the parent's stdio buffers.
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int input = open(in.empty() ? "/dev/null" : in.c_str(), O_RDONLY);
    const int output =
        open(out.empty() ? "/dev/null" : out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int error = open("/dev/null", O_WRONLY);
    if (input < 0 || output < 0 || error < 0) _exit(126);
    dup2(input, 0);
    dup2(output, 1);
    dup2(error, 2);
    // The pointers borrow the strings of `full`, which live until the exec, and execvp needs the
    // null pointer at the end.
    std::vector<char*> args;
    for (std::string& a : full) args.push_back(a.data());
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp could not start the wrapper.
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) throw std::runtime_error("cannot run " + argv[0]);
  Ran ran;
  ran.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // The wrapper passes on the exit status of the program it ran, so this tests the program itself.
  // Statuses 0 and 5 count as a finished run; any other, or death by a signal, ends the benchmark.
  if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 5)) {
    throw std::runtime_error(argv[0] + " " + argv[1] + " failed in " + dir.string());
  }
  // The figure is the file's last line: a status other than 0 is said on a line before it.
  if (wrapper.empty()) {
    const std::string said = Slurp(memory);
    // The search starts before the closing newline. "Said so\n5120\n" finds the newline after "so"
    // and reads 5120; "5120\n" finds none and is read from its start.
    const std::size_t last = said.find_last_of('\n', said.size() >= 2 ? said.size() - 2 : 0);
    ran.peakKiB = std::atof(said.c_str() + (last == std::string::npos ? 0 : last + 1));
  }
  fs::remove(memory);
  return ran;
}

// The system calls of one run, every thread's, as strace -f -c counts them.
long SystemCalls(const std::vector<std::string>& argv, const fs::path& dir, const fs::path& in) {
  const fs::path counts =
      fs::temp_directory_path() / ("brix-batch-calls-" + std::to_string(getpid()));
  // Giving a wrapper replaces /usr/bin/time, so strace starts the program directly and the Ran
  // that comes back is of no use here.
  Run(argv, dir, in, "", {"strace", "-f", "-c", "-o", counts.string()});
  std::istringstream text(Slurp(counts));
  fs::remove(counts);
  for (std::string line; std::getline(text, line);) {
    std::istringstream words(line);
    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    // The fourth word of the total line is the number of calls. A word for errors may stand
    // between it and "total", which is why the count is taken from the front.
    if (w.size() >= 5 && w.back() == "total") return std::atol(w[3].c_str());
  }
  throw std::runtime_error("strace printed no total");
}

// Takes a copy, so sorting leaves the caller's samples in run order. An even number gives the mean
// of the middle two: 4, 1, 3, 2 gives 2.5. No samples give 0.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Picks the unit by size: 0.42 prints as "420 ms", 1.5 as "1.50 s" and 12.34 as "12.3 s".
std::string Time(double s) {
  char t[32];
  std::snprintf(t, sizeof t,
                s >= 10  ? "%.1f s"
                : s >= 1 ? "%.2f s"
                         : "%.0f ms",
                s >= 1 ? s : s * 1000);
  return t;
}

// Turns KiB into decimal megabytes: 10,240 KiB is 10,485,760 bytes and prints as "10 MB".
std::string Megabytes(double kib) {
  char t[32];
  std::snprintf(t, sizeof t, "%.0f MB", kib * 1024 / 1e6);
  return t;
}

// Commas go in from the right, so the places still to come do not shift: 1234567 becomes 1234,567
// and then 1,234,567.
std::string Count(long n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

std::string Ratio(double r) {
  char t[32];
  std::snprintf(t, sizeof t, "%.2f×", r);
  return t;
}

// One figure of one path on one board: samples per subject.
struct Figure {
  // Both maps are keyed by subject label and get one sample each per run.
  std::map<std::string, std::vector<double>> seconds, peak;
  // Filled only for boards of at most 20,000 bases, so a reader must check for the label first.
  std::map<std::string, long> calls;
  // Left empty for the check and apply paths, which have no yardstick.
  std::vector<double> yardstick;
  // Set for the dry run alone; 0 means that no memory ratio is printed.
  double inputBytes = 0;
};

struct Board {
  int bases;
  int lists;
  fs::path dir;
  fs::path dump, oneChange, allChanged;
};

std::vector<int> Numbers(const std::string& list) {
  std::vector<int> out;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');) out.push_back(std::atoi(item.c_str()));
  return out;
}

// The search goes on after the inserted text, so a replacement is not searched again. `from` must
// not be empty. With `once`, only the first match changes.
std::string ReplacedAll(std::string text, const std::string& from, const std::string& to,
                        bool once) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
    if (once) break;
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Subject> subjects;
  Subject current{"now", BRIX_BINARY};
  int runs = 3;
  std::vector<int> sizes = {1000, 20000, 146000};
  std::vector<int> listCounts = {255, 2550};
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i], value = argv[i + 1];
    if (arg == "--old-binary") {
      subjects.push_back({"before", value});
    } else if (arg == "--binary") {
      current.binary = value;
    } else if (arg == "--runs") {
      runs = std::max(1, std::atoi(value.c_str()));
    } else if (arg == "--sizes") {
      sizes = Numbers(value);
    } else if (arg == "--lists") {
      listCounts = Numbers(value);
    } else {
      std::fprintf(stderr,
                   "usage: %s [--old-binary PATH] [--runs N] [--sizes N,...] [--lists N,...]\n",
                   argv[0]);
      return 2;
    }
  }
  // Added after the options are read, so that --binary has taken effect and "now" is the last
  // subject column.
  subjects.push_back(current);
  std::string pattern = (fs::temp_directory_path() / "brix-batch-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, hence the string that can be changed.
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path root = pattern;
  std::map<std::string, Figure> figures;  // "path|bases|lists"
  auto key = [](const std::string& path, int bases, int lists) {
    return path + "|" + std::to_string(bases) + "|" + std::to_string(lists);
  };
  try {
    for (int lists : listCounts) {
      for (int bases : sizes) {
        std::fprintf(stderr, "%d bases, %d lists\n", bases, lists);
        Board b{bases, lists, root / ("e" + std::to_string(bases) + "-" + std::to_string(lists)),
                {},    {},    {}};
        // The board wants lists per group, so the total is divided by the 255 groups: 255 lists
        // give 1 each and 2,550 give 10.
        brix::bench::WriteLargeBoard(b.dir, {255, bases, brix::bench::Spread::Even, lists / 255});
        b.dump = root / "dump.json";
        // This dump is the reference for the comparison below and the source of both apply inputs.
        Run({current.binary, "--dump"}, b.dir, "", b.dump);
        const std::string dump = Slurp(b.dump);
        for (const Subject& s : subjects) {  // the report of every build is the same bytes
          Run({s.binary, "--dump"}, b.dir, "", root / "other.json");
          if (Slurp(root / "other.json") != dump)
            throw std::runtime_error(s.label + "'s --dump differs");
        }
        b.oneChange = root / "one.json";
        // WriteLargeBoard gives every base a Read SL of 10. Changing the first match alone makes
        // an input that differs from the fresh board in one base.
        Spit(b.oneChange, ReplacedAll(dump, "\"readSL\": 10,", "\"readSL\": 11,", true));
        b.allChanged = root / "all.json";
        Spit(b.allChanged, ReplacedAll(dump, "\"readSL\": 10,", "\"readSL\": 11,", false));
        bool changed = false;  // the board's state: every readSL 11 when true
        // Hands out the input that differs from the board's present state: first all 11, then the
        // dump with all 10, and so on. Call it exactly once for each real apply; an extra call
        // would leave the next apply with nothing to change.
        auto applyInput = [&] {
          const fs::path input = changed ? b.dump : b.allChanged;
          changed = !changed;
          return input;
        };
        // These references stay good while later keys are added, because std::map does not move
        // its elements.
        Figure& dumpFigure = figures[key("dump", bases, lists)];
        Figure& checkFigure = figures[key("check", bases, lists)];
        Figure& dryFigure = figures[key("dry", bases, lists)];
        Figure& applyFigure = figures[key("apply", bases, lists)];
        dryFigure.inputBytes = static_cast<double>(fs::file_size(b.oneChange));
        // Each round times the yardsticks and then every subject, so a slow spell of the machine
        // falls on all of them rather than on one.
        for (int run = 0; run < runs; ++run) {
          dumpFigure.yardstick.push_back(Run({"jq", "."}, b.dir, b.dump, "").seconds);
          dryFigure.yardstick.push_back(Run({"jq", "-c", "."}, b.dir, b.oneChange, "").seconds);
          for (const Subject& s : subjects) {
            Ran r = Run({s.binary, "--dump"}, b.dir, "", "");
            dumpFigure.seconds[s.label].push_back(r.seconds);
            dumpFigure.peak[s.label].push_back(r.peakKiB);
            r = Run({s.binary, "--check"}, b.dir, "", "");
            checkFigure.seconds[s.label].push_back(r.seconds);
            checkFigure.peak[s.label].push_back(r.peakKiB);
            r = Run({s.binary, "--apply", "-", "--dry-run"}, b.dir, b.oneChange, "");
            dryFigure.seconds[s.label].push_back(r.seconds);
            dryFigure.peak[s.label].push_back(r.peakKiB);
            r = Run({s.binary, "--apply", "-"}, b.dir, applyInput(), "");
            applyFigure.seconds[s.label].push_back(r.seconds);
            applyFigure.peak[s.label].push_back(r.peakKiB);
          }
        }
        // Larger boards are not traced. The applies here change the board too, so they also take
        // their input from applyInput.
        if (bases <= 20000) {
          for (const Subject& s : subjects) {
            dumpFigure.calls[s.label] = SystemCalls({s.binary, "--dump"}, b.dir, "");
            checkFigure.calls[s.label] = SystemCalls({s.binary, "--check"}, b.dir, "");
            dryFigure.calls[s.label] =
                SystemCalls({s.binary, "--apply", "-", "--dry-run"}, b.dir, b.oneChange);
            applyFigure.calls[s.label] =
                SystemCalls({s.binary, "--apply", "-"}, b.dir, applyInput());
          }
        }
        // Only one board is on disk at a time; the JSON files in the root are overwritten by the
        // next one.
        fs::remove_all(b.dir);
      }
    }
  } catch (const std::exception& error) {
    // The table is printed after all measuring, so a failure leaves standard output empty.
    std::fprintf(stderr, "%s\n", error.what());
    fs::remove_all(root);
    return 1;
  }
  fs::remove_all(root);

  // `name` must match the first part of the figure key. A null yardstick prints dashes, and the
  // goal is text only, not checked against the figures.
  struct Path {
    const char* name;
    const char* what;
    const char* yardstick;
    const char* goal;
  };
  const Path paths[] = {
      {"dump", "`--dump`", "`jq .` of its output", "≤ 0.2× the yardstick; ≤ 2,000 calls at 20k"},
      {"check", "`--check`", nullptr, "≤ 200 calls at 20k"},
      {"dry", "`--apply --dry-run` of the dump with 1 change", "`jq -c .` of the input",
       "≤ 0.2× the yardstick; memory ≤ 3× the input"},
      {"apply", "`--apply` changing every base", nullptr, "few flushes and calls a run"},
  };
  std::printf("| path | board |");
  for (const Subject& s : subjects) std::printf(" %s |", s.label.c_str());
  std::printf(" yardstick | now / yardstick | goal |\n|---|---|");
  for (std::size_t i = 0; i < subjects.size(); ++i) std::printf("---|");
  std::printf("---|---|---|\n");
  for (const Path& p : paths) {
    for (int lists : listCounts) {
      for (int bases : sizes) {
        const Figure& f = figures[key(p.name, bases, lists)];
        std::printf("| %s | e%d, %d lists |", p.what, bases, lists);
        for (const Subject& s : subjects) {
          std::string cell =
              Time(Median(f.seconds.at(s.label))) + ", " + Megabytes(Median(f.peak.at(s.label)));
          if (f.calls.count(s.label)) cell += ", " + Count(f.calls.at(s.label)) + " calls";
          std::printf(" %s |", cell.c_str());
        }
        const double now = Median(f.seconds.at("now"));
        if (p.yardstick != nullptr) {
          // Below 1 means that the program is faster than its yardstick.
          std::string ratio = Ratio(now / Median(f.yardstick));
          if (f.inputBytes > 0)
            ratio +=
                "; memory " + Ratio(Median(f.peak.at("now")) * 1024 / f.inputBytes) + " the input";
          std::printf(" %s: %s | %s |", p.yardstick, Time(Median(f.yardstick)).c_str(),
                      ratio.c_str());
        } else {
          std::printf(" – | – |");
        }
        std::printf(" %s |\n", p.goal);
      }
    }
  }
  // How each path's time grows from 20,000 bases to 146,000: 1 is linear, 2 the square.
  if (std::count(sizes.begin(), sizes.end(), 20000) &&
      std::count(sizes.begin(), sizes.end(), 146000)) {
    std::printf("\ngrowth exponent of the time from 20,000 to 146,000 bases (1 is linear):\n\n");
    for (const Path& p : paths) {
      for (int lists : listCounts) {
        std::printf("- %s, %d lists:", p.what, lists);
        for (const Subject& s : subjects) {
          const double small = Median(figures[key(p.name, 20000, lists)].seconds.at(s.label));
          const double large = Median(figures[key(p.name, 146000, lists)].seconds.at(s.label));
          // The slope on a log scale: the board grows 7.3 times, so 100 ms growing to 1,460 ms
          // gives log 14.6 / log 7.3, about 1.35.
          std::printf(" %s %.2f", s.label.c_str(),
                      std::log(large / small) / std::log(146000.0 / 20000.0));
        }
        std::printf("\n");
      }
    }
  }
  return 0;
}
