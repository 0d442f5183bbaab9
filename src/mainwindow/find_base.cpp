// Finding a base in every group: the index searched in one pass, the group box and the base
// list moved to the hit. Neither the index nor database.cfg is held: the board may have
// hundreds of thousands of bases, and Find may be pressed again and again.

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "fileio/attempt.hpp"
#include "fileio/fixed_text.hpp"
#include "fileio/record_file.hpp"
#include "forms/application.hpp"
#include "forms/window.hpp"
#include "mainwindow/base_search.hpp"
#include "mainwindow/form1_template.hpp"
#include "mainwindow/main_window.hpp"
#include "records/record_reading.hpp"

namespace brix::mainwindow {

namespace {

constexpr records::RecordField kFileName = records::FieldOf(records::BaseField::FileName);

// Which bases' file names match, by record number from 1 (bit n - 1), and database.cfg kept
// open for the hit's file name. A database.cfg that has gone is not created again: finding
// never writes. The file is read a megabyte at a time; one that cannot be read matches no
// file name.
struct FileNameMatches {
  std::optional<fileio::RecordFile> bases;
  std::vector<bool> matching;

  bool Of(std::int32_t recordNumber) const {
    return recordNumber >= 1 && static_cast<std::size_t>(recordNumber) <= matching.size() &&
           matching[static_cast<std::size_t>(recordNumber - 1)];
  }
  // The file name of a base, "" when its record cannot be read.
  std::string NameOf(std::int32_t recordNumber) const {
    std::string name;
    fileio::Attempt([&] {
      if (!bases || recordNumber < 1) return;
      records::MessageBaseRecord record;
      bases->Read(recordNumber, record.Raw());
      name = record.Text(records::BaseField::FileName);
    });
    return name;
  }
};

FileNameMatches MatchFileNames(const SearchOptions& options) {
  FileNameMatches names;
  constexpr std::size_t kBlockRecords = (1 << 20) / records::MessageBaseRecord::kSize;
  if (fileio::Attempt([&] {
        names.bases = fileio::RecordFile::OpenExisting(records::kBasesFileName,
                                                       records::MessageBaseRecord::kSize);
        if (!names.bases) return;
        const std::uint32_t count = records::CountRecords<records::MessageBaseRecord>(*names.bases);
        names.matching.reserve(count);
        std::vector<std::uint8_t> block(std::min<std::size_t>(count, kBlockRecords) *
                                        records::MessageBaseRecord::kSize);
        for (std::size_t first = 0; first < count; first += kBlockRecords) {
          const std::size_t n = std::min<std::size_t>(kBlockRecords, count - first);
          const std::span<std::uint8_t> bytes(block.data(), n * records::MessageBaseRecord::kSize);
          names.bases->ReadRecords(static_cast<std::int32_t>(first + 1), bytes);
          for (std::size_t i = 0; i < n; ++i) {
            const auto* at = reinterpret_cast<const char*>(bytes.data()) +
                             i * records::MessageBaseRecord::kSize + kFileName.offset;
            names.matching.push_back(
                Matches(fileio::TrimRight(std::string_view(at, kFileName.width)), options));
          }
        }
      })) {
    names.matching.clear();
  }
  return names;
}

// What Find keeps of a matching entry: enough to show it.
struct FoundEntry {
  std::string code;
  std::string longName;
  std::int32_t recordNumber = 0;
  int rank = 0;  // among the entries of its code before it
};

// Which group holds the hit of `rank` among the `withCode` entries of its code: the index lists
// each group's bases in group order, so among the groups that share the code, the rank tells
// which one's run it stands in. Nothing when no group has the code.
std::optional<int> GroupOfHit(const std::vector<records::GroupRecord>& groups,
                              const std::string& code, int rank, int withCode) {
  std::vector<int> sharing;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (std::string(1, static_cast<char>(groups[g].Code())) == code) {
      sharing.push_back(static_cast<int>(g));
    }
  }
  if (sharing.empty()) return std::nullopt;
  const int count = static_cast<int>(sharing.size());
  const int run = std::max(withCode / count, 1);
  return sharing[static_cast<std::size_t>(std::min(rank / run, count - 1))];
}

}  // namespace

bool MainWindow::FindInIndex(const SearchOptions& options) {
  forms::Window& form = Form();
  const int selected = form[kBases].ListIndex();
  const bool fromSelected = selected >= 0 && selected < listed_.Count();
  const FileNameMatches fileNames = MatchFileNames(options);

  // One pass: the selected item's entry is the selected-th of the list's code; each entry's
  // rank among those of its code places it in its group's list.
  HitChooser<FoundEntry> chooser(options.up);
  std::array<int, 256> seen{};
  std::size_t position = 0;
  records::ForEachIndexEntry(
      [&](const records::IndexEntryView& entry) {
        const std::size_t i = position++;
        const bool oneByte = entry.code.size() == 1;
        const int rank = oneByte ? seen[static_cast<std::uint8_t>(entry.code[0])]++ : 0;
        if (fromSelected && oneByte && entry.code == listedCode_ && rank == selected)
          chooser.From(i);
        const std::int32_t recordNumber = entry.RecordNumber();
        if (Matches(fileio::TrimRight(entry.longName), options) || fileNames.Of(recordNumber)) {
          chooser.Match(i, FoundEntry{std::string(entry.code), std::string(entry.longName),
                                      recordNumber, rank});
        }
      },
      files_.indexName);
  const auto hit = chooser.Result();
  if (!hit || hit->found.code.size() != 1) return false;  // a code of no group the window knows
  const FoundEntry& found = hit->found;
  const std::string& code = found.code;

  const int rank = found.rank;
  const std::optional<int> group =
      GroupOfHit(groups_, code, rank, seen[static_cast<std::uint8_t>(code[0])]);
  // An entry of no group the window knows: nowhere to show it.
  if (!group || *group >= form[kGroups].ListCount()) return false;

  // As choosing the group does; the fields keep what the window shows.
  form[kGroups].SetListIndex(*group);
  if (rank < form[kBases].ListCount()) form[kBases].SetListIndex(rank);
  form[kBases].SetFocus();
  // The base by its names, as the operator searched for either.
  std::string said = "Found " + fileio::Trim(found.longName);
  if (const std::string fileName = fileio::Trim(fileNames.NameOf(found.recordNumber));
      !fileName.empty()) {
    said += " (" + fileName + ")";
  }
  app_.SetStatusMessage(said + " in group " +
                        fileio::TrimRight(groups_[static_cast<std::size_t>(*group)].Name()) +
                        (hit->wrapped ? " (search wrapped)" : ""));
  return true;
}

}  // namespace brix::mainwindow
