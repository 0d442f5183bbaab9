#include "batch/history.hpp"

#include "batch/board_files.hpp"
#include "batch/change_lines.hpp"
#include "batch/exit_status.hpp"
#include "batch/shown_text.hpp"
#include "codepage/escaped_text.hpp"
#include "journal/journal_history.hpp"

namespace brix::batch {

namespace {

// The journal's own texts came from a file anyone with write access to it may have changed.
std::string Outside(const std::string& text) {
  return codepage::EscapedText(text, codepage::TextOrigin::Host);
}

const char* StateMark(journal::EntryState state) {
  switch (state) {
    case journal::EntryState::Open:
      return " [never done]";
    case journal::EntryState::RolledBack:
      return " [rolled back]";
    default:
      return "";
  }
}

// What the base's write changed, as --apply said it: the list first, as it was written first.
std::string BaseChanges(const journal::BaseImage& base) {
  std::string changes;
  const auto add = [&changes](const std::string& text) {
    changes += (changes.empty() ? "" : "; ") + text;
  };
  if (base.list && base.list->before != base.list->after) add(kListRewritten);
  for (records::BaseField id : ChangedFields(base.before, base.after, true)) {
    add(ChangeText(base.before, base.after, id));
  }
  return changes.empty() ? "no change" : changes;
}

}  // namespace

std::string EntryWho(const journal::JournalEntry& entry) {
  std::string who = Outside(entry.user) + "@" + Outside(entry.host);
  if (!entry.sudoUser.empty()) who += " (sudo " + Outside(entry.sudoUser) + ")";
  return who;
}

std::vector<std::string> HistoryLines(const journal::ReadEntry& read) {
  const journal::JournalEntry& entry = read.entry;
  const std::string head = std::to_string(entry.sequence) + " " + Outside(entry.time) + " " +
                           EntryWho(entry) + " " + Outside(entry.mode) + StateMark(read.state) +
                           " ";
  std::vector<std::string> lines;
  lines.reserve(entry.bases.size());
  for (const journal::BaseImage& base : entry.bases) {
    lines.push_back(head + ChangeLine(base.record, base.before, BaseChanges(base)));
  }
  return lines;
}

int PrintHistory(std::ostream& out, std::ostream& err) {
  if (!HoldsBoardElseSay(err)) return kRefused;
  std::vector<journal::ReadEntry> history;
  try {
    if (const auto directory = fileio::OwnDirectory::OpenExisting()) {
      history = journal::ReadHistory(*directory);
    }
  } catch (const fileio::FileError& error) {
    err << "brixdbm: cannot read the journal: " << FileErrorText(error) << '\n';
    return kFileFailed;
  }
  // Written in pieces of a megabyte: a run of 20,000 bases is 20,000 lines.
  std::string piece;
  for (const journal::ReadEntry& read : history) {
    for (const std::string& line : HistoryLines(read)) {
      piece += line;
      piece += '\n';
    }
    if (piece.size() >= 1024 * 1024) {
      out << piece;
      piece.clear();
    }
  }
  out << piece;
  return AfterReport(out, err, kDone);
}

}  // namespace brix::batch
