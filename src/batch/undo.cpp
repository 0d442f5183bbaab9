/*
 * Takes one journal entry back by planning everything first and writing only when the whole plan
 * holds. UndoEntry opens the board through OpenForUndo, reads the history, asks WhyNotUndoable,
 * then has PlanUndo hold the entry's after-images against the present bases, with PlanList doing
 * the same for network lists. One line in changedSince ends the undo before WriteJournaled is
 * called. In a real run the claim kept in UndoBoard spans the reading, the planning and the
 * writing, so the state compared is the state written over.
 */
#include "batch/undo.hpp"

#include <algorithm>

#include "batch/apply_write.hpp"
#include "batch/change_lines.hpp"
#include "batch/change_report.hpp"
#include "batch/exit_status.hpp"
#include "batch/shown_text.hpp"
#include "journal/journal_history.hpp"
#include "records/network_list_file.hpp"

namespace brix::batch {

namespace {

// Compares stored bytes, not shown values, so two texts that differ only in padding count as
// different.
bool SameField(const records::MessageBaseRecord& a, const records::MessageBaseRecord& b,
               records::BaseField id) {
  return std::ranges::equal(a.BytesOf(id), b.BytesOf(id));
}

void CopyField(const records::MessageBaseRecord& from, records::MessageBaseRecord& to,
               records::BaseField id) {
  const records::RecordField& row = records::FieldOf(id);
  std::copy_n(from.Raw().begin() + static_cast<std::ptrdiff_t>(row.offset), row.width,
              to.Raw().begin() + static_cast<std::ptrdiff_t>(row.offset));
}

// The list of one base: put back when it still holds what the entry wrote, left in place when
// the entry made it.
void PlanList(const journal::ListImage& list, const std::string& entryName,
              const records::MessageBaseRecord& now, BaseChange& change, UndoPlan& plan) {
  // No earlier bytes means the entry created the file. Returning before listText is set keeps the
  // list out of the write; if no field changed either, the base drops out of the plan and only
  // this line speaks of it.
  if (!list.before) {
    plan.leftInPlace.push_back(ChangeLine(change.record, now,
                                          ShownText(list.name) + " was made by " + entryName +
                                              "; it is left in place, as list files are never "
                                              "deleted"));
    return;
  }
  // The entry left these bytes as they were, so there is nothing to restore. Testing this before
  // the file is read also means that a later edit of such a list does not refuse the undo.
  if (*list.before == list.after) return;
  if (records::NetworkListFile::BytesOf(list.name) != list.after) {
    plan.changedSince.push_back(ChangeLine(
        change.record, now,
        "networks (" + ShownText(list.name) + ") changed since " + entryName + " wrote them"));
    return;
  }
  change.listText = list.before;  // counted as a list written; written as its bytes, below
  change.listLine = ChangeLine(change.record, now, kListRewritten);
  // Kept by record number because BaseChange carries only the text: the write step in UndoEntry
  // looks up the name and the exact bytes here.
  plan.lists.emplace(change.record, list);
}

// The board as --undo uses it, filled in place: the journal keeps a pointer to the directory.
struct UndoBoard {
  std::optional<records::ClaimedBoard> claimed;
  // Declared after `claimed`, so it is destroyed first, while the directory it points to still
  // exists.
  std::optional<journal::Journal> journal;
  std::optional<fileio::OwnDirectory> readOnly;  // a dry run's, when there is one
  // Null when a dry run found no directory to open; UndoEntry then leaves the history empty, and
  // WhyNotUndoable answers that the journal holds no entry.
  const fileio::OwnDirectory* Directory() const {
    return claimed ? &claimed->directory : readOnly ? &*readOnly : nullptr;
  }
};

// As --apply: claimed before anything else and held to the end, an interrupted entry undone
// first; a dry run only reads. kDone to go on, else the exit status, `err` having said why.
int OpenForUndo(bool dryRun, UndoBoard& board, std::ostream& err) {
  try {
    if (dryRun) {
      if (!HoldsBoardElseSay(err)) return kRefused;
      board.readOnly = fileio::OwnDirectory::OpenExisting();
      return kDone;
    }
    int status = kDone;
    board.claimed = ClaimBoardElseSay(err, status);
    if (!board.claimed) return status;
    // The directory passed here must already be in its final place inside `board`. Opening the
    // journal on a local claim and moving that claim in afterwards would leave the journal's
    // pointer dangling.
    board.journal = OpenJournal(board.claimed->directory, err);
    return board.journal ? kDone : kFileFailed;
  } catch (const fileio::FileError& error) {
    err << "brixdbm: cannot read the journal: " << FileErrorText(error) << '\n';
    return kFileFailed;
  }
}

}  // namespace

std::optional<std::string> WhyNotUndoable(const std::vector<journal::ReadEntry>& history,
                                          std::uint64_t sequence) {
  const std::string asked = "--undo " + std::to_string(sequence) + ": ";
  const std::string entryName = "entry " + std::to_string(sequence);
  const journal::ReadEntry* read = journal::FindEntry(history, sequence);
  // Tested before the missing entry below, whose message calls front() and back() and so needs a
  // history that is not empty.
  if (history.empty()) return asked + "the journal holds no entry; there is nothing to undo";
  if (read == nullptr) {
    const std::uint64_t first = history.front().entry.sequence;
    const std::uint64_t last = history.back().entry.sequence;
    return asked + "the journal holds no " + entryName + "; it holds " +
           (first == last ? "entry " + std::to_string(first)
                          : "entries " + std::to_string(first) + " to " + std::to_string(last));
  }
  if (read->state == journal::EntryState::RolledBack) {
    return asked + entryName + " was rolled back; nothing of it stands to undo";
  }
  if (read->state == journal::EntryState::Open) {
    return asked + entryName + " was never done; nothing of it stands to undo";
  }
  return std::nullopt;
}

UndoPlan PlanUndo(const journal::JournalEntry& entry,
                  const std::vector<records::MessageBaseRecord>& bases) {
  const std::string entryName = "entry " + std::to_string(entry.sequence);
  UndoPlan plan;
  for (const journal::BaseImage& image : entry.bases) {
    // Records count from 1: with 4 bases, record 4 is index 3, and record 5 refuses the undo
    // instead of indexing past the end.
    if (image.record < 1 || static_cast<std::size_t>(image.record) > bases.size()) {
      plan.changedSince.push_back("record " + std::to_string(image.record) + ": " +
                                  std::string(records::kBasesFileName) + " holds " +
                                  std::to_string(bases.size()) + " records now");
      continue;
    }
    const records::MessageBaseRecord& now = bases[static_cast<std::size_t>(image.record - 1)];
    BaseChange change;
    change.record = image.record;
    // Starts from the base as it is now, not from the entry's before-image, so fields changed by
    // later entries survive the undo.
    change.updated = now;
    // The board software's own bytes count too: whatever the entry changed goes back.
    for (records::BaseField id : ChangedFields(image.before, image.after, true)) {
      // Suppose the entry took a field from 10 to 20. If it holds 20 now, it goes back to 10; if
      // it holds 30, the undo is refused. A field already back at 10 is refused as well, since
      // only the after-image is compared.
      if (!SameField(now, image.after, id)) {
        plan.changedSince.push_back(ChangeLine(image.record, now,
                                               FieldName(id) + " is " + FieldValueText(now, id) +
                                                   ", not the " + FieldValueText(image.after, id) +
                                                   " that " + entryName + " wrote"));
        continue;
      }
      // The copy comes before the line is made, because ChangeText shows the difference between
      // `now` and `change.updated`.
      CopyField(image.before, change.updated, id);
      change.changedFields.push_back(id);
      change.fieldLines.push_back(
          ChangeLine(image.record, now, ChangeText(now, change.updated, id)));
    }
    if (image.list) PlanList(*image.list, entryName, now, change, plan);
    if (!change.changedFields.empty() || change.listText) plan.changes.push_back(std::move(change));
  }
  // Written in record order, as --apply's are, whatever order the entry held them in.
  std::stable_sort(plan.changes.begin(), plan.changes.end(),
                   [](const BaseChange& a, const BaseChange& b) { return a.record < b.record; });
  return plan;
}

int UndoEntry(std::uint64_t sequence, bool dryRun, std::ostream& out, std::ostream& err) {
  UndoBoard undoBoard;
  if (const int status = OpenForUndo(dryRun, undoBoard, err); status != kDone) return status;
  std::vector<journal::ReadEntry> history;
  BoardFiles board;
  UndoPlan plan;
  try {
    if (const fileio::OwnDirectory* directory = undoBoard.Directory()) {
      // Read after OpenForUndo, so in a real run the history and the bases below already reflect
      // the undoing of an interrupted entry.
      history = journal::ReadHistory(*directory);
    }
    if (auto why = WhyNotUndoable(history, sequence)) {
      err << "brixdbm: " << *why << '\n';
      return kUsageError;
    }
    board = ReadBoardFiles();
    // FindEntry cannot give null here: WhyNotUndoable has already returned a reason for a sequence
    // the history does not hold.
    plan = PlanUndo(journal::FindEntry(history, sequence)->entry, board.bases);
  } catch (const fileio::FileError& error) {
    err << "brixdbm: cannot read " << FileErrorText(error) << "; nothing was written\n";
    return kFileFailed;
  }
  // All mismatches are listed, not just the first, and this comes before anything goes to `out`,
  // so a refused undo reports no change or list left in place.
  if (!plan.changedSince.empty()) {
    for (const std::string& line : plan.changedSince) err << "brixdbm: " << line << '\n';
    err << "brixdbm: undo refused: a base it would restore changed since; nothing was written\n";
    return kUndoRefused;
  }
  for (const std::string& line : plan.leftInPlace) out << line << '\n';
  // An entry whose only effect was to make a list ends here with an empty plan, and no "undo N"
  // entry is added to the journal.
  if (dryRun || plan.changes.empty()) {
    PrintChanges(plan.changes, dryRun, ReportForm::Text, out);
    return kDone;
  }
  return WriteJournaled(
      *undoBoard.journal, "undo " + std::to_string(sequence), plan.changes,
      [&plan](const BaseChange& change, journal::BaseWrite& write) {
        // at() throws for a record without a list. PlanList sets listText and fills plan.lists
        // together, so the two must stay in step.
        const journal::ListImage& list = plan.lists.at(change.record);
        write.list.emplace(records::NetworkListFile::Named(list.name));
        // The bytes come from the journal's image, so the list is restored byte for byte without
        // passing through its text form.
        write.listBytes = list.before;
      },
      out, err);
}

}  // namespace brix::batch
