#include "batch/apply_write.hpp"

#include <algorithm>
#include <csignal>

#include "batch/exit_status.hpp"
#include "batch/shown_text.hpp"
#include "codepage/escaped_text.hpp"
#include "fileio/error_code.hpp"
#include "fileio/fixed_text.hpp"
#include "journal/base_write.hpp"
#include "journal/recovery.hpp"

namespace brix::batch {

namespace {

// The record as it is on disk now with only the changed fields replaced, so that whatever the
// board software wrote meanwhile elsewhere in it stays.
journal::BaseWrite WriteOf(const BaseChange& change, const records::SystemPaths& paths,
                           fileio::RecordFile& bases) {
  journal::BaseWrite write;
  write.record = change.record;
  if (!change.changedFields.empty() &&
      static_cast<std::uint32_t>(change.record) > bases.RecordCount()) {
    throw fileio::FileError(fileio::ErrorCode::BadRecordNumber, bases.Name());
  }
  bases.Read(change.record, write.before.Raw());
  write.after = write.before;
  for (records::BaseField field : change.changedFields) {
    const records::RecordField& row = records::FieldOf(field);
    std::copy_n(change.updated.Raw().begin() + static_cast<std::ptrdiff_t>(row.offset), row.width,
                write.after.Raw().begin() + static_cast<std::ptrdiff_t>(row.offset));
  }
  if (change.listText) {
    write.list.emplace(paths.NetworkListDir(),
                       fileio::Trim(change.updated.Text(records::BaseField::FileName)));
    write.listText = *change.listText;
  }
  return write;
}

void ListWritten(const std::vector<BaseChange>& changes, std::ostream& out) {
  for (const BaseChange& change : changes) {
    if (change.listText) out << change.listLine << '\n';
    for (const std::string& line : change.fieldLines) out << line << '\n';
  }
  out << ChangeSummary(changes) << '\n' << std::flush;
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
                 const records::SystemPaths& paths, std::ostream& out, std::ostream& err) {
  // A reader of the report that goes away (a pipe into `head`) must not end the program
  // between a list and its record: the lines are lost, the writes go on.
  std::signal(SIGPIPE, SIG_IGN);
  journal::WriteOutcome outcome;
  try {
    fileio::RecordFile bases = fileio::RecordFile::Open(
        records::kBasesFileName, records::MessageBaseRecord::kSize, fileio::Access::ReadWrite);
    std::vector<journal::BaseWrite> writes;
    for (const BaseChange& change : changes) writes.push_back(WriteOf(change, paths, bases));
    outcome = journal::WriteBases(journal, "apply", bases, writes);
  } catch (const fileio::FileError& error) {
    err << "brixdbm: cannot write " << FileErrorText(error) << "; nothing was written\n";
    return kFileFailed;
  }
  switch (outcome.result) {
    case journal::WriteResult::Written:
      ListWritten(changes, out);
      return kDone;
    case journal::WriteResult::NotConfirmed:
      ListWritten(changes, out);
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
