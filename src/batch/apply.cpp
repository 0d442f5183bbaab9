#include "batch/apply.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <variant>

#include "batch/apply_write.hpp"
#include "batch/change_lines.hpp"
#include "batch/change_report.hpp"
#include "batch/exit_status.hpp"
#include "batch/group_code.hpp"
#include "batch/list_copy.hpp"
#include "batch/shown_text.hpp"
#include "codepage/escaped_text.hpp"
#include "fileio/attempt.hpp"
#include "fileio/error_code.hpp"
#include "fileio/fixed_text.hpp"
#include "fileio/record_file.hpp"
#include "fileio/termination_hold.hpp"
#include "records/board_directory.hpp"
#include "records/network_list_file.hpp"

namespace brix::batch {

namespace {

std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The whole of `in`, read a block at a time with room left beyond its end for the quick
// reading of the input (kInputPadding). A read that fails (a directory given as the file)
// throws from inside the stream buffer rather than setting a state bit, so both are caught.
std::optional<std::string> ReadAll(std::istream& in, const std::string& what, std::string& why) {
  constexpr std::size_t kBlock = 1 << 20;
  std::string text;
  try {
    errno = 0;
    while (in) {
      const std::size_t had = text.size();
      text.resize(had + kBlock + kInputPadding);
      in.read(text.data() + had, static_cast<std::streamsize>(kBlock));
      text.resize(had + static_cast<std::size_t>(in.gcount()));
    }
  } catch (const std::ios_base::failure&) {
    in.setstate(std::ios::badbit);
  }
  if (in.bad()) {
    why = "cannot read " + codepage::EscapedText(what, codepage::TextOrigin::Host) +
          (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> ReadInput(const std::string& name, std::istream& in, std::string& why) {
  if (name == "-") return ReadAll(in, "standard input", why);
  std::ifstream file(name, std::ios::binary);
  if (!file) {
    why = "cannot read " + codepage::EscapedText(name, codepage::TextOrigin::Host) + ": " +
          std::strerror(errno);
    return std::nullopt;
  }
  return ReadAll(file, name, why);
}

// Opens the list directory once, when it can be reached. When it cannot, no base has a list as
// the window shows them, so none has one to take along.
bool ListsReachable(const BoardFiles& board, std::optional<records::NetworkListDirectory>& lists) {
  if (!lists) (void)fileio::Attempt([&] { lists.emplace(board.paths.NetworkListDir()); });
  return lists.has_value();
}

}  // namespace

std::vector<BaseChange> PlanChanges(const ApplyInput& input, const BoardFiles& board,
                                    std::vector<std::string>& faults) {
  std::vector<BaseChange> changes;
  // The list directory listed once, at the first base that gives a list, not once a base.
  std::optional<records::NetworkListDirectory> lists;
  for (const GivenBase& given : input.bases) {
    const records::MessageBaseRecord& stored = board.bases[std::size_t(given.record - 1)];
    BaseChange change;
    change.record = given.record;
    change.updated = given.updated;
    change.stored = &stored;
    change.changedFields = ChangedFields(stored, change.updated);
    for (records::BaseField id : change.changedFields) {
      change.fieldLines.push_back(
          ChangeLine(given.record, stored, ChangeText(stored, change.updated, id)));
    }
    if (given.networks) {
      // A missing list differs from every text; one that is there but cannot be read stops
      // the apply before anything is written.
      if (!lists) lists.emplace(board.paths.NetworkListDir());
      change.listBefore =
          lists->Read(fileio::Trim(change.updated.Text(records::BaseField::FileName)));
      if (change.listBefore != given.networks) {
        change.listText = given.networks;
        change.listLine = ChangeLine(given.record, stored, kListRewritten);
      }
    } else if (ListFileMoves(stored, change.updated) && ListsReachable(board, lists)) {
      if (std::optional<ListCopy> copy = PlanListCopy(stored, change.updated, board.paths, *lists);
          copy && copy->unnamed) {
        faults.push_back(UnnamedListFault(given.record, stored, change.updated, *copy->unnamed));
      } else if (copy) {
        change.listText = std::move(copy->text);
        change.listBefore = std::move(copy->before);
        change.listCopied = true;
        change.listLine = ChangeLine(given.record, stored, copy->change);
      }
    }
    if (!change.changedFields.empty() || change.listText) changes.push_back(std::move(change));
  }
  std::sort(changes.begin(), changes.end(),
            [](const BaseChange& a, const BaseChange& b) { return a.record < b.record; });
  for (std::string& clash : ListFileClashes(changes, board)) faults.push_back(std::move(clash));
  return changes;
}

std::size_t ListsWritten(const std::vector<BaseChange>& changes) {
  return static_cast<std::size_t>(std::count_if(
      changes.begin(), changes.end(), [](const BaseChange& c) { return c.listText.has_value(); }));
}

std::string ChangeSummary(const std::vector<BaseChange>& changes, bool dryRun) {
  const std::string run = dryRun ? "dry run: " : "";
  if (changes.empty()) return run + "no change";
  const std::size_t lists = ListsWritten(changes);
  if (!dryRun) {
    return Plural(changes.size(), "base changed", "bases changed") + ", " +
           Plural(lists, "network list written", "network lists written");
  }
  return run + Plural(changes.size(), "base would change", "bases would change") + ", " +
         Plural(lists, "network list would be written", "network lists would be written") +
         "; nothing was written";
}

int ApplyToBoard(const std::string& inputName, bool dryRun, std::istream& in, std::ostream& out,
                 std::ostream& err, ReportForm form) {
  // Claimed before anything else, held to the end. A dry run writes nothing and, like the
  // reports, may look at a board an editor has open.
  std::optional<records::ClaimedBoard> claimed;
  std::optional<journal::Journal> journal;
  if (dryRun) {
    if (!HoldsBoardElseSay(err)) return kRefused;
  } else {
    int status = kDone;
    claimed = ClaimBoardElseSay(err, status);
    if (!claimed) return status;
    journal = OpenJournal(claimed->directory, err);
    if (!journal) return kFileFailed;
  }

  std::string why;
  const std::optional<std::string> text = ReadInput(inputName, in, why);
  if (!text) {  // a file that fails, not an input found wrong
    err << "brixdbm: " << why << "; nothing was written\n";
    return kFileFailed;
  }

  BoardFiles board;
  std::vector<BaseChange> changes;
  try {
    board = ReadBoardFiles();
    const ApplyInput input = ReadApplyInput(*text, board);
    if (!input.faults.empty()) {
      for (const std::string& fault : input.faults) err << "brixdbm: " << fault << '\n';
      err << "brixdbm: the input is invalid; nothing was written\n";
      return kInvalidInput;
    }
    std::vector<std::string> faults;
    changes = PlanChanges(input, board, faults);
    if (!faults.empty()) {
      for (const std::string& fault : faults) err << "brixdbm: " << fault << '\n';
      err << "brixdbm: the input is invalid; nothing was written\n";
      return kInvalidInput;
    }
    for (const std::string& line : UnmatchedGroupLines(changes, board)) {
      err << "brixdbm: " << line << '\n';
    }
  } catch (const fileio::FileError& error) {
    err << "brixdbm: cannot read " << FileErrorText(error) << "; nothing was written\n";
    return kFileFailed;
  }

  if (dryRun) {
    PrintChanges(changes, true, form, out);
    return kDone;
  }

  if (changes.empty()) {
    PrintChanges(changes, false, form, out);
    return kDone;
  }
  return WriteChanges(*journal, changes, board.paths, out, err, form);
}

}  // namespace brix::batch
