#pragma once
// The console table of a benchmark program, followed by the ratio of the time per iteration of
// two of its runs, measured in the same run.

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace brix::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Prints "`label`: R", R the time of the run whose name holds `over` divided by that of the
  // run whose name holds `under`.
  RatioReporter(std::string over, std::string under, std::string label)
      : ConsoleReporter(OO_Tabular),
        over_(std::move(over)),
        under_(std::move(under)),
        label_(std::move(label)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const double perIteration = run.GetAdjustedRealTime();
      if (run.benchmark_name().find(over_) != std::string::npos) overTime_ = perIteration;
      if (run.benchmark_name().find(under_) != std::string::npos) underTime_ = perIteration;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (overTime_ > 0 && underTime_ > 0) {
      GetOutputStream() << label_ << ": " << overTime_ / underTime_ << "\n";
    }
  }

 private:
  std::string over_, under_, label_;
  double overTime_ = 0;
  double underTime_ = 0;
};

}  // namespace brix::bench
