#pragma once
// The writing half of --apply: the journal's recovery at its start, and the one journaled write
// of every change.

#include <functional>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "batch/apply.hpp"
#include "fileio/own_directory.hpp"
#include "journal/base_write.hpp"
#include "journal/journal.hpp"
#include "records/system_paths.hpp"

namespace brix::batch {

// Opens the board's journal and undoes an entry an interrupted run left, saying on `err` what it
// did. Nothing when the journal cannot be used, which `err` says too: the apply then stops with
// nothing written.
std::optional<journal::Journal> OpenJournal(const fileio::OwnDirectory& directory,
                                            std::ostream& err);

// Writes `changes` as one journal entry and lists each on `out` in `form` (change_report.hpp),
// with the summary, once written. Returns the exit status; `err` says what failed and what that
// left.
int WriteChanges(journal::Journal& journal, const std::vector<BaseChange>& changes,
                 const records::SystemPaths& paths, std::ostream& out, std::ostream& err,
                 ReportForm form = ReportForm::Text);

// What WriteChanges does, for a journal entry of `mode`: `addList` names the list of each
// change that writes one, and its text or bytes.
using ListOfChange = std::function<void(const BaseChange& change, journal::BaseWrite& write)>;
int WriteJournaled(journal::Journal& journal, std::string_view mode,
                   const std::vector<BaseChange>& changes, const ListOfChange& addList,
                   std::ostream& out, std::ostream& err, ReportForm form = ReportForm::Text);

}  // namespace brix::batch
