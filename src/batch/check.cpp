/*
 * Reads the board's files once and reports where they contradict each other. CheckBoard hands them
 * to FindContradictions, which runs the checks one after another; they append to one shared
 * vector, so the order of the calls is the order of the report. The checks for duplicates differ
 * only in the key function they give to Sharing, which does the grouping. A finding carries both a
 * finished sentence for the text form and the separate values the JSON form adds.
 */
#include "batch/check.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "batch/exit_status.hpp"
#include "batch/shown_text.hpp"
#include "fileio/fixed_text.hpp"

namespace brix::batch {

using records::BaseField;

namespace {

using Records = std::vector<std::int32_t>;  // record numbers, ascending

// Record numbers start at 1 and the vector at 0, so record 1 is bases[0]. There is no range check:
// n must lie between 1 and the number of bases.
const records::MessageBaseRecord& Base(const BoardFiles& board, std::int32_t n) {
  return board.bases[static_cast<std::size_t>(n - 1)];
}

// "records 3 (A), 5 (B) and 9 (C)"
std::string RecordsLabel(const BoardFiles& board, const Records& numbers) {
  // The plural is fixed, which suits the groups from Sharing, as they hold at least two records.
  // The 7 cut off below is the length of "record " with its blank.
  std::string text = "records ";
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // With three records, i = 1 puts ", " before the second and i = 2 puts " and " before the
    // third.
    if (i > 0) text += i + 1 == numbers.size() ? " and " : ", ";
    // "record 3 (A)" without its first word.
    text += RecordLabel(numbers[i], Base(board, numbers[i])).substr(7);
  }
  return text;
}

// Groups of records sharing one key, in the order of their first record.
template <typename Key, typename KeyOf>
std::vector<Records> Sharing(const BoardFiles& board, KeyOf keyOf) {
  // The map gathers records by key but would hand the keys back sorted; `order` keeps the sequence
  // in which they were first met. For keys B, A, B the result is one group, records 1 and 3, as A
  // has a single record.
  std::map<Key, Records> byKey;
  std::vector<Key> order;
  for (std::int32_t n = 1; n <= static_cast<std::int32_t>(board.bases.size()); ++n) {
    std::optional<Key> key = keyOf(Base(board, n));
    // A key function returns nothing to keep a base out of the comparison altogether.
    if (!key) continue;
    Records& records = byKey[*key];
    // The list is empty only when the line above has just created it, so a key enters `order`
    // once. This test must come before the push_back.
    if (records.empty()) order.push_back(*key);
    records.push_back(n);
  }
  std::vector<Records> shared;
  for (const Key& key : order) {
    if (byKey[key].size() > 1) shared.push_back(byKey[key]);
  }
  return shared;
}

// The kind of base as the window decides it: from the first group with the base's code.
records::BaseKind KindOf(const BoardFiles& board, const records::MessageBaseRecord& base) {
  for (const records::GroupRecord& group : board.groups) {
    if (group.Code() == base.Number(BaseField::Group)) return group.Kind();
  }
  // A base whose code matches no group has no kind, so the QWK check passes over it; NoGroup
  // reports it instead.
  return records::BaseKind::None;
}

void NoGroup(const BoardFiles& board, std::vector<Finding>& findings) {
  // Collected once up front, so that each base needs one lookup and not a walk through the groups.
  std::set<std::uint8_t> codes;
  for (const records::GroupRecord& group : board.groups) codes.insert(group.Code());
  for (std::int32_t n = 1; n <= static_cast<std::int32_t>(board.bases.size()); ++n) {
    const records::MessageBaseRecord& base = Base(board, n);
    if (codes.count(base.Number(BaseField::Group)) == 0) {
      findings.push_back({"orphan-base",
                          {n},
                          RecordLabel(n, base) + ": group " +
                              GroupCodeText(base.Number(BaseField::Group)) + " matches no group"});
    }
  }
}

void SharedFileNames(const BoardFiles& board, std::vector<Finding>& findings) {
  // Trimmed and folded, so names that differ only in letter case or padding count as one, as they
  // lead to the same list file.
  auto key = [](const records::MessageBaseRecord& base) {
    return std::optional<std::string>(Folded(fileio::Trim(base.Text(BaseField::FileName))));
  };
  for (const Records& shared : Sharing<std::string>(board, key)) {
    findings.push_back(
        {"shared-file-name", shared,
         RecordsLabel(board, shared) + ": one file name " +
             Quoted(ShownText(fileio::Trim(Base(board, shared[0]).Text(BaseField::FileName)))) +
             ", so one network list file " +
             Quoted(ShownText(NetworkListFileName(Base(board, shared[0]))))});
  }
}

void SharedLongNames(const BoardFiles& board, std::vector<Finding>& findings) {
  using Key = std::pair<std::uint8_t, std::string>;
  // The group code is part of the key, so the same long name in two groups is no finding. The name
  // is trimmed but not folded: "Chat" and "CHAT" stay different.
  auto key = [](const records::MessageBaseRecord& base) {
    return std::optional<Key>(
        Key(base.Number(BaseField::Group), fileio::Trim(base.Text(BaseField::LongName))));
  };
  for (const Records& shared : Sharing<Key>(board, key)) {
    findings.push_back({"twin-long-name", shared,
                        RecordsLabel(board, shared) + ": one long name in group " +
                            GroupCodeText(Base(board, shared[0]).Number(BaseField::Group))});
  }
}

void ListFiles(const BoardFiles& board, std::vector<Finding>& findings) {
  const ListDirectory dir = FindListDirectory(board.paths);
  // A name that is empty or holds nothing but NUL bytes means that no directory was set, which
  // gets its own sentence. Any other name with a problem is reported below with its error.
  if (dir.problem && dir.boardName.find_first_not_of('\0') == std::string::npos) {
    findings.push_back(
        {"unreachable-list-directory", {}, "no network list directory is set in syspaths.cfg"});
    return;
  }
  if (dir.problem) {
    findings.push_back({"unreachable-list-directory",
                        {},
                        "network list directory " + Quoted(ShownText(dir.boardName)) +
                            " cannot be reached: " + ErrorText(*dir.problem)});
    // Without the directory there are no files to compare, so the search for stray lists ends
    // here.
    return;
  }
  // Holds folded names, and the files found are folded before the lookup, so a list file is
  // matched whatever letter case the host gives it.
  std::set<std::string> named;
  for (const records::MessageBaseRecord& base : board.bases) {
    named.insert(Folded(NetworkListFileName(base)));
  }
  std::vector<std::string> unnamed;
  for (const std::string& name : dir.opened->RegularFiles().value_or(std::vector<std::string>())) {
    const std::string folded = Folded(name);
    // The length test comes first because size() - 4 is unsigned and would wrap for a shorter
    // name. "CHAT.NET" has 8 characters, so the comparison starts at 4.
    if (folded.size() < 4 || folded.compare(folded.size() - 4, 4, ".NET") != 0) continue;
    if (named.count(folded) == 0) unnamed.push_back(name);
  }
  // Sorted so that the report does not depend on the order in which the directory yields its
  // files.
  std::sort(unnamed.begin(), unnamed.end());
  for (const std::string& name : unnamed) {
    findings.push_back({"stray-list",
                        {},
                        "network list file " + Quoted(name) + " in " +
                            Quoted(ShownText(dir.boardName)) + ": no base names it",
                        name});
  }
}

void SharedQwkNumbers(const BoardFiles& board, std::vector<Finding>& findings) {
  auto key = [&](const records::MessageBaseRecord& base) -> std::optional<std::int16_t> {
    // Number 0 is left out, so any number of Message bases may have it without a finding. KindOf
    // looks through the groups, which is why this key function captures the board.
    if (base.Number(BaseField::QwkNumber) == 0 || KindOf(board, base) != records::BaseKind::Message)
      return {};
    return base.Number(BaseField::QwkNumber);
  };
  for (const Records& shared : Sharing<std::int16_t>(board, key)) {
    findings.push_back({"shared-qwk-number", shared,
                        RecordsLabel(board, shared) + ": Message bases with one QWK number " +
                            std::to_string(Base(board, shared[0]).Number(BaseField::QwkNumber)) +
                            " (QWK readers number conferences by it)"});
  }
}

// {"kind": "orphan-base", "records": [9], "names": ["Retired Files"], "message": "..."}, and
// "file" for a stray list.
LineJson FindingJson(const BoardFiles& board, const Finding& finding) {
  // Built in step with `records`: the name at a position belongs to the record number at the same
  // position.
  LineJson names = LineJson::array();
  for (std::int32_t n : finding.records) names.push_back(BaseName(Base(board, n)));
  LineJson object = {{"kind", finding.kind},
                     {"records", finding.records},
                     {"names", std::move(names)},
                     {"message", finding.message}};
  if (!finding.file.empty()) object["file"] = finding.file;
  return object;
}

}  // namespace

std::vector<Finding> FindContradictions(const BoardFiles& board) {
  std::vector<Finding> findings;
  NoGroup(board, findings);
  SharedFileNames(board, findings);
  SharedLongNames(board, findings);
  ListFiles(board, findings);
  SharedQwkNumbers(board, findings);
  return findings;
}

// Both the reading and the checks stand inside the try, since looking through the list directory
// goes to the disk as well. Printing starts only after it, so a FileError leaves `out` without
// half a report. The exit status depends on the findings alone, not on the form.
int CheckBoard(std::ostream& out, std::ostream& err, ReportForm form) {
  if (!HoldsBoardElseSay(err)) return kRefused;
  std::vector<Finding> findings;
  BoardFiles board;
  try {
    board = ReadBoardFiles();
    findings = FindContradictions(board);
  } catch (const fileio::FileError& error) {
    err << "brixdbm: cannot read " << FileErrorText(error) << '\n';
    return kFileFailed;
  }
  const std::string count =
      std::to_string(findings.size()) + (findings.size() == 1 ? " finding" : " findings");
  if (form == ReportForm::Text) {
    for (const Finding& finding : findings) out << finding.message << '\n';
    out << count << '\n';
  } else {
    for (const Finding& finding : findings) out << JsonLine(FindingJson(board, finding));
    out << JsonLine({{"summary", count}, {"findings", findings.size()}});
  }
  return findings.empty() ? kDone : kFindings;
}

}  // namespace brix::batch
