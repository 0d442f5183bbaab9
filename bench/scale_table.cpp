// The speed of the program on large boards, as the operator meets it: each figure is the
// whole program in a pseudo-terminal, from a key (or the start) to the frame that shows its
// effect, except the index build, which a helper times inside its own process. Runs of the
// program under test and of an older build, when one is given, are interleaved; every figure
// is the median of its runs, and ratios are taken within this one run.
//
//   bench_scale_table [--old-binary PATH --old-index-helper PATH] [--runs N] [--only STAGE] ...
//
// bench/scale_table.sh builds this tree and an older commit for release and runs it.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "large_board.hpp"
#include "pty_process.hpp"
#include "table_support.hpp"

namespace {

namespace fs = std::filesystem;
using brix::bench::BaseLongName;
using brix::bench::Boards;
using brix::bench::BoardShape;
using brix::bench::Clock;
using brix::bench::FirstFrame;
using brix::bench::Key;
using brix::bench::LongNameShows;
using brix::bench::Median;
using brix::bench::PtyProcess;
using brix::bench::QuitAndWait;
using brix::bench::Seconds;
using brix::bench::Spread;
using brix::bench::Trimmed;

struct Subject {
  std::string label;
  std::string binary;
  std::string indexHelper;
};

struct Table {
  // subject label -> figure name -> samples
  std::map<std::string, std::map<std::string, std::vector<double>>> samples;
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

constexpr int kSwitchSizes[] = {1000, 10000, 20000, 40000};

// Leaving a group of n bases for an empty one, and coming back to it.
void MeasureGroupSwitch(const Subject& s, const fs::path& board, int n, Table& table) {
  PtyProcess p(s.binary, board);
  p.WaitFor([&] { return FirstFrame(p, true); });
  const std::string first = Trimmed(BaseLongName(0));
  for (int round = 0; round < 3; ++round) {
    Clock::time_point start = Clock::now();
    p.Press(Key::Down);
    p.WaitFor([&] { return p.ScreenHas("Group 2") && !p.ScreenHas(first); });
    table.Add(s, "leave " + std::to_string(n), Seconds(Clock::now() - start));

    start = Clock::now();
    p.Press(Key::Up);
    p.WaitFor([&] { return p.ScreenHas("Group 1 ") && p.ScreenHas(first); });
    table.Add(s, "enter " + std::to_string(n), Seconds(Clock::now() - start));
  }
  QuitAndWait(p);
}

void MeasureStartup(const Subject& s, const fs::path& board, bool withBases,
                    const std::string& figure, Table& table) {
  PtyProcess p(s.binary, board);
  p.WaitFor([&] { return FirstFrame(p, withBases); });
  table.Add(s, figure, Seconds(Clock::now() - p.Started()));
  QuitAndWait(p);
}

// Show alternately at the list's end and its start; the last base has no network list, the
// first has one. The run's peak memory is taken at its end: getrusage's figure, which counts
// what the child had when it was forked from this process, and the program's own high-water
// mark, which begins at its exec.
void MeasureShow(const Subject& s, const fs::path& board, int n, Table& table) {
  PtyProcess p(s.binary, board);
  p.WaitFor([&] { return FirstFrame(p, true); });
  const int startRow = p.CursorRow();
  p.Press(Key::Tab);
  p.WaitFor([&] { return p.CursorRow() != startRow; });
  for (int round = 0; round < 6; ++round) {
    const bool last = round % 2 == 0;
    const int base = last ? n - 1 : 0;
    p.Press(last ? Key::End : Key::Home);
    p.WaitFor([&] { return p.ScreenHas(Trimmed(BaseLongName(base))); });
    const Clock::time_point start = Clock::now();
    p.Press(Key::Enter);
    p.WaitFor([&] {
      return LongNameShows(p, base) && (last || p.ScreenHas(brix::bench::NetworkListLine(0)));
    });
    table.Add(s, "show", Seconds(Clock::now() - start));
  }
  const long ownPeak = p.PeakResidentKiB();
  const PtyProcess::Ended ended = QuitAndWait(p);
  table.Add(s, "peak memory", static_cast<double>(ended.maxRssKiB));
  table.Add(s, "own peak", static_cast<double>(ownPeak));
}

// The paste a terminal sends: lines ended by CR, `total` characters in all, the last line a
// mark to wait for.
std::string PasteText(std::size_t total, const std::string& mark) {
  std::string text;
  for (int line = 0; text.size() + mark.size() < total; ++line) {
    text += "FIDONET 1:" + std::to_string(line % 10000) + "/0\r";
  }
  text.resize(total - mark.size());
  if (!text.empty()) text.back() = '\r';
  return text + mark;
}

void MeasurePaste(const Subject& s, const fs::path& board, std::size_t length, Table& table) {
  PtyProcess p(s.binary, board);
  p.WaitFor([&] { return FirstFrame(p, true); });
  const int row = p.CursorRow();
  p.Press(Key::Tab);  // to the base list
  p.WaitFor([&] { return p.CursorRow() != row; });
  p.Press(Key::Enter);  // show the first base, which has a network list
  p.WaitFor([&] { return LongNameShows(p, 0) && p.ScreenHas(brix::bench::NetworkListLine(0)); });
  // Tab on until the status line gives the Networks box's help, then wait for the caret in
  // the box: curses places it once the frame is drawn. Each Tab's frame is read whole before
  // the next Tab is decided: a status line caught half redrawn (the old help's tail after the
  // new one's head) would earn one Tab too many, and the text would go to the box after.
  const int label = p.RowWith("Networks:");
  auto statusLine = [&] { return p.Row(PtyProcess::kRows - 1); };
  constexpr std::chrono::milliseconds kFrameSettled(100);
  for (int tabs = 0; statusLine().find("Networks: one entry") == std::string::npos; ++tabs) {
    if (tabs == 60) {
      throw std::runtime_error("Tab never reached the Networks box; the status line: " +
                               statusLine());
    }
    const std::string before = statusLine();
    p.Press(Key::Tab);
    p.WaitFor([&] { return statusLine() != before; });
    p.WaitQuiet(kFrameSettled);
  }
  p.WaitFor([&] { return p.CursorRow() >= label - 1 && p.CursorRow() <= label + 3; });
  const std::string mark = "PASTE-END";
  const std::string text = PasteText(length, mark);
  const Clock::time_point start = Clock::now();
  p.Send(text);
  p.WaitFor([&] {
    const int at = p.RowWith(mark);
    return at >= 0 && p.CursorRow() == at &&
           p.CursorColumn() == p.ColumnOf(at, mark) + static_cast<int>(mark.size());
  });
  table.Add(s, "paste", Seconds(Clock::now() - start));
  // A build that asks before it drops edits asks here; Yes ends it. One that does not ends at
  // once, and the wait for the question ends with it.
  p.Alt('q');  // Quit
  try {
    p.WaitFor([&] { return p.ScreenHas("Unsaved changes"); }, std::chrono::seconds(10));
    p.Send("y");
  } catch (const std::runtime_error&) {
  }
  if (p.WaitExit().status != 0) throw std::runtime_error("the program ended with a failure");
}

void MeasureIndex(const Subject& s, const fs::path& board, Table& table) {
  const std::string command = s.indexHelper + " '" + board.string() + "' 5";
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) throw std::runtime_error("cannot run " + s.indexHelper);
  char line[256];
  while (std::fgets(line, sizeof line, out) != nullptr) {
    long long index = 0, yardstick = 0, read = 0;
    if (std::sscanf(line, "index %lld yardstick %lld read %lld", &index, &yardstick, &read) == 3) {
      table.Add(s, "index", static_cast<double>(index) / 1e9);
      table.Add(s, "yardstick", static_cast<double>(yardstick) / 1e9);
      table.Add(s, "read", static_cast<double>(read) / 1e9);
    }
  }
  if (pclose(out) != 0) throw std::runtime_error(s.indexHelper + " failed");
}

std::string Ms(double seconds) {
  char text[32];
  if (seconds >= 10) {
    std::snprintf(text, sizeof text, "%.1f s", seconds);
  } else if (seconds >= 1) {
    std::snprintf(text, sizeof text, "%.2f s", seconds);
  } else {
    std::snprintf(text, sizeof text, "%.1f ms", seconds * 1000);
  }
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

void Print(const Table& table, const std::vector<Subject>& subjects, std::size_t pasteLength) {
  using Cell = std::function<std::string(const std::string&)>;
  std::vector<std::vector<std::string>> rows;
  // A row for each figure that this run measured.
  auto row = [&](const std::string& what, const std::string& figure, const Cell& cell,
                 const std::string& goal) {
    if (!table.Has(subjects.back().label, figure)) return;
    std::vector<std::string> r = {what};
    for (const Subject& s : subjects) r.push_back(cell(s.label));
    r.push_back(goal);
    rows.push_back(r);
  };
  int previous = 0;
  for (int n : kSwitchSizes) {
    for (const std::string verb : {"leave", "enter"}) {
      const std::string figure = verb + " " + std::to_string(n);
      const std::string before = verb + " " + std::to_string(previous);
      const std::string what = (verb == "leave" ? "leaving" : "entering") +
                               std::string(" a group of ") + std::to_string(n) + " bases";
      const Cell cell = [&](const std::string& label) {
        std::string text = Ms(table.Get(label, figure));
        if (table.Get(label, before) > 0) {
          text += " (" + Times(table.Get(label, figure) / table.Get(label, before)) + " of " +
                  std::to_string(previous) + ")";
        }
        return text;
      };
      row(what, figure, cell, n == 20000 && verb == "leave" ? "linear; <= 20 ms" : "linear");
    }
    previous = n;
  }
  row(
      "pasting " + std::to_string(pasteLength) + " characters into the Networks box", "paste",
      [&](const std::string& label) { return Ms(table.Get(label, "paste")); }, "<= 1 s");
  row(
      "start-up to the first frame, the big board against an empty board", "start big",
      [&](const std::string& label) {
        return Times(table.Get(label, "start big") / table.Get(label, "start empty")) + " (" +
               Ms(table.Get(label, "start big")) + " / " + Ms(table.Get(label, "start empty")) +
               ")";
      },
      "<= 1.5×");
  row(
      "building the index on the big board, against reading database.cfg whole and writing "
      "nettemp.dat with one write (against the bare read; the build's time)",
      "index",
      [&](const std::string& label) {
        const double index = table.Get(label, "index");
        return Times(index / table.Get(label, "yardstick")) + " (" +
               Times(index / table.Get(label, "read")) + "; " + Ms(index) + ")";
      },
      "<= 1.5× the yardstick");
  row(
      "showing a base (Enter) at 20,000 bases", "show",
      [&](const std::string& label) { return Ms(table.Get(label, "show")); }, "<= 5 ms");
  row(
      "peak memory, 20,000 bases all in one group (getrusage; the program's own VmHWM)",
      "peak memory",
      [&](const std::string& label) {
        return Megabytes(table.Get(label, "peak memory")) + " (" +
               Megabytes(table.Get(label, "own peak")) + ")";
      },
      "<= 12 MB");

  std::printf("| what |");
  for (const Subject& s : subjects) std::printf(" %s |", s.label.c_str());
  std::printf(" goal |\n|");
  for (std::size_t i = 0; i < subjects.size() + 2; ++i) std::printf("---|");
  std::printf("\n");
  for (const auto& r : rows) {
    std::printf("|");
    for (const std::string& c : r) std::printf(" %s |", c.c_str());
    std::printf("\n");
  }
}

int Usage(const char* program) {
  std::fprintf(
      stderr,
      "usage: %s [--binary PATH] [--index-helper PATH] [--old-binary PATH "
      "--old-index-helper PATH] [--runs N] [--startup-runs N] [--paste-runs N] [--paste-length N] "
      "[--only "
      "start-up|index|show|switch|paste]\n",
      program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Subject current{"now", BRIX_BINARY, BRIX_INDEX_HELPER};
  Subject old{"before", "", ""};
  int runs = 5;
  int pasteRuns = 3;
  int startupRuns = 25;  // short runs on a busy machine: more of them for a steady median
  std::size_t pasteLength = 100000;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage(argv[0]);
    const std::string value = argv[++i];
    if (arg == "--binary") {
      current.binary = value;
    } else if (arg == "--index-helper") {
      current.indexHelper = value;
    } else if (arg == "--old-binary") {
      old.binary = value;
    } else if (arg == "--old-index-helper") {
      old.indexHelper = value;
    } else if (arg == "--runs") {
      runs = std::max(std::atoi(value.c_str()), 1);
    } else if (arg == "--startup-runs") {
      startupRuns = std::max(std::atoi(value.c_str()), 1);
    } else if (arg == "--paste-length") {
      pasteLength = static_cast<std::size_t>(std::max(std::atol(value.c_str()), 16L));
    } else if (arg == "--only") {
      only = value;
    } else if (arg == "--paste-runs") {
      pasteRuns = std::max(std::atoi(value.c_str()), 1);
    } else {
      return Usage(argv[0]);
    }
  }
  if (old.binary.empty() != old.indexHelper.empty()) return Usage(argv[0]);
  std::vector<Subject> subjects;
  if (!old.binary.empty()) subjects.push_back(old);
  subjects.push_back(current);

  try {
    Boards boards;
    Table table;
    const BoardShape big{255, 20000, Spread::Even};
    // Whether this run measures `what`; each stage says on standard error when it begins.
    std::set<std::string> begun;
    auto wants = [&](const std::string& what) {
      if (!only.empty() && only != what) return false;
      if (begun.insert(what).second) std::fprintf(stderr, "%s\n", what.c_str());
      return true;
    };

    for (int run = 0; wants("start-up") && run < startupRuns; ++run) {
      for (const Subject& s : subjects) {
        MeasureStartup(s, boards.Get("empty", std::nullopt), false, "start empty", table);
        MeasureStartup(s, boards.Get("big", big), true, "start big", table);
      }
    }
    for (int run = 0; wants("index") && run < runs; ++run) {
      for (const Subject& s : subjects) MeasureIndex(s, boards.Get("big", big), table);
    }
    const BoardShape oneGroup{2, 20000, Spread::OneGroup};
    for (int run = 0; wants("show") && run < runs; ++run) {
      for (const Subject& s : subjects) {
        MeasureShow(s, boards.Get("one-20000", oneGroup), oneGroup.bases, table);
      }
    }
    for (int n : kSwitchSizes) {
      const BoardShape shape{2, n, Spread::OneGroup};
      for (int run = 0; wants("switch") && run < runs; ++run) {
        for (const Subject& s : subjects) {
          MeasureGroupSwitch(s, boards.Get("one-" + std::to_string(n), shape), n, table);
        }
      }
    }
    for (int run = 0; wants("paste") && run < pasteRuns; ++run) {
      for (const Subject& s : subjects) {
        MeasurePaste(s, boards.Get("big", big), pasteLength, table);
      }
    }
    Print(table, subjects, pasteLength);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
