/*
 * Turns the changes of an apply into text or JSON lines. A helper for the chosen form appends each
 * change to one shared buffer, which is emptied into the stream as it fills; the summary is added
 * last and leaves with whatever remains.
 */
#include "batch/change_report.hpp"

#include <string>

#include "batch/shown_text.hpp"

namespace brix::batch {

namespace {

void AddJson(const BaseChange& change, std::string& text) {
  if (change.listText) {
    LineJson list =
        ListChangeJson(change.record, *change.stored, change.listBefore, change.listText);
    // The source is the file named by the stored record, which still has the old file name.
    if (change.listCopied) list["copiedFrom"] = ShownText(NetworkListFileName(*change.stored));
    text += JsonLine(list);
  }
  for (records::BaseField id : change.changedFields) {
    text += JsonLine(FieldChangeJson(change.record, *change.stored, change.updated, id));
  }
}

// Uses sentences already put together in the change, so unlike AddJson it never touches the stored
// record.
void AddText(const BaseChange& change, std::string& text) {
  if (change.listText) text += change.listLine + '\n';
  for (const std::string& line : change.fieldLines) text += line + '\n';
}

}  // namespace

void PrintChanges(const std::vector<BaseChange>& changes, bool dryRun, ReportForm form,
                  std::ostream& out) {
  // Written in pieces of a megabyte: an apply of 146,000 bases prints as many lines or more.
  std::string piece;
  for (const BaseChange& change : changes) {
    form == ReportForm::Text ? AddText(change, piece) : AddJson(change, piece);
    // Tested after a whole change, so a piece may run past the limit but no line is split between
    // two writes.
    if (piece.size() >= 1024 * 1024) {
      out << piece;
      piece.clear();
    }
  }
  const std::string summary = ChangeSummary(changes, dryRun);
  if (form == ReportForm::Text) {
    piece += summary + '\n';
  } else {
    piece += JsonLine({{"summary", summary},
                       {"bases", changes.size()},
                       {"lists", ListsWritten(changes)},
                       {"dryRun", dryRun}});
  }
  out << piece << std::flush;
}

}  // namespace brix::batch
