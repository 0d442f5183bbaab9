#pragma once
// What the fault tables share: the binary proved, the faults of each call kind, the board's
// files read as records and lists, the journal read back, and the loop over every row.
//
// BRIX_FAULT_TABLE_BINARY names the binary to prove (CI gives the Release build); without it
// the test build's own binary is proved on fewer rows (each table says which).
// BRIX_FAULT_TABLE_ROW=pwrite:2:short=1/kill runs that row alone.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_support.hpp"
#include "journal/journal.hpp"
#include "test_support/temp_board.hpp"

namespace brix::faults {

inline const char* const kKinds[] = {"open",   "write",     "pwrite",    "fsync", "fdatasync",
                                     "rename", "ftruncate", "fallocate", "close"};

inline std::string Binary() {
  const char* given = std::getenv("BRIX_FAULT_TABLE_BINARY");
  return given != nullptr && *given != '\0' ? given : BRIX_BINARY;
}
inline bool Full() { return std::getenv("BRIX_FAULT_TABLE_BINARY") != nullptr; }

// Where the inputs, the counts and the arming byte lie, outside the board.
inline const test::TempDir& Outside() {
  static const test::TempDir dir;
  return dir;
}

inline std::string Path(const testing::TempBoard& board) {
  return std::filesystem::canonical(board.Dir()).string();
}

// The environment that preloads the fault library on the board's files with `rules`.
inline std::vector<std::string> FaultEnvironment(const testing::TempBoard& board,
                                                 const std::string& rules) {
  return {"ASAN_OPTIONS=verify_asan_link_order=0", std::string("LD_PRELOAD=") + BRIX_FAULT_LIBRARY,
          "FAULT_PATH=" + Path(board), "FAULT_RULES=" + rules};
}

// The counts the library wrote to `file` as the program exited, a kind a line.
inline std::map<std::string, long> ReadCounts(const std::filesystem::path& file) {
  std::map<std::string, long> counts;
  std::istringstream in(testing::Slurp(file));
  std::string kind;
  long n = 0;
  while (in >> kind >> n) counts[kind] = n;
  return counts;
}

// The faults of one call: errors for every kind; for the writes a short write and a kill once
// one byte is written; for the others a kill as the call begins.
inline std::vector<std::string> FaultsOf(const std::string& kind) {
  if (kind == "write" || kind == "pwrite") return {"EIO", "ENOSPC", "short=1", "short=1/kill"};
  return {"EIO", "ENOSPC", "kill"};
}

// What a scenario leaves: the records of database.cfg and the lists it writes.
struct Files {
  std::string bases;
  std::map<std::string, std::string> lists;
  bool operator==(const Files&) const = default;
};

inline Files Read(const testing::TempBoard& board, const std::vector<std::string>& lists) {
  Files files;
  files.bases = board.Read("database.cfg");
  for (const std::string& list : lists) files.lists[list] = board.Read(list);
  return files;
}

inline constexpr std::size_t kRecordSize = 131;

// Whether each record and list is its before or its after bytes whole.
inline bool Whole(const Files& now, const Files& before, const Files& after) {
  if (now.bases.size() != before.bases.size()) return false;
  for (std::size_t at = 0; at < now.bases.size(); at += kRecordSize) {
    const std::string record = now.bases.substr(at, kRecordSize);
    if (record != before.bases.substr(at, kRecordSize) &&
        record != after.bases.substr(at, kRecordSize)) {
      return false;
    }
  }
  for (const auto& [name, bytes] : now.lists) {
    if (bytes != before.lists.at(name) && bytes != after.lists.at(name)) return false;
  }
  return true;
}

// The records and lists of `now` that are not `wanted`'s.
inline std::string Differing(const Files& now, const Files& wanted) {
  std::string names;
  for (std::size_t at = 0; at < wanted.bases.size(); at += kRecordSize) {
    if (now.bases.substr(at, kRecordSize) != wanted.bases.substr(at, kRecordSize)) {
      names += "record " + std::to_string(at / kRecordSize + 1) + " ";
    }
  }
  for (const auto& [name, bytes] : now.lists) {
    if (bytes != wanted.lists.at(name)) names += name + " ";
  }
  return names;
}

// The journal's entries; throws when it does not read back.
inline std::vector<journal::ReadEntry> Entries(const testing::TempBoard& board) {
  if (!std::filesystem::exists(board.Dir() / ".brixdbm/journal")) return {};
  return journal::ReadEntries(board.Read(".brixdbm/journal"));
}

inline bool Done(journal::EntryState state) {
  return state == journal::EntryState::Done || state == journal::EntryState::DoneNotConfirmed;
}

// The temporary files of a replacement left anywhere on the board.
inline std::vector<std::string> Temporaries(const testing::TempBoard& board) {
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(board.Dir())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".brix-new-", 0) == 0) left.push_back(entry.path().string());
  }
  return left;
}

// Runs `row` on every rule of the table whose N `taken` takes (of that kind's `count`),
// expecting each to return "" (else what broke), and prints the count of runs.
inline void RunTable(const std::string& name, const std::map<std::string, long>& counts,
                     const std::function<bool(const std::string& kind, long n, long count)>& taken,
                     const std::function<std::string(const std::string& rules)>& row) {
  const auto start = std::chrono::steady_clock::now();
  long runs = 0;
  std::string sizes;
  for (const std::string kind : kKinds) {
    const long count = counts.contains(kind) ? counts.at(kind) : 0;
    sizes += " " + kind + " " + std::to_string(count);
    for (long n = 1; n <= count; ++n) {
      if (!taken(kind, n, count)) continue;
      for (const std::string& fault : FaultsOf(kind)) {
        const std::string rules = kind + ":" + std::to_string(n) + ":" + fault;
        if (const char* only = std::getenv("BRIX_FAULT_TABLE_ROW"); only && rules != only) continue;
        EXPECT_EQ(row(rules), "") << name << " " << rules;
        ++runs;
      }
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s: %ld runs (calls:%s) in %.1f s\n", name.c_str(), runs, sizes.c_str(), seconds);
}

}  // namespace brix::faults
