// The board's record files: one input is database.cfg, DBGROUP.CFG and syspaths.cfg one
// after the other, split at kFileBreak (fewer parts: the later files are missing). They go
// through --dump and --check as the batch modes read them, and through the working index that
// start-up writes from them, which must read back as the records it was written from.

#include <cstddef>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "batch/board_files.hpp"
#include "batch/check.hpp"
#include "batch/exit_status.hpp"
#include "batch/report.hpp"
#include "fileio/error_code.hpp"
#include "records/index_entry.hpp"
#include "scratch_board.hpp"

namespace {

using brix::fuzz::Fail;
using brix::fuzz::ScratchBoard;
namespace batch = brix::batch;
namespace records = brix::records;

constexpr std::string_view kFileBreak = "\n--next-file--\n";
const char* const kFiles[] = {"database.cfg", "DBGROUP.CFG", "syspaths.cfg"};

void Expect(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}

// Every entry names a base that exists, with that base's long name, under a group of the
// base's code.
void CheckIndexAgainstRecords() {
  try {
    records::RewriteIndex();
  } catch (const brix::fileio::FileError&) {
    return;  // refused as a whole (a file too large): nothing written to read back
  }
  const batch::BoardFiles board = batch::ReadBoardFiles();
  for (const records::IndexEntry& entry : records::ReadIndex()) {
    const auto record = static_cast<std::size_t>(entry.recordNumber);
    Expect(record >= 1 && record <= board.bases.size(), "an index entry names no base");
    const records::MessageBaseRecord& base = board.bases[record - 1];
    Expect(entry.longName == base.Text(records::BaseField::LongName),
           "an index entry's long name is not its base's");
    Expect(entry.code.size() == 1 &&
               static_cast<std::uint8_t>(entry.code[0]) == base.Number(records::BaseField::Group),
           "an index entry's code is not its base's group");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ScratchBoard::Demo();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const brix::fuzz::InBoard here;
  const ScratchBoard& board = ScratchBoard::Demo();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto parts = brix::fuzz::SplitParts(input, kFileBreak, std::size(kFiles));
  for (std::size_t i = 0; i < std::size(kFiles); ++i) {
    if (i < parts.size()) {
      board.Write(kFiles[i], parts[i]);
    } else {
      board.Remove(kFiles[i]);
    }
  }
  std::ostringstream out;
  std::ostringstream err;
  const int dumped = batch::DumpBoard(out, err);
  Expect(std::set{batch::kDone, batch::kRefused, batch::kFileFailed}.contains(dumped),
         "--dump ended " + std::to_string(dumped));
  const int checked = batch::CheckBoard(out, err);
  Expect(std::set{batch::kDone, batch::kFindings, batch::kRefused, batch::kFileFailed}.contains(
             checked),
         "--check ended " + std::to_string(checked));
  if (dumped == batch::kDone) CheckIndexAgainstRecords();
  return 0;
}
