// Finding a base in every group: the index searched, the group box and the base list moved to
// the hit.

#include <algorithm>

#include "fileio/attempt.hpp"
#include "fileio/fixed_text.hpp"
#include "fileio/record_file.hpp"
#include "forms/application.hpp"
#include "forms/window.hpp"
#include "mainwindow/form1_template.hpp"
#include "mainwindow/main_window.hpp"
#include "records/record_reading.hpp"

namespace brix::mainwindow {

namespace {

// The file name of each entry's base, "" where its record cannot be read. A database.cfg that
// has gone is not created again: finding never writes. The file is read in blocks, not a record
// per entry.
std::vector<std::string> FileNamesOf(const std::vector<records::IndexEntry>& entries) {
  std::vector<std::string> names(entries.size());
  fileio::Attempt([&] {
    std::optional<fileio::RecordFile> bases = fileio::RecordFile::OpenExisting(
        records::kBasesFileName, records::MessageBaseRecord::kSize);
    if (!bases) return;
    const std::vector<records::MessageBaseRecord> stored =
        records::ReadEveryRecord<records::MessageBaseRecord>(*bases);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const auto number = entries[i].recordNumber;
      if (number < 1 || static_cast<std::size_t>(number) > stored.size()) continue;
      names[i] = stored[static_cast<std::size_t>(number - 1)].Text(records::BaseField::FileName);
    }
  });
  return names;
}

// The index position of item `item` of a group's list: the list holds, in index order, every
// entry with the group's code.
std::optional<std::size_t> PositionOfItem(const std::vector<records::IndexEntry>& entries,
                                          const std::string& code, int item) {
  int seen = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].code != code) continue;
    if (seen++ == item) return i;
  }
  return std::nullopt;
}

}  // namespace

bool MainWindow::FindInIndex(const SearchOptions& options) {
  forms::Window& form = Form();
  const std::vector<records::IndexEntry> entries = records::ReadIndex();
  std::optional<std::size_t> from;
  const int selected = form[kBases].ListIndex();
  if (selected >= 0 && selected < static_cast<int>(listedRecords_.size())) {
    from = PositionOfItem(entries, listedCode_, selected);
  }
  const std::vector<std::string> fileNames = FileNamesOf(entries);
  const std::optional<SearchHit> hit = FindBase(entries, fileNames, from, options);
  if (!hit) return false;

  // Which group holds the hit: the index lists each group's bases in group order, so among the
  // groups that share the hit's code, the hit's rank tells which one's run it stands in.
  const std::string& code = entries[hit->entry].code;
  const auto rank = static_cast<int>(
      std::count_if(entries.begin(), entries.begin() + static_cast<long>(hit->entry),
                    [&](const records::IndexEntry& e) { return e.code == code; }));
  const auto withCode =
      static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                     [&](const records::IndexEntry& e) { return e.code == code; }));
  std::vector<int> groups;
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    if (std::string(1, static_cast<char>(groups_[g].Code())) == code) {
      groups.push_back(static_cast<int>(g));
    }
  }
  if (groups.empty()) return false;  // an entry of no group the window knows: nowhere to show it
  const int run = std::max(withCode / static_cast<int>(groups.size()), 1);
  const int group =
      groups[static_cast<std::size_t>(std::min(rank / run, static_cast<int>(groups.size()) - 1))];
  if (group >= form[kGroups].ListCount()) return false;

  // As choosing the group does; the fields keep what the window shows.
  form[kGroups].SetListIndex(group);
  if (rank < form[kBases].ListCount()) form[kBases].SetListIndex(rank);
  form[kBases].SetFocus();
  // The base by its names, as the operator searched for either.
  std::string found = "Found " + fileio::Trim(entries[hit->entry].longName);
  if (const std::string fileName = fileio::Trim(fileNames[hit->entry]); !fileName.empty()) {
    found += " (" + fileName + ")";
  }
  app_.SetStatusMessage(found + " in group " +
                        fileio::TrimRight(groups_[static_cast<std::size_t>(group)].Name()) +
                        (hit->wrapped ? " (search wrapped)" : ""));
  return true;
}

}  // namespace brix::mainwindow
