#pragma once
// --history: what the board's journal says was written, one line per base an entry wrote,
// oldest first. It only reads: no lock is taken or asked about, nothing is created.

#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "batch/json_lines.hpp"
#include "journal/journal.hpp"

namespace brix::batch {

// "17 2026-12-24T09:14:03Z sysop@node2 apply record 1 (General Chat): readSL 10 -> 20", with
// "[rolled back]" or "[never done]" after the mode when the entry is one.
std::vector<std::string> HistoryLines(const journal::ReadEntry& read);

// The same as JSON lines: for each base an entry wrote, one object for each change (the list,
// then each field; one with "field": null for a base written unchanged), each a change of
// --apply --json with the entry's "seq", "time", "user", "host", "mode" and "state" ("done",
// "not confirmed", "rolled back", "never done") before it, and "sudo" for a run through sudo.
std::vector<LineJson> HistoryJson(const journal::ReadEntry& read);

// "sysop@node2", or "root@node2 (sudo alice)" for a run through sudo.
std::string EntryWho(const journal::JournalEntry& entry);

// Prints the journal on `out`: nothing for a board that has none; as JSON lines, a summary
// object last ({"summary": "2 journal entries", "entries": 2}). Returns kDone, kRefused for
// a directory that holds no board, kFileFailed when the journal cannot be read; `err` says
// why.
int PrintHistory(std::ostream& out, std::ostream& err = std::cerr,
                 ReportForm form = ReportForm::Text);

}  // namespace brix::batch
