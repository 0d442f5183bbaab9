// The write paths proved under faults, as the most careful storage software proves its own:
// through the real binary with the fault library, each call kind the run makes on the board's
// files and the program's own fails in turn, for every N from 1 to that kind's count in a
// clean run, with EIO, ENOSPC, a short write and SIGKILL inside the call. After each run a
// record or list may be torn only while the journal holds the run's entry not done; after the
// next start the board is wholly as before or wholly as after, as the run's report and its
// journal entry say, no temporary file is left and the journal reads back.
//
// Without BRIX_FAULT_TABLE_BINARY (fault_rows.hpp) the test build's own binary is proved on
// every N of each kind but the opens and closes, on their first and last.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "batch/batch_support.hpp"
#include "fault_table/fault_rows.hpp"
#include "journal/journal.hpp"
#include "test_support/fixture_board.hpp"
#include "test_support/temp_board.hpp"
#include "test_support/unprivileged.hpp"

namespace brix::faults {
namespace {

namespace fixture = testing::fixture;
using testing::TempBoard;

// Three lists rewritten, each by its own path: an ordinary one (a new file renamed into place),
// one hard-linked from outside NETS, one owned by another account (both written in place, so
// that the link and the owner stay).
void MakeBoard(const TempBoard& board) {
  fixture::Write(board);
  board.Write("NETS/SYSOP.NET", "SYSOP 1\r\n");
  std::filesystem::create_hard_link(board.Dir() / "NETS/GENERAL.NET", board.Dir() / "GENERAL.LNK");
  if (::geteuid() == 0) {
    (void)::chown((board.Dir() / "NETS/UPLOADS.NET").c_str(), test::kUnprivilegedId,
                  test::kUnprivilegedId);
  }
}

const std::vector<std::string> kLists = {"NETS/GENERAL.NET", "NETS/UPLOADS.NET", "NETS/SYSOP.NET"};

// The binary with `args` in the board, standard input empty, its environment `env` besides
// this process's own: run without a shell, whose word of a killed child would fill the log.
testing::Run Spawn(const TempBoard& board, const std::vector<std::string>& args,
                   const std::vector<std::string>& env = {}) {
  const std::string out = Outside() / "out", err = Outside() / "err";
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(board.Dir().c_str()) != 0) ::_exit(126);
    const int in = ::open("/dev/null", O_RDONLY);
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || o < 0 || e < 0) ::_exit(125);
    ::dup2(in, 0);
    ::dup2(o, 1);
    ::dup2(e, 2);
    for (const std::string& pair : env) ::putenv(const_cast<char*>(pair.c_str()));
    const std::string binary = Binary();
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  int raw = 0;
  testing::Run run;
  if (pid < 0 || ::waitpid(pid, &raw, 0) != pid) return run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
  run.out = testing::Slurp(out);
  run.err = testing::Slurp(err);
  return run;
}

testing::Run RunWith(const TempBoard& board, const std::vector<std::string>& args,
                     const std::string& rules, const std::string& counts = "") {
  std::vector<std::string> env = FaultEnvironment(board, rules);
  if (!counts.empty()) env.push_back("FAULT_COUNTS=" + counts);
  return Spawn(board, args, env);
}

std::map<std::string, long> Counts(const TempBoard& board, const std::vector<std::string>& args) {
  const std::string file = Outside() / "counts";
  std::filesystem::remove(file);
  const testing::Run run = RunWith(board, args, "", file);
  EXPECT_EQ(run.status, 0) << run.err;
  return ReadCounts(file);
}

struct Scenario {
  const char* name;
  std::vector<std::string> args;                  // the run proved
  std::function<void(const TempBoard&)> prepare;  // the board before it
};

// One row: the run with `rules`, then the next start; every invariant checked. Returns a
// description of what broke, empty when nothing did.
std::string Row(const Scenario& scenario, const std::string& rules, const Files& before,
                const Files& after, const std::string& cleanOut) {
  TempBoard board;
  scenario.prepare(board);
  const std::size_t entriesBefore = Entries(board).size();
  const testing::Run run = RunWith(board, scenario.args, rules);
  const bool killed = run.status == 128 + SIGKILL;
  std::vector<journal::ReadEntry> entries;
  try {
    entries = Entries(board);
  } catch (const std::exception& e) {
    return std::string("the journal does not read back: ") + e.what();
  }
  const bool open =
      entries.size() > entriesBefore && entries.back().state == journal::EntryState::Open;
  const Files torn = Read(board, kLists);
  if (!open && !Whole(torn, before, after)) return "a file torn with no entry open";
  if (!killed && !Temporaries(board).empty())
    return "a temporary file left: " + Temporaries(board)[0];

  // The next start: an apply of nothing, which first undoes an entry never done.
  const testing::Run next = Spawn(board, {"--apply", Outside() / "nothing.json"});
  if (next.status != 0) return "the next start failed: " + next.err;
  try {
    entries = Entries(board);
  } catch (const std::exception& e) {
    return std::string("the journal does not read back after the next start: ") + e.what();
  }
  for (const journal::ReadEntry& entry : entries) {
    if (entry.state == journal::EntryState::Open) return "an entry still open after the next start";
  }
  if (!Temporaries(board).empty()) return "a temporary file left: " + Temporaries(board)[0];
  const Files now = Read(board, kLists);
  const bool ran = entries.size() > entriesBefore;
  const bool done = ran && Done(entries.back().state);
  if (now != (done ? after : before)) {
    return std::string("the board is not wholly as ") + (done ? "after" : "before") +
           " though the entry says " + (ran ? std::string(1, char(entries.back().state)) : "none") +
           ": " + Differing(now, done ? after : before) + "; the run said: " + run.err;
  }
  if (::geteuid() == 0) {
    struct stat owner {};
    if (::stat((board.Dir() / "NETS/UPLOADS.NET").c_str(), &owner) != 0 ||
        owner.st_uid != test::kUnprivilegedId) {
      return "the list of another account changed owner";
    }
  }
  struct stat list {};
  struct stat link {};
  if (::stat((board.Dir() / "NETS/GENERAL.NET").c_str(), &list) != 0 ||
      ::stat((board.Dir() / "GENERAL.LNK").c_str(), &link) != 0 || list.st_ino != link.st_ino) {
    return "the hard link was broken";
  }
  // What the run said is true.
  if (run.status == 0 && (!done || run.out != cleanOut)) return "success said of " + run.out;
  if (run.status == 1) {
    const bool unconfirmed = run.err.find("written, but not confirmed") != std::string::npos;
    if (unconfirmed != done)
      return "said as " + run.err + " with the board as " + (done ? "after" : "before");
  }
  if (run.status != 0 && run.status != 1 && !killed) {
    return "ended with status " + std::to_string(run.status) + ": " + run.err;
  }
  return "";
}

void Prove(const Scenario& scenario) {
  Files before, after;
  std::string cleanOut;
  std::map<std::string, long> counts;
  {
    TempBoard board;
    scenario.prepare(board);
    before = Read(board, kLists);
    counts = Counts(board, scenario.args);
    after = Read(board, kLists);
  }
  {
    TempBoard board;
    scenario.prepare(board);
    cleanOut = Spawn(board, scenario.args).out;
  }
  ASSERT_NE(before, after) << scenario.name;
  RunTable(
      scenario.name, counts,
      [](const std::string& kind, long n, long count) {
        // The opens and closes are most of the calls, and most of those are reads.
        const bool many = kind == "open" || kind == "close";
        return Full() || !many || n == 1 || n == count;
      },
      [&](const std::string& rules) { return Row(scenario, rules, before, after, cleanOut); });
}

constexpr const char* kChange = R"({"bases": [
  {"record": 1, "readSL": 11, "networks": "GENERAL NEW"},
  {"record": 2, "path": "D:\\NEW", "networks": "UPLOADS NEW"},
  {"record": 3, "writeSL": 33, "networks": "SYSOP NEW"},
  {"record": 5, "maxNo": 555}]})";

void WriteInputs() {
  Outside().Write("change.json", kChange);
  Outside().Write("nothing.json", R"({"bases": []})");
}

TEST(FaultTable, AnApplyOfSeveralRecordsAndLists) {
  WriteInputs();
  Prove({"apply", {"--apply", Outside() / "change.json"}, MakeBoard});
}

TEST(FaultTable, AnUndoOfAnApply) {
  WriteInputs();
  Prove({"undo", {"--undo", "1"}, [](const TempBoard& board) {
           MakeBoard(board);
           ASSERT_EQ(Spawn(board, {"--apply", Outside() / "change.json"}).status, 0);
         }});
}

}  // namespace
}  // namespace brix::faults
