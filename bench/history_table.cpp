// --history and --undo at the scale of the largest boards, each timed beside --dump of the same
// board in the same run, one run each:
//
//   bench_history_table [BASES]
//
// Two journals of a board of BASES bases (20,000 unless given): one apply entry that changed
// every base, and BASES entries of one base each (each the change of one base's Read SL, as
// that many saves would leave it), written through the journal layer and the board then
// holding what they wrote.

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "fileio/own_directory.hpp"
#include "fileio/record_file.hpp"
#include "journal/journal.hpp"
#include "large_board.hpp"
#include "records/message_base_record.hpp"

namespace fs = std::filesystem;

namespace {

// Runs the program in `dir` with `args`, its output to `out`; the seconds it took.
double Timed(const fs::path& dir, const std::string& args, const fs::path& out) {
  const std::string line = "cd '" + dir.string() + "' && '" + BRIX_BINARY + "' " + args + " >'" +
                           out.string() + "' 2>/dev/null";
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(line.c_str());
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("failed: " + args);
  return seconds;
}

long Lines(const fs::path& file) {
  std::ifstream in(file);
  long n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

// An apply of every base, each Read SL set to 77; the seconds it took.
double ApplyEveryBase(const fs::path& dir, int bases, const fs::path& scratch) {
  std::string json = "{\"bases\": [";
  for (int i = 1; i <= bases; ++i) {
    json += (i > 1 ? ", " : "") + std::string("{\"record\": ") + std::to_string(i) +
            ", \"readSL\": 77}";
  }
  json += "]}";
  std::ofstream(scratch / "every.json") << json;
  return Timed(dir, "--apply '" + (scratch / "every.json").string() + "'", scratch / "out");
}

// One entry a base, each marked done, and the board then holding each entry's after-image.
void JournalOfOneBaseEntries(const fs::path& dir, int bases) {
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  auto made = brix::fileio::OwnDirectory::Make();
  auto& own = std::get<brix::fileio::OwnDirectory>(made);
  brix::journal::Journal journal = brix::journal::Journal::Open(own);
  auto file = brix::fileio::RecordFile::Open(brix::records::kBasesFileName,
                                             brix::records::MessageBaseRecord::kSize,
                                             brix::fileio::Access::ReadWrite);
  for (int i = 1; i <= bases; ++i) {
    brix::journal::BaseImage image;
    image.record = i;
    file.Read(i, image.before.Raw());
    image.after = image.before;
    image.after.SetNumber(brix::records::BaseField::ReadSL, 77);
    brix::journal::JournalEntry entry{
        0, "2026-12-24T09:14:03Z", "sysop", "", "node2", "window", {image}};
    journal.Begin(entry);
    file.Write(i, image.after.Raw());
    journal.Mark(entry.sequence, brix::journal::EntryState::Done);
  }
  file.Close();
  fs::current_path(previous);
}

void Row(const char* what, const fs::path& dir, const std::string& args, const fs::path& scratch,
         double dump) {
  const double seconds = Timed(dir, args, scratch / "out");
  std::printf("| %s | `%s` | %.3f s | %ld | %.2f |\n", what, args.c_str(), seconds,
              Lines(scratch / "out"), seconds / dump);
}

void Table(const char* journal, const fs::path& dir, int bases, const fs::path& scratch) {
  const double dump = Timed(dir, "--dump", scratch / "out");
  std::printf("| %s | `--dump` | %.3f s | | 1.00 |\n", journal, dump);
  Row(journal, dir, "--history", scratch, dump);
  Row(journal, dir, "--undo " + std::to_string(bases) + " --dry-run", scratch, dump);
  Row(journal, dir, "--undo " + std::to_string(bases), scratch, dump);
  Row(journal, dir, "--history", scratch, dump);
}

}  // namespace

int main(int argc, char** argv) {
  const int bases = argc > 1 ? std::atoi(argv[1]) : 20000;
  const fs::path scratch = fs::temp_directory_path() / ("brix-history-" + std::to_string(getpid()));
  try {
    brix::bench::BoardShape shape;
    shape.bases = bases;
    std::printf("%d bases; each figure one run, beside --dump of the same board\n\n", bases);
    std::printf("| journal | run | time | lines out | against --dump |\n|---|---|---|---|---|\n");
    fs::create_directories(scratch);
    brix::bench::WriteLargeBoard(scratch / "one", shape);
    const double apply = ApplyEveryBase(scratch / "one", bases, scratch);
    const double dump = Timed(scratch / "one", "--dump", scratch / "out");
    std::printf("| one apply of every base | `--dump` | %.3f s | | 1.00 |\n", dump);
    std::printf("| one apply of every base | `--apply` (entry 1) | %.3f s | | %.2f |\n", apply,
                apply / dump);
    Row("one apply of every base", scratch / "one", "--history", scratch, dump);
    Row("one apply of every base", scratch / "one", "--undo 1 --dry-run", scratch, dump);
    Row("one apply of every base", scratch / "one", "--undo 1", scratch, dump);
    brix::bench::WriteLargeBoard(scratch / "many", shape);
    JournalOfOneBaseEntries(scratch / "many", bases);
    Table("one base an entry", scratch / "many", bases, scratch);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    fs::remove_all(scratch);
    return 1;
  }
  fs::remove_all(scratch);
  return 0;
}
