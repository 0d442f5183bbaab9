#pragma once
// What an apply prints for its changes, the same for a dry run and the real one: lines of text
// ("record 3 (General Chat): readSL 10 -> 20") or JSON lines, the summary last.

#include <ostream>
#include <vector>

#include "batch/apply.hpp"
#include "batch/json_lines.hpp"

namespace brix::batch {

// Each base's list first (as it is written first), then its fields, then the summary: as text,
// ChangeSummary's line; as JSON, {"summary": that line, "bases": 2, "lists": 1, "dryRun":
// false}. A list taken along to a new file name says "copiedFrom": "GENERAL.NET". The JSON
// form needs each change's stored record.
void PrintChanges(const std::vector<BaseChange>& changes, bool dryRun, ReportForm form,
                  std::ostream& out);

}  // namespace brix::batch
