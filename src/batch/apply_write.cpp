#include "batch/apply_write.hpp"

#include <algorithm>
#include <csignal>

#include "batch/change_report.hpp"
#include "batch/exit_status.hpp"
#include "batch/shown_text.hpp"
#include "codepage/escaped_text.hpp"
#include "fileio/error_code.hpp"
#include "fileio/fixed_text.hpp"
#include "journal/base_write.hpp"
#include "journal/recovery.hpp"

namespace brix::batch {

namespace {

// The bases to write, each record as it is on disk now with only the changed fields replaced,
// so that whatever the board software wrote meanwhile elsewhere in it stays, and its list as
// `addList` gives it. The records are read just before the write, together: a megabyte of them
// a transfer, not one a base.
std::vector<journal::BaseWrite> WritesOf(const std::vector<BaseChange>& changes,
                                         const ListOfChange& addList, fileio::RecordFile& bases) {
  constexpr std::size_t kSize = records::MessageBaseRecord::kSize;
  constexpr std::int32_t kBlockRecords = (1 << 20) / kSize;
  const std::uint32_t count = bases.RecordCount();
  std::vector<std::uint8_t> block;
  std::int32_t first = 0;  // the record at the block's start; changes come in record order
  std::vector<journal::BaseWrite> writes;
  for (const BaseChange& change : changes) {
    if (!change.changedFields.empty() && static_cast<std::uint32_t>(change.record) > count) {
      throw fileio::FileError(fileio::ErrorCode::BadRecordNumber, bases.Name());
    }
    if (first == 0 || change.record >= first + static_cast<std::int32_t>(block.size() / kSize)) {
      // From this record up to the last one wanted, at most a block's worth.
      first = change.record;
      const std::int32_t wanted = std::min(kBlockRecords, changes.back().record - first + 1);
      block.assign(static_cast<std::size_t>(wanted) * kSize, 0);
      bases.ReadRecords(first, block);
    }
    journal::BaseWrite& write = writes.emplace_back();
    write.record = change.record;
    std::copy_n(block.begin() + static_cast<std::ptrdiff_t>((change.record - first) * kSize), kSize,
                write.before.Raw().begin());
    write.after = write.before;
    for (records::BaseField field : change.changedFields) {
      const records::RecordField& row = records::FieldOf(field);
      std::copy_n(change.updated.Raw().begin() + static_cast<std::ptrdiff_t>(row.offset), row.width,
                  write.after.Raw().begin() + static_cast<std::ptrdiff_t>(row.offset));
    }
    if (change.listText) addList(change, write);
  }
  return writes;
}

// What a failed write left, after "cannot write FILE: why".
std::string LeftText(const journal::WriteOutcome& outcome) {
  if (outcome.result == journal::WriteResult::MayBeTorn) {
    return "; record " + std::to_string(outcome.tornRecord) +
           " may be torn; the next start restores its old bytes from the journal";
  }
  std::string text = "; nothing was written";
  for (const std::string& list : outcome.leftInPlace) {
    text += " (" + ShownText(list) + ", made before the failure, was left in place)";
  }
  return text;
}

}  // namespace

std::optional<journal::Journal> OpenJournal(const fileio::OwnDirectory& directory,
                                            std::ostream& err) {
  try {
    journal::Journal journal = journal::Journal::Open(directory);
    if (const auto recovery = journal::RecoverUnfinished(journal)) {
      // The entry's texts are what the journal holds, and the board's account may write it.
      for (const std::string& line : journal::RecoveryLines(*recovery, ShownText)) {
        err << "brixdbm: " << codepage::EscapedText(line, codepage::TextOrigin::Host) << '\n';
      }
    }
    return journal;
  } catch (const fileio::FileError& error) {
    err << "brixdbm: cannot use the journal: " << FileErrorText(error) << "; nothing was written\n";
    return std::nullopt;
  }
}

int WriteChanges(journal::Journal& journal, const std::vector<BaseChange>& changes,
                 const records::SystemPaths& paths, std::ostream& out, std::ostream& err,
                 ReportForm form) {
  return WriteJournaled(
      journal, "apply", changes,
      [&paths](const BaseChange& change, journal::BaseWrite& write) {
        write.list.emplace(paths.NetworkListDir(),
                           fileio::Trim(change.updated.Text(records::BaseField::FileName)));
        write.listText = *change.listText;
      },
      out, err, form);
}

int WriteJournaled(journal::Journal& journal, std::string_view mode,
                   const std::vector<BaseChange>& changes, const ListOfChange& addList,
                   std::ostream& out, std::ostream& err, ReportForm form) {
  // A reader of the report that goes away (a pipe into `head`) must not end the program
  // between a list and its record: the lines are lost, the writes go on.
  std::signal(SIGPIPE, SIG_IGN);
  journal::WriteOutcome outcome;
  try {
    fileio::RecordFile bases = fileio::RecordFile::Open(
        records::kBasesFileName, records::MessageBaseRecord::kSize, fileio::Access::ReadWrite);
    outcome = journal::WriteBases(journal, mode, bases, WritesOf(changes, addList, bases));
  } catch (const fileio::FileError& error) {
    err << "brixdbm: cannot write " << FileErrorText(error) << "; nothing was written\n";
    return kFileFailed;
  }
  switch (outcome.result) {
    case journal::WriteResult::Written:
      PrintChanges(changes, false, form, out);
      return kDone;
    case journal::WriteResult::NotConfirmed:
      PrintChanges(changes, false, form, out);
      for (const std::string& line : outcome.unconfirmed) {
        err << "brixdbm: written, but not confirmed on disk: " << ShownText(line) << '\n';
      }
      return kFileFailed;
    default:
      err << "brixdbm: cannot write " << FileErrorText(*outcome.error) << LeftText(outcome) << '\n';
      return kFileFailed;
  }
}

}  // namespace brix::batch
