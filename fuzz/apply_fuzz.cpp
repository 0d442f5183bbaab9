// The input of --apply: parsed, checked and planned against the demo board as a dry run; an
// input found valid is then applied for real, and the same input applied again must find
// nothing left to change.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "batch/apply.hpp"
#include "batch/exit_status.hpp"
#include "scratch_board.hpp"

namespace {

using brix::fuzz::Fail;
using brix::fuzz::ScratchBoard;

int Apply(const std::string& json, bool dryRun, std::string& out) {
  std::istringstream in(json);
  std::ostringstream report;
  std::ostringstream faults;
  const int status = brix::batch::ApplyToBoard("-", dryRun, in, report, faults);
  out = report.str();
  return status;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ScratchBoard::Demo();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const brix::fuzz::InBoard here;
  const std::string json(reinterpret_cast<const char*>(data), size);
  std::string out;
  const int status = Apply(json, true, out);
  if (status == brix::batch::kInvalidInput) return 0;
  // The board is whole and readable: an input is either valid or invalid.
  if (status != brix::batch::kDone)
    Fail("a dry run on the demo board ended " + std::to_string(status));
  if (out == "dry run: no change\n") return 0;

  const ScratchBoard& board = ScratchBoard::Demo();
  if (Apply(json, false, out) != brix::batch::kDone) Fail("an apply the dry run passed failed");
  if (Apply(json, true, out) != brix::batch::kDone || out != "dry run: no change\n") {
    Fail("the input applied again would change more:\n" + out);
  }
  board.Restore();
  return 0;
}
