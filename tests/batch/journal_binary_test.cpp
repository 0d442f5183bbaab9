// Every write of --apply all or nothing and told truthfully, through the real binary with system
// calls failed by the fault library: a run killed inside its record write is undone at the next
// start, a cut-short write is finished or put back, a failing flush is said as what it is, the
// in-place list path puts the old list back, and every byte of every board file is checked.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "batch/batch_support.hpp"
#include "journal/journal.hpp"
#include "test_support/board_records.hpp"
#include "test_support/fixture_board.hpp"
#include "test_support/temp_board.hpp"

namespace brix::batch {
namespace {

namespace fixture = testing::fixture;
using testing::TempBoard;

// Raising Read SL of General Chat and rewriting its list: one list, then one record.
constexpr const char* kChange =
    R"({"bases": [{"record": 1, "readSL": 11, "networks": "NEW 1:2/3"}]})";
constexpr const char* kNoChange = R"({"bases": []})";

// Where the input lies, outside the board.
const test::TempDir& Input() {
  static const test::TempDir dir;
  return dir;
}

// Every entry under the board with the bytes of each file, the program's own directory left out:
// a file put back has its old bytes, though not its old time.
std::map<std::string, std::string> Contents(const TempBoard& board) {
  std::map<std::string, std::string> files;
  for (auto it = std::filesystem::recursive_directory_iterator(board.Dir());
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().lexically_relative(board.Dir()).string();
    if (name == ".brixdbm") {
      it.disable_recursion_pending();
      continue;
    }
    files[name] = it->is_regular_file() ? board.Read(name) : "(directory)";
  }
  return files;
}

std::string Canonical(const TempBoard& board, const std::string& file) {
  return (std::filesystem::canonical(board.Dir()) / file).string();
}

// The binary with `faults` (the fault library's rules) on the files under `path`.
testing::Run ApplyWithFaults(const TempBoard& board, const std::string& path,
                             const std::string& faults, const char* input = kChange) {
  Input().Write("changes.json", input);
  return testing::RunShell(board.Dir(), "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD='" +
                                            std::string(BRIX_FAULT_LIBRARY) + "' FAULT_PATH='" +
                                            path + "' FAULT_RULES='" + faults + "' BRIX --apply " +
                                            Input() / "changes.json");
}

testing::Run Apply(const TempBoard& board, const char* input) {
  Input().Write("changes.json", input);
  return testing::RunShell(board.Dir(), "BRIX --apply " + Input() / "changes.json");
}

std::string RecordOf(const std::string& file, int n) {
  return file.substr(static_cast<std::size_t>(n - 1) * 131, 131);
}

journal::EntryState LastState(const TempBoard& board) {
  const auto entries = journal::ReadEntries(board.Read(".brixdbm/journal"));
  return entries.empty() ? journal::EntryState::Open : entries.back().state;
}

// What the next run says of an interrupted apply, before its own lines.
std::string UndoneLine() {
  return "brixdbm: An interrupted apply of General Chat (record 1) from ";
}

TEST(JournalBinaryTest, AnApplyKilledInsideItsRecordWriteIsUndoneAtTheNextStart) {
  TempBoard board;
  fixture::Write(board);
  const std::map<std::string, std::string> before = Contents(board);
  const std::string bases = board.Read("database.cfg");
  // 100 of the record's 131 bytes (Read SL among them) reach the file, then the process dies
  // inside the call.
  const testing::Run killed =
      ApplyWithFaults(board, Canonical(board, "database.cfg"), "pwrite:1:short=100/kill");
  EXPECT_EQ(killed.status, 128 + SIGKILL);
  const std::string torn = board.Read("database.cfg");
  EXPECT_NE(RecordOf(torn, 1), RecordOf(bases, 1));
  EXPECT_EQ(RecordOf(torn, 1).substr(100), RecordOf(bases, 1).substr(100));
  EXPECT_EQ(board.Read("NETS/GENERAL.NET"), "NEW 1:2/3\r\n");
  EXPECT_EQ(LastState(board), journal::EntryState::Open);

  const testing::Run next = Apply(board, kNoChange);
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(next.err.rfind(UndoneLine(), 0), 0u) << next.err;
  EXPECT_EQ(next.err.substr(next.err.size() - 12), " was undone\n") << next.err;
  EXPECT_EQ(next.out, "no change\n");
  EXPECT_EQ(Contents(board), before);
  EXPECT_EQ(LastState(board), journal::EntryState::RolledBack);
  // Undone once: the run after says nothing of it.
  EXPECT_EQ(Apply(board, kNoChange).err, "");
}

// An apply of a thousand bases, each record written but flushed only once at the end, killed
// part way through its writes: the next start puts back every base the run had written, lists
// and records alike, and the board is as it was before the run.
TEST(JournalBinaryTest, AnApplyOfAThousandBasesKilledPartWayIsUndoneWholeAtTheNextStart) {
  TempBoard board;
  fixture::Write(board);
  std::vector<records::MessageBaseRecord> bases;
  std::string input = R"({"bases": [)";
  for (int n = 1; n <= 1000; ++n) {
    const std::string name = "B" + std::to_string(n);
    bases.push_back(testing::FullBase(
        {{records::BaseField::FileName, name}, {records::BaseField::LongName, "Base " + name}}));
    if (n % 100 == 1) board.Write("NETS/" + name + ".NET", "OLD " + name + "\r\n");
    input += (n > 1 ? ", " : "") + std::string(R"({"record": )") + std::to_string(n) +
             R"(, "readSL": 11)" + (n % 50 == 0 ? R"(, "networks": "NEW")" : "") + "}";
  }
  input += "]}";
  board.Write("database.cfg", testing::RecordBytes(bases));
  const std::map<std::string, std::string> before = Contents(board);

  // Killed before its 600th record write: 599 records and a dozen lists are written.
  const testing::Run killed =
      ApplyWithFaults(board, Canonical(board, "database.cfg"), "pwrite:600:kill", input.c_str());
  EXPECT_EQ(killed.status, 128 + SIGKILL) << killed.err;
  const std::string torn = board.Read("database.cfg");
  EXPECT_NE(RecordOf(torn, 599), RecordOf(before.at("database.cfg"), 599));
  EXPECT_EQ(RecordOf(torn, 600), RecordOf(before.at("database.cfg"), 600));
  EXPECT_EQ(board.Read("NETS/B550.NET"), "NEW\r\n");
  EXPECT_EQ(LastState(board), journal::EntryState::Open);

  const testing::Run next = Apply(board, kNoChange);
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_NE(next.err.find(" was undone\n"), std::string::npos) << next.err;
  EXPECT_EQ(next.out, "no change\n");
  std::map<std::string, std::string> after = Contents(board);
  // A list the run made where there was none has no old bytes to go back to: it stays.
  for (int n = 50; n <= 1000; n += 50) {
    const std::string made = "NETS/B" + std::to_string(n) + ".NET";
    if (before.count(made) == 0 && after.count(made) == 1) after.erase(made);
  }
  std::string differing;  // the names alone: the files are large
  for (const auto& [name, bytes] : after) {
    if (before.count(name) == 0 || before.at(name) != bytes) differing += name + " ";
  }
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(differing, "");
  EXPECT_EQ(LastState(board), journal::EntryState::RolledBack);
}

// However many records a run writes, database.cfg is flushed once: a second flush, were there
// one, would fail here.
TEST(JournalBinaryTest, ARunFlushesTheBaseFileOnceForAllItsRecords) {
  TempBoard board;
  fixture::Write(board);
  const testing::Run run =
      ApplyWithFaults(board, Canonical(board, "database.cfg"), "fdatasync:2+:EIO",
                      R"({"bases": [{"record": 1, "readSL": 11}, {"record": 2, "readSL": 12},
                                    {"record": 3, "readSL": 13}]})");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(run.out.ends_with("\n3 bases changed, 0 network lists written\n")) << run.out;
  EXPECT_EQ(LastState(board), journal::EntryState::Done);
}

// Another program wrote the record after the interrupted run: its bytes stay, and the record
// is named; the list, still the interrupted run's, gets its old bytes back.
TEST(JournalBinaryTest, ARecordChangedSinceAnUnfinishedEntryIsLeftAloneAndNamed) {
  TempBoard board;
  fixture::Write(board);
  EXPECT_EQ(ApplyWithFaults(board, Canonical(board, "database.cfg"), "pwrite:1:kill").status,
            128 + SIGKILL);
  std::string bases = board.Read("database.cfg");
  bases[100] = 'Z';  // the board software's write, in the reserved bytes
  board.Write("database.cfg", bases);

  const testing::Run next = Apply(board, kNoChange);
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_NE(next.err.find(" was undone\nbrixdbm: Record 1 (General Chat) was changed by another "
                          "program since; it was left as it is\n"),
            std::string::npos)
      << next.err;
  EXPECT_EQ(board.Read("database.cfg"), bases);
  EXPECT_EQ(board.Read("NETS/GENERAL.NET"), fixture::kGeneralList);
}

// A write cut short is finished when the rest fits; when the disk is then full the old bytes go
// back at once; when even that fails the next start restores them from the journal.
TEST(JournalBinaryTest, ACutShortRecordWriteIsFinishedOrPutBackAndToldTruly) {
  struct Case {
    const char* what;
    const char* faults;
    int status;
    const char* err;  // after "brixdbm: cannot write database.cfg: disk full (error 61)"
  };
  const Case cases[] = {
      {"the rest fits", "pwrite:1:short=40", 0, nullptr},
      {"the disk then full", "pwrite:1:short=40,pwrite:2:ENOSPC", 1, "; nothing was written\n"},
      {"the old bytes do not fit either", "pwrite:1:short=40,pwrite:2+:ENOSPC", 1,
       "; record 1 may be torn; the next start restores its old bytes from the journal\n"},
  };
  for (const Case& c : cases) {
    TempBoard board;
    fixture::Write(board);
    const std::map<std::string, std::string> before = Contents(board);
    const std::string bases = board.Read("database.cfg");
    const testing::Run run = ApplyWithFaults(board, Canonical(board, "database.cfg"), c.faults);
    EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
    if (c.err == nullptr) {
      EXPECT_EQ(run.err, "") << c.what;
      EXPECT_EQ(board.Read("database.cfg")[77], 11) << c.what;  // Read SL's low byte
      EXPECT_EQ(board.Read("database.cfg").substr(131), bases.substr(131)) << c.what;
      EXPECT_EQ(LastState(board), journal::EntryState::Done) << c.what;
      continue;
    }
    EXPECT_EQ(run.err,
              std::string("brixdbm: cannot write database.cfg: disk full (error 61)") + c.err)
        << c.what;
    EXPECT_EQ(run.out, "") << c.what;
    if (c.status == 1 && std::string(c.err).find("torn") == std::string::npos) {
      EXPECT_EQ(Contents(board), before) << c.what;  // the list put back too
      EXPECT_EQ(LastState(board), journal::EntryState::RolledBack) << c.what;
      continue;
    }
    EXPECT_EQ(LastState(board), journal::EntryState::Open) << c.what;
    const testing::Run next = Apply(board, kNoChange);
    EXPECT_EQ(next.err.rfind(UndoneLine(), 0), 0u) << c.what << ": " << next.err;
    EXPECT_EQ(Contents(board), before) << c.what;
  }
}

// The bytes are in the file but the flush after them failed: said so, the change lines listed
// as written, status 1; the entry is done, so the next start leaves those bytes alone.
TEST(JournalBinaryTest, AFailingFlushAfterTheWriteIsWrittenButNotConfirmed) {
  struct Case {
    const char* what;
    std::string file;
    const char* faults;
    const char* line;
  };
  const Case cases[] = {
      {"the record's fdatasync", "database.cfg", "fdatasync:1:EIO",
       "brixdbm: written, but not confirmed on disk: database.cfg: Input/output error\n"},
      {"the list directory's fsync", "NETS", "fsync:1:EIO",
       "brixdbm: written, but not confirmed on disk: NETS\\GENERAL.NET: Input/output error\n"},
  };
  for (const Case& c : cases) {
    TempBoard board;
    fixture::Write(board);
    const testing::Run run = ApplyWithFaults(board, Canonical(board, c.file), c.faults);
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.out,
              "record 1 (General Chat): networks rewritten\n"
              "record 1 (General Chat): readSL 10 -> 11\n"
              "1 base changed, 1 network list written\n")
        << c.what;
    EXPECT_EQ(run.err, c.line) << c.what;
    const std::string written = board.Read("database.cfg");
    EXPECT_EQ(written[77], 11) << c.what;
    EXPECT_EQ(board.Read("NETS/GENERAL.NET"), "NEW 1:2/3\r\n") << c.what;
    EXPECT_EQ(LastState(board), journal::EntryState::DoneNotConfirmed) << c.what;
    EXPECT_EQ(Apply(board, kNoChange).err, "") << c.what;
    EXPECT_EQ(board.Read("database.cfg"), written) << c.what;
  }
}

// A list with a second hard link is rewritten in place; failing part way (or killed), its old
// bytes go back whole, under both names.
TEST(JournalBinaryTest, TheInPlaceListPathFailingPartWayLeavesTheOldListWhole) {
  struct Case {
    const char* what;
    const char* faults;
    bool killed;
  };
  const Case cases[] = {
      {"the disk full after five bytes", "pwrite:1:short=5,pwrite:2:ENOSPC", false},
      {"the cut to the new length failing", "ftruncate:1:EIO", false},
      {"killed after five bytes", "pwrite:1:short=5/kill", true},
  };
  for (const Case& c : cases) {
    TempBoard board;
    fixture::Write(board);
    std::filesystem::create_hard_link(board.Dir() / "NETS/GENERAL.NET", board.Dir() / "OTHER");
    const std::map<std::string, std::string> before = Contents(board);
    const testing::Run run = ApplyWithFaults(board, Canonical(board, "NETS/GENERAL.NET"), c.faults);
    if (c.killed) {
      EXPECT_EQ(run.status, 128 + SIGKILL) << c.what;
      EXPECT_EQ(board.Read("NETS/GENERAL.NET").substr(0, 5), "NEW 1") << c.what;
      const testing::Run next = Apply(board, kNoChange);
      EXPECT_EQ(next.err.rfind(UndoneLine(), 0), 0u) << c.what << ": " << next.err;
    } else {
      EXPECT_EQ(run.status, 1) << c.what;
      EXPECT_NE(run.err.find("; nothing was written\n"), std::string::npos) << run.err;
      EXPECT_EQ(run.out, "") << c.what;
    }
    EXPECT_EQ(board.Read("NETS/GENERAL.NET"), fixture::kGeneralList) << c.what;
    EXPECT_EQ(Contents(board), before) << c.what;
  }
}

// A journal that cannot be written stops the apply before a byte of the board is written.
TEST(JournalBinaryTest, AJournalThatCannotBeWrittenStopsTheApplyWithNothingWritten) {
  TempBoard board;
  fixture::Write(board);
  ASSERT_EQ(Apply(board, kNoChange).status, 0);  // makes .brixdbm
  const std::map<std::string, std::string> before = Contents(board);
  const testing::Run run =
      ApplyWithFaults(board, Canonical(board, ".brixdbm/journal"), "write:1:ENOSPC");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "brixdbm: cannot write .brixdbm/journal: disk full (error 61); nothing was written\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Contents(board), before);
}

// An account that may enter and read the board directory but not write it gets no lock, so no
// write: refused with the reason, status 1, nothing made.
TEST(JournalBinaryTest, ABoardDirectoryWithoutWritePermissionIsRefusedWithTheReason) {
  TempBoard board;
  fixture::Write(board);
  ASSERT_EQ(::chmod(board.Dir().c_str(), 0555), 0);
  const std::map<std::string, std::string> before = Contents(board);
  Input().Write("changes.json", kChange);
  const std::string command = "BRIX --apply " + Input() / "changes.json";
  const testing::Run run = testing::RunShell(
      board.Dir(),
      ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " + command : command);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "brixdbm: cannot make " + std::filesystem::canonical(board.Dir()).string() +
                         "/.brixdbm for the board lock and the journal: Permission denied; "
                         "nothing was written\n");
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(board.Exists(".brixdbm"));
  EXPECT_EQ(Contents(board), before);
}

// A root run makes the program's own directory for the board's account: its owner, its group and
// its permission bits (the files without the execute bits), whatever root's umask.
TEST(JournalBinaryTest, ARootRunMakesItsDirectoryWithTheBoardDirectorysOwnerAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make files for another account";
  TempBoard board;
  fixture::Write(board);
  ASSERT_EQ(::chown(board.Dir().c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(board.Dir().c_str(), 02770), 0);
  Input().Write("changes.json", kChange);
  const testing::Run run =
      testing::RunShell(board.Dir(), "umask 077 && BRIX --apply " + Input() / "changes.json");
  ASSERT_EQ(run.status, 0) << run.err;
  struct Case {
    const char* name;
    mode_t mode;
  };
  for (const Case& c :
       {Case{".brixdbm", 0770}, Case{".brixdbm/lock", 0660}, Case{".brixdbm/journal", 0660}}) {
    struct stat info {};
    ASSERT_EQ(::stat((board.Dir() / c.name).c_str(), &info), 0) << c.name;
    EXPECT_EQ(info.st_uid, 65534u) << c.name;
    EXPECT_EQ(info.st_gid, 65534u) << c.name;
    EXPECT_EQ(info.st_mode & 07777, c.mode) << c.name;
  }
}

}  // namespace
}  // namespace brix::batch
