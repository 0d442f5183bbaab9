#pragma once
// What every fuzz target shares: a copy of the demo board in a scratch directory, which each
// input runs in (every mode of the program works in the board's own directory), and the split
// of one input into the files it stands for.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal.hpp"
#include "records/group_record.hpp"

namespace brix::fuzz {

class ScratchBoard {
 public:
  // The copy of the demo board, made on the first call. It is removed when the process exits.
  static ScratchBoard& Demo();

  const std::filesystem::path& Path() const { return dir_; }
  // Writes `bytes` as the board's file `name` (a path inside the board).
  void Write(const std::string& name, std::string_view bytes) const;
  void Remove(const std::string& name) const;
  // The bytes of the board's file `name` now, and as the copy was made.
  std::string Read(const std::string& name) const;
  const std::string& Original(const std::string& name) const { return files_.at(name); }
  bool HasOriginal(const std::string& name) const { return files_.contains(name); }
  // Every file as the copy was made, nothing else: undoes what a run wrote.
  void Restore() const;

 private:
  ScratchBoard();

  std::filesystem::path dir_;
  std::map<std::string, std::string> files_;  // path inside the board -> bytes
};

// The demo board is the current directory while one lives. libFuzzer's own paths, given on
// its command line, stay relative to where it started.
class InBoard {
 public:
  InBoard();
  ~InBoard();
  InBoard(const InBoard&) = delete;
  InBoard& operator=(const InBoard&) = delete;

 private:
  int before_;
};

// The demo board's journal, opened once as the program opens it with the lock: every save of
// the window goes through it.
journal::Journal& BoardJournal();

// The group records of the board in the current directory, as the window reads them.
std::vector<records::GroupRecord> BoardGroups();

// The parts of `data` between occurrences of `separator`, at most `most` (the last takes the
// rest, separators included).
std::vector<std::string_view> SplitParts(std::string_view data, std::string_view separator,
                                         std::size_t most);

// Ends the run as a finding: a sanitizer-like report on stderr, then abort, which libFuzzer
// records as a crash with its input.
[[noreturn]] void Fail(std::string_view what);

}  // namespace brix::fuzz
