// The working index nettemp.dat as its reader takes it (the index is the program's own file,
// but it lies in the board's directory where anything may have changed it), then each entry
// read as Show takes it from the list of bases: its record found on the demo board or refused.
// Also the line form of the index's texts: decoding what was encoded gives the text back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/error_code.hpp"
#include "mainwindow/shown_base.hpp"
#include "records/index_entry.hpp"
#include "records/system_paths.hpp"
#include "scratch_board.hpp"

namespace {

// The working index, where the program keeps it.
const std::string kIndexName{brix::records::kIndexFileName};

using brix::fuzz::Fail;
using brix::fuzz::ScratchBoard;
namespace records = brix::records;

// Show reads a base at most this many times per input, so that a long index stays quick.
constexpr std::size_t kMostShown = 8;

void ReadAsShowDoes(const std::vector<records::IndexEntry>& entries) {
  const records::SystemPaths paths;
  const std::vector<records::GroupRecord> groups = brix::fuzz::BoardGroups();
  // No layout known: the index is read whole, as after a change by another program.
  records::IndexLayout layout;
  brix::mainwindow::ShownBase shown(paths, groups, &brix::fuzz::BoardJournal(), layout, kIndexName);
  for (std::size_t i = 0; i < entries.size() && i < kMostShown; ++i) {
    const auto read = shown.Read(entries[i]);
    if (read.outcome == brix::mainwindow::ShowOutcome::Shown && !shown.Entry()) {
      Fail("Show read a base and kept no entry");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ScratchBoard::Demo();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const brix::fuzz::InBoard here;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (records::DecodeIndexText(records::EncodeIndexText(input)) != input) {
    Fail("a text encoded for the index does not decode to itself");
  }
  ScratchBoard::Demo().Write(std::string(records::kIndexFileName), input);
  std::vector<records::IndexEntry> entries;
  std::size_t visited = 0;
  try {
    records::ForEachIndexEntry([&](const records::IndexEntryView& view) {
      ++visited;
      (void)view.RecordNumber();
      (void)view.QwkNumber();
      (void)view.Copy().Kind();
    });
    entries = records::ReadIndex();
  } catch (const brix::fileio::FileError&) {
    return 0;  // an entry cut short
  }
  if (entries.size() != visited) Fail("the index read whole and visited differ");
  for (const records::IndexEntry& entry : entries) {
    const auto found = records::FindBaseByName(entries, entry.longName);
    if (!found) Fail("a base of the index is not found by its own name");
    for (const records::IndexEntry& listed : records::ListGroup(entries, entry.code)) {
      if (listed.code != entry.code) Fail("a group lists an entry of another code");
    }
  }
  ReadAsShowDoes(entries);
  return 0;
}
