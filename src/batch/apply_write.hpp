#pragma once
// The writing half of --apply: the journal's recovery at its start, and the one journaled write
// of every change.

#include <optional>
#include <ostream>
#include <vector>

#include "batch/apply.hpp"
#include "fileio/own_directory.hpp"
#include "journal/journal.hpp"
#include "records/system_paths.hpp"

namespace brix::batch {

// Opens the board's journal and undoes an entry an interrupted run left, saying on `err` what it
// did. Nothing when the journal cannot be used, which `err` says too: the apply then stops with
// nothing written.
std::optional<journal::Journal> OpenJournal(const fileio::OwnDirectory& directory,
                                            std::ostream& err);

// Writes `changes` as one journal entry and lists each on `out` with the summary once written.
// Returns the exit status; `err` says what failed and what that left.
int WriteChanges(journal::Journal& journal, const std::vector<BaseChange>& changes,
                 const records::SystemPaths& paths, std::ostream& out, std::ostream& err);

}  // namespace brix::batch
