// Building the working index for a large board (255 groups, 20,000 bases): the one-pass
// writer against reading every base again for every group. Prints the ratio of one run. Also
// the whole rewrite that a save of a renamed or moved base costs (both files read afresh, the
// index put in place in one rename).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/test_support/index_reference.hpp"
#include "fileio/record_file.hpp"
#include "fileio/text_line_file.hpp"
#include "large_board.hpp"
#include "ratio_reporter.hpp"
#include "records/group_record.hpp"
#include "records/index_entry.hpp"
#include "records/message_base_record.hpp"

namespace {

using brix::records::GroupRecord;
using brix::records::MessageBaseRecord;

// The one board of the run, made when first asked for and removed at exit.
const brix::bench::ScratchBoard& Board() {
  static const brix::bench::ScratchBoard board({255, 20000, brix::bench::Spread::Even});
  return board;
}

using Writer = void (*)(brix::fileio::TextLineFile&, brix::fileio::RecordFile&,
                        brix::fileio::RecordFile&);

void BuildIndex(benchmark::State& state, Writer writer) {
  const brix::bench::ScratchBoard& board = Board();
  for (auto _ : state) {
    auto groups = brix::fileio::RecordFile::Open("DBGROUP.CFG", GroupRecord::kSize,
                                                 brix::fileio::Access::ReadWrite);
    auto bases = brix::fileio::RecordFile::Open("database.cfg", MessageBaseRecord::kSize,
                                                brix::fileio::Access::ReadWrite);
    auto out = brix::fileio::TextLineFile::OpenOutput("nettemp.dat");
    writer(out, groups, bases);
    out.Close();
  }
  state.counters["entries"] = board.Entries();
}

void BM_IndexOnePass(benchmark::State& state) {
  BuildIndex(state, [](brix::fileio::TextLineFile& out, brix::fileio::RecordFile& groups,
                       brix::fileio::RecordFile& bases) {
    brix::records::WriteIndex(out, groups, bases);
  });
}
void BM_IndexGroupsTimesBases(benchmark::State& state) {
  BuildIndex(state, &brix::testing::WriteIndexGroupsTimesBases);
}

void BM_IndexRewrite(benchmark::State& state) {
  const brix::bench::ScratchBoard& board = Board();
  for (auto _ : state) brix::records::RewriteIndex();
  state.counters["entries"] = board.Entries();
}

BENCHMARK(BM_IndexOnePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexRewrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexGroupsTimesBases)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  brix::bench::RatioReporter reporter("GroupsTimesBases", "OnePass",
                                      "groups x bases loop / one pass");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
