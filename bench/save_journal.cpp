// A Save's write on the large board (255 groups, 20,000 bases): a base's network list, then its
// record, through the journal (one entry appended and flushed, then its done mark) against the
// same two writes without it. Prints the ratio of one run, and the journal's growth per Save.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "fileio/fixed_text.hpp"
#include "fileio/own_directory.hpp"
#include "fileio/record_file.hpp"
#include "journal/base_write.hpp"
#include "journal/journal.hpp"
#include "large_board.hpp"
#include "ratio_reporter.hpp"
#include "records/message_base_record.hpp"
#include "records/network_list_file.hpp"

namespace {

using brix::records::MessageBaseRecord;

// A scratch board made once for the whole run and removed at exit, with its own directory.
class LargeBoard {
 public:
  LargeBoard() {
    auto made = brix::fileio::OwnDirectory::Make(".");
    own_.emplace(std::move(std::get<brix::fileio::OwnDirectory>(made)));
    journal_.emplace(brix::journal::Journal::Open(*own_));
  }
  ~LargeBoard() {
    journal_.reset();  // before the board's directory goes
    own_.reset();
  }
  brix::journal::Journal& Journal() { return *journal_; }
  std::uintmax_t JournalSize() const {
    return std::filesystem::file_size(board_.Dir() / ".brixdbm/journal");
  }

 private:
  brix::bench::ScratchBoard board_{brix::bench::BoardShape{255, 20000}};
  std::optional<brix::fileio::OwnDirectory> own_;
  std::optional<brix::journal::Journal> journal_;
};

LargeBoard& Board() {
  static LargeBoard board;
  return board;
}

// What a Save of the first base writes: Read SL changed, its list's text changed.
brix::journal::BaseWrite NextSave(brix::fileio::RecordFile& bases, int round) {
  brix::journal::BaseWrite write;
  write.record = 1;
  bases.Read(1, write.before.Raw());
  write.after = write.before;
  write.after.SetNumber(brix::records::BaseField::ReadSL, 10 + round % 2);
  write.list.emplace("NETS",
                     brix::fileio::Trim(write.before.Text(brix::records::BaseField::FileName)));
  write.listText = "NET " + std::to_string(round % 2);
  return write;
}

void Save(benchmark::State& state, bool journaled) {
  LargeBoard& board = Board();
  auto bases = brix::fileio::RecordFile::Open("database.cfg", MessageBaseRecord::kSize,
                                              brix::fileio::Access::ReadWrite);
  int round = 0;
  const std::uintmax_t before = board.JournalSize();
  for (auto _ : state) {
    const brix::journal::BaseWrite write = NextSave(bases, round++);
    if (journaled) {
      brix::journal::WriteBases(board.Journal(), "window", bases, {write});
    } else {
      write.list->Write(write.listText);
      bases.Write(write.record, write.after.Raw());
    }
  }
  if (journaled && round > 0) {
    state.counters["journal bytes per save"] =
        static_cast<double>(board.JournalSize() - before) / round;
  }
}

void BM_SaveWithJournal(benchmark::State& state) { Save(state, true); }
void BM_SaveWithoutJournal(benchmark::State& state) { Save(state, false); }

BENCHMARK(BM_SaveWithoutJournal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveWithJournal)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  brix::bench::RatioReporter reporter("WithJournal", "WithoutJournal",
                                      "save with the journal / without");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
