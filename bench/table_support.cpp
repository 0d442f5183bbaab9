/*
 * Reduces timing samples to figures, writes board directories on demand under one temporary root,
 * and reads a pseudo-terminal's screen text to tell when a key's effect is visible.
 */
#include "table_support.hpp"

#include <stdlib.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace brix::bench {

namespace fs = std::filesystem;

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  // For 1, 2, 4, 9 mid is 2, giving (2 + 4) / 2 = 3.
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::string Trimmed(const std::string& text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

Boards::Boards() {
  std::string pattern = (fs::temp_directory_path() / "brix-scale-XXXXXX").string();
  // mkdtemp fills in the X's in place, so root_ is taken from pattern only afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
}

Boards::~Boards() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(root_, ignored);
}

fs::path Boards::Get(const std::string& name, const std::optional<BoardShape>& shape) {
  const fs::path dir = root_ / name;
  // An existing board is returned unchanged, so `shape` counts only on the first request for a
  // name.
  if (!fs::exists(dir)) {
    if (shape) {
      WriteLargeBoard(dir, *shape);
    } else {
      WriteEmptyBoard(dir);
    }
  }
  return dir;
}

bool FirstFrame(const PtyProcess& p, bool withBases) {
  if (p.ScreenHas("Working...")) return false;
  if (p.Row(PtyProcess::kRows - 1).find("Quit") == std::string::npos) return false;
  if (!p.ScreenHas("Brix Database Manager")) return false;
  return !withBases || p.ScreenHas(Trimmed(BaseLongName(0)));
}

bool LongNameShows(const PtyProcess& p, int base) {
  const int row = p.RowWith("Long Name:");
  // Testing row first keeps a negative index from reaching Row.
  return row >= 0 && p.Row(row).find(Trimmed(BaseLongName(base))) != std::string::npos;
}

PtyProcess::Ended QuitAndWait(PtyProcess& p) {
  p.Alt('q');
  const PtyProcess::Ended ended = p.WaitExit();
  if (ended.status != 0) throw std::runtime_error("the program ended with a failure");
  return ended;
}

}  // namespace brix::bench
