/*
 * Turns journal entries into text lines or JSON objects and prints them. PrintHistory reads the
 * whole history before it writes anything, then passes each entry to HistoryLines or HistoryJson.
 * Both find the changes by comparing the images of a base before and after the write, but the text
 * form joins a base's changes into one line while the JSON form gives each its own object.
 */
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

// An entry that is done but not confirmed gets no mark in the text form; only StateName, for JSON,
// tells it apart. The marks bring their own leading blank, so an entry without one leaves no gap.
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
  // An entry can hold a list image whose text stayed the same; that is not counted as a change.
  if (base.list && base.list->before != base.list->after) add(kListRewritten);
  for (records::BaseField id : ChangedFields(base.before, base.after, true)) {
    add(ChangeText(base.before, base.after, id));
  }
  return changes.empty() ? "no change" : changes;
}

const char* StateName(journal::EntryState state) {
  switch (state) {
    case journal::EntryState::Open:
      return "never done";
    case journal::EntryState::RolledBack:
      return "rolled back";
    case journal::EntryState::DoneNotConfirmed:
      return "not confirmed";
    default:
      return "done";
  }
}

// A list image's bytes as the text written: the one line break a write puts after the text
// taken off.
std::optional<std::string> ListTextOf(const std::optional<std::string>& bytes) {
  if (!bytes || !bytes->ends_with("\r\n")) return bytes;
  // Takes off one break only: "A\r\nB\r\n" becomes "A\r\nB", and a lone "\r\n" becomes an empty
  // text. A list that was not there passes through above as nothing, so the two stay distinct.
  return bytes->substr(0, bytes->size() - 2);
}

}  // namespace

std::vector<LineJson> HistoryJson(const journal::ReadEntry& read) {
  const journal::JournalEntry& entry = read.entry;
  // Copied into every object of the entry, so that each line can be read without the ones before
  // it.
  LineJson head = {{"seq", entry.sequence}, {"time", entry.time}, {"user", entry.user},
                   {"host", entry.host},    {"mode", entry.mode}, {"state", StateName(read.state)}};
  if (!entry.sudoUser.empty()) head["sudo"] = entry.sudoUser;
  std::vector<LineJson> objects;
  const auto add = [&](const LineJson& change) {
    LineJson object = head;
    // Added key by key to a copy of the head: the members keep their order of insertion, so the
    // entry's own come first. A change member with the same key as one in the head would replace
    // its value.
    for (const auto& [key, value] : change.items()) object[key] = value;
    objects.push_back(std::move(object));
  };
  for (const journal::BaseImage& base : entry.bases) {
    // Compared with the size after both kinds of change, this shows whether the base added any
    // object.
    const std::size_t had = objects.size();
    if (base.list && base.list->before != base.list->after) {
      add(ListChangeJson(base.record, base.before, ListTextOf(base.list->before),
                         ListTextOf(base.list->after)));
    }
    for (records::BaseField id : ChangedFields(base.before, base.after, true)) {
      add(FieldChangeJson(base.record, base.before, base.after, id));
    }
    if (objects.size() == had) {
      // Keeps a base that was written unchanged in the report, with the same members as a change
      // so that a script needs no special case.
      add({{"record", base.record},
           {"name", BaseName(base.before)},
           {"field", nullptr},
           {"before", nullptr},
           {"after", nullptr}});
    }
  }
  return objects;
}

std::string EntryWho(const journal::JournalEntry& entry) {
  std::string who = Outside(entry.user) + "@" + Outside(entry.host);
  if (!entry.sudoUser.empty()) who += " (sudo " + Outside(entry.sudoUser) + ")";
  return who;
}

std::vector<std::string> HistoryLines(const journal::ReadEntry& read) {
  const journal::JournalEntry& entry = read.entry;
  // The texts taken from the entry are escaped one by one; the number and the state mark are made
  // here and need no escaping.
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

int PrintHistory(std::ostream& out, std::ostream& err, ReportForm form) {
  if (!HoldsBoardElseSay(err)) return kRefused;
  std::vector<journal::ReadEntry> history;
  try {
    // A board without the directory leaves `history` empty and is no failure: the text form then
    // prints nothing, the JSON form a summary with 0 entries.
    if (const auto directory = fileio::OwnDirectory::OpenExisting()) {
      history = journal::ReadHistory(*directory);
    }
  } catch (const fileio::FileError& error) {
    // Nothing has gone to `out` at this point, so a journal that fails to read gives no partial
    // history.
    err << "brixdbm: cannot read the journal: " << FileErrorText(error) << '\n';
    return kFileFailed;
  }
  // Written in pieces of a megabyte: a run of 20,000 bases is 20,000 lines.
  std::string piece;
  for (const journal::ReadEntry& read : history) {
    if (form == ReportForm::Text) {
      for (const std::string& line : HistoryLines(read)) {
        piece += line;
        piece += '\n';
      }
    } else {
      for (const LineJson& object : HistoryJson(read)) piece += JsonLine(object);
    }
    // Tested after a whole entry, so a piece exceeds the limit by less than one entry's lines.
    if (piece.size() >= 1024 * 1024) {
      out << piece;
      piece.clear();
    }
  }
  if (form == ReportForm::JsonLines) {
    piece +=
        JsonLine({{"summary", std::to_string(history.size()) +
                                  (history.size() == 1 ? " journal entry" : " journal entries")},
                  {"entries", history.size()}});
  }
  out << piece;
  return kDone;
}

}  // namespace brix::batch
