// A Save in the window proved under faults as the batch write paths are: the real binary in a
// terminal (libvterm), each call kind the Save makes on the board's files and the program's
// own failed in turn, for every N from 1 to that kind's count in a clean Save, with EIO,
// ENOSPC, a short write and SIGKILL inside the call. The fault library is armed only from the
// Save key to the box that answers it, so that the start and the edits take no part. After
// each Save a record or list may be torn only while the journal holds its entry not done; the
// box is true ("Database updated." only when every byte is on disk and the entry is done); a
// failed Save leaves the window usable with every edit still in it (a second Save writes them
// all); after the next start the board is wholly as before or as after, as the journal says,
// no temporary file is left and the journal reads back.
//
// Without BRIX_FAULT_TABLE_BINARY (fault_rows.hpp) each kind is failed at its first and last N.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "e2e/vterm_session.hpp"
#include "fault_table/fault_rows.hpp"
#include "test_support/fixture_board.hpp"

namespace brix::faults {
namespace {

using e2e::SessionOptions;
using e2e::TermKey;
using e2e::VtermSession;
using testing::TempBoard;
namespace fixture = testing::fixture;

const std::vector<std::string> kLists = {"NETS/UPLOADS.NET"};

struct Scenario {
  const char* name;
  std::function<void(const TempBoard&)> prepare;  // the board before the Save
  // What must still stand after every row besides the bytes; empty when it does.
  std::function<std::string(const TempBoard&)> kept = [](const TempBoard&) { return ""; };
};

// The list hard-linked from outside NETS: written in place, so that the link stays.
void LinkList(const TempBoard& board) {
  fixture::Write(board);
  std::filesystem::create_hard_link(board.Dir() / "NETS/UPLOADS.NET", board.Dir() / "UPLOADS.LNK");
}

std::string LinkKept(const TempBoard& board) {
  struct stat list {};
  struct stat link {};
  if (::stat((board.Dir() / "NETS/UPLOADS.NET").c_str(), &list) != 0 ||
      ::stat((board.Dir() / "UPLOADS.LNK").c_str(), &link) != 0 || list.st_ino != link.st_ino) {
    return "the hard link was broken";
  }
  return "";
}

// The byte that arms the fault library, written in place: the program has it mapped, and a
// file cut to nothing under the mapping would kill the program instead.
const std::filesystem::path& ArmFile() {
  static const std::filesystem::path file = [] {
    Outside().Write("arm", "0");
    return Outside() / "arm";
  }();
  return file;
}

void Arm(bool on) {
  const int fd = ::open(ArmFile().c_str(), O_WRONLY);
  const char byte = on ? '1' : '0';
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, &byte, 1, 0), 1);
  ::close(fd);
}

// The binary in `board`; with `rules`, under the fault library disarmed, counting to `counts`
// when that is given.
SessionOptions Window(const TempBoard& board, const std::string* rules = nullptr,
                      const std::string& counts = "") {
  SessionOptions o;
  o.argv = {Binary()};
  o.workingDirectory = board.Dir().string();
  if (rules != nullptr) {
    for (const std::string& pair : FaultEnvironment(board, *rules)) o.environment.push_back(pair);
    o.environment.push_back("FAULT_ARM=" + ArmFile().string());
    if (!counts.empty()) o.environment.push_back("FAULT_COUNTS=" + counts);
  }
  return o;
}

// Uploads shown and three of its fields edited: its Path and Long Name (the record, and the
// index that lists the base by name) and its network list, one line longer. Returns what went
// wrong, empty when the edits stand on the screen.
std::string Edit(VtermSession& s) {
  if (!s.WaitForText("General Chat")) return "no window: " + s.ScreenText();
  s.Press(TermKey::Down);
  if (!s.WaitForText("F - File Areas")) return "no File Areas: " + s.ScreenText();
  s.SendKeys("{Tab}{Enter}");
  if (!s.WaitForText("C:\\UP")) return "Uploads not shown: " + s.ScreenText();
  // From the list: Save, Quit, File Name, Path; then Long Name; then dbres, Group, Read SL,
  // Write SL, Age and Networks.
  s.SendKeys("{Tab}{Tab}{Tab}{Tab}D:\\NEW{Tab}Uploads New");
  s.SendKeys("{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}OLD1{Enter}OLD2{Enter}ADDED 3");
  if (!s.WaitForText("ADDED 3")) return "the edits not shown: " + s.ScreenText();
  return "";
}

// How the window answered a Save.
enum class Said { Updated, NotConfirmed, NotSaved, Ended, Killed, Nothing };

Said SaveAndWait(VtermSession& s, bool armed) {
  if (armed) Arm(true);
  s.Alt('v');
  Said said = Said::Nothing;
  s.WaitFor([&] {
    const std::string screen = s.ScreenText();
    if (screen.find("Database updated.") != std::string::npos) said = Said::Updated;
    if (screen.find(" Not confirmed ") != std::string::npos) said = Said::NotConfirmed;
    if (screen.find(" Not saved ") != std::string::npos) said = Said::NotSaved;
    if (screen.find("The program ends.") != std::string::npos) said = Said::Ended;
    if (said == Said::Nothing && !s.Running()) said = Said::Killed;
    return said != Said::Nothing;
  });
  if (armed) Arm(false);
  // Only the library's own kill is a crash the table makes; any other end is the program's.
  if (said == Said::Killed) {
    s.WaitExit();
    if (s.EndSignal() != SIGKILL) said = Said::Ended;
  }
  return said;
}

bool Gone(VtermSession& s, const std::string& text) {
  return s.WaitFor([&] { return s.ScreenText().find(text) == std::string::npos; });
}

// The box dismissed and the window ended by Quit, which asks nothing once all is saved.
std::string Quit(VtermSession& s, const std::string& box) {
  s.Press(TermKey::Enter);
  if (!Gone(s, box)) return "the box stays: " + s.ScreenText();
  s.Alt('q');
  if (s.WaitExit() != 0) return "Quit did not end the window: " + s.ScreenText();
  return "";
}

// The next start: the window, which undoes an unfinished Save and clears what one left, its
// box dismissed, then Quit.
std::string NextStart(const TempBoard& board) {
  VtermSession s(Window(board));
  for (;;) {
    if (!s.WaitFor([&] {
          const std::string screen = s.ScreenText();
          return screen.find("General Chat") != std::string::npos ||
                 screen.find("undone") != std::string::npos;
        })) {
      return "the next start shows no window: " + s.ScreenText();
    }
    if (s.ScreenText().find("General Chat") != std::string::npos) break;
    s.Press(TermKey::Enter);
    Gone(s, "undone");
  }
  s.Alt('q');
  if (s.WaitExit() != 0) return "the next start did not end by Quit: " + s.ScreenText();
  return "";
}

struct Expected {
  Files before;
  Files after;
};

// What the box said held against the board and the journal as the box stands.
std::string BoxTrue(Said said, const std::vector<journal::ReadEntry>& entries, const Files& now,
                    const Expected& expected) {
  const journal::EntryState* state = entries.empty() ? nullptr : &entries.back().state;
  switch (said) {
    case Said::Updated:
      if (state == nullptr || *state != journal::EntryState::Done || now != expected.after)
        return "\"Database updated.\" said of " + Differing(now, expected.after);
      return "";
    case Said::NotConfirmed:
      if (state == nullptr || *state != journal::EntryState::DoneNotConfirmed ||
          now != expected.after)
        return "\"Not confirmed\" said of " + Differing(now, expected.after);
      return "";
    case Said::NotSaved:
      if (state != nullptr && *state == journal::EntryState::Open) return "";  // may be torn
      if ((state != nullptr && *state != journal::EntryState::RolledBack) || now != expected.before)
        return "\"Not saved\" said of " + Differing(now, expected.before);
      return "";
    default:
      return "";
  }
}

// The Save with `rules` armed, what it left held against its box, a failed Save tried again
// unarmed, and Quit. The board starts with no journal: every entry is the Save's.
std::string SaveInWindow(const TempBoard& board, const std::string& rules,
                         const Expected& expected) {
  VtermSession s(Window(board, &rules));
  if (std::string broke = Edit(s); !broke.empty()) return broke;
  const Said said = SaveAndWait(s, true);
  if (said == Said::Nothing) return "no answer to Save: " + s.ScreenText();
  // The window's work is lost with it, whatever the disk holds.
  if (said == Said::Ended) return "the Save ended the program: " + s.ScreenText();
  std::vector<journal::ReadEntry> entries;
  try {
    entries = Entries(board);
  } catch (const std::exception& e) {
    return std::string("the journal does not read back: ") + e.what();
  }
  const bool open = !entries.empty() && entries.back().state == journal::EntryState::Open;
  const Files now = Read(board, kLists);
  if (!open && !Whole(now, expected.before, expected.after))
    return "a file torn with no entry open: " + Differing(now, expected.before);
  if (said == Said::Killed) return "";
  if (!Temporaries(board).empty()) return "a temporary file left: " + Temporaries(board)[0];
  if (std::string broke = BoxTrue(said, entries, now, expected); !broke.empty()) return broke;
  if (said == Said::NotSaved) {
    // Still usable, every edit still in the form: Save again writes them all.
    s.Press(TermKey::Enter);
    if (!Gone(s, " Not saved ")) return "the box stays: " + s.ScreenText();
    if (SaveAndWait(s, false) != Said::Updated)
      return "Save again after the failure: " + s.ScreenText();
    if (Read(board, kLists) != expected.after)
      return "Save again wrote " + Differing(Read(board, kLists), expected.after);
  }
  return Quit(s, said == Said::NotConfirmed ? " Not confirmed " : "Database updated.");
}

// After the next start: every entry finished and numbered once, no temporary file, and the
// board wholly as the last entry says.
std::string AfterNextStart(const TempBoard& board, const Expected& expected) {
  std::vector<journal::ReadEntry> entries;
  try {
    entries = Entries(board);
  } catch (const std::exception& e) {
    return std::string("the journal does not read back after the next start: ") + e.what();
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].state == journal::EntryState::Open)
      return "an entry still open after the next start";
    // Numbers are what an undo names an entry by.
    if (i > 0 && entries[i].entry.sequence <= entries[i - 1].entry.sequence)
      return "entry number " + std::to_string(entries[i].entry.sequence) + " given twice";
  }
  if (!Temporaries(board).empty()) return "a temporary file left: " + Temporaries(board)[0];
  const bool done = !entries.empty() && Done(entries.back().state);
  const Files now = Read(board, kLists);
  if (now != (done ? expected.after : expected.before)) {
    return std::string("after the next start the board is not wholly as ") +
           (done ? "after" : "before") + ": " +
           Differing(now, done ? expected.after : expected.before);
  }
  return "";
}

// One row; returns what broke, empty when nothing did.
std::string Row(const Scenario& scenario, const std::string& rules, const Expected& expected) {
  TempBoard board;
  scenario.prepare(board);
  if (std::string broke = SaveInWindow(board, rules, expected); !broke.empty()) return broke;
  if (std::string broke = NextStart(board); !broke.empty()) return broke;
  if (std::string broke = AfterNextStart(board, expected); !broke.empty()) return broke;
  return scenario.kept(board);
}

void Prove(const Scenario& scenario) {
  Expected expected;
  std::map<std::string, long> counts;
  {
    TempBoard board;
    scenario.prepare(board);
    expected.before = Read(board, kLists);
    const std::string none;
    const std::string file = Outside() / "window-counts";
    {
      VtermSession s(Window(board, &none, file));
      ASSERT_EQ(Edit(s), "");
      ASSERT_EQ(SaveAndWait(s, true), Said::Updated) << s.ScreenText();
      ASSERT_EQ(Quit(s, "Database updated."), "");
    }
    expected.after = Read(board, kLists);
    ASSERT_EQ(scenario.kept(board), "");
    counts = ReadCounts(file);
  }
  ASSERT_NE(expected.before, expected.after);
  RunTable(
      scenario.name, counts,
      [](const std::string&, long n, long count) { return Full() || n == 1 || n == count; },
      [&](const std::string& rules) { return Row(scenario, rules, expected); });
}

TEST(WindowFaultTable, ASaveOfARecordItsIndexAndItsListRenamedIntoPlace) {
  Prove({"window save", [](const TempBoard& board) { fixture::Write(board); }});
}

TEST(WindowFaultTable, ASaveOfARecordItsIndexAndItsListWrittenInPlace) {
  Prove({"window save in place", LinkList, LinkKept});
}

// The list's temporary file is named without a look and made with O_EXCL: a name found taken
// as it is made gives way to a new one under a new entry that names it, the first entry marked
// rolled back; taken at every making, the Save ends with nothing written and a second one,
// nothing taken, writes it all.
TEST(WindowFaultTable, ATemporaryNameFoundTakenGivesWayToANewOne) {
  using journal::EntryState;
  struct Case {
    std::string rules;
    Said said;
    std::vector<EntryState> states;  // the journal's entries after the armed Save
  };
  const Case cases[] = {
      {"open@.brix-new-:1:17", Said::Updated, {EntryState::RolledBack, EntryState::Done}},
      {"open@.brix-new-:1+:17",
       Said::NotSaved,
       {EntryState::RolledBack, EntryState::RolledBack, EntryState::RolledBack}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rules);
    TempBoard board;
    fixture::Write(board);
    const Files before = Read(board, kLists);
    VtermSession s(Window(board, &c.rules));
    ASSERT_EQ(Edit(s), "");
    ASSERT_EQ(SaveAndWait(s, true), c.said) << s.ScreenText();
    const std::vector<journal::ReadEntry> entries = Entries(board);
    std::vector<EntryState> states;
    std::vector<std::string> named;
    for (const journal::ReadEntry& e : entries) {
      states.push_back(e.state);
      ASSERT_EQ(e.entry.bases.size(), 1u);
      ASSERT_TRUE(e.entry.bases[0].list.has_value());
      named.push_back(e.entry.bases[0].list->temporary);
    }
    EXPECT_EQ(states, c.states);
    for (std::size_t i = 1; i < named.size(); ++i) EXPECT_NE(named[i], named[i - 1]);
    EXPECT_TRUE(Temporaries(board).empty());
    if (c.said == Said::NotSaved) {
      EXPECT_EQ(Read(board, kLists), before);
      s.Press(TermKey::Enter);
      ASSERT_TRUE(Gone(s, " Not saved "));
      ASSERT_EQ(SaveAndWait(s, false), Said::Updated) << s.ScreenText();
    }
    EXPECT_NE(board.Read(kLists[0]).find("ADDED 3"), std::string::npos);
    EXPECT_EQ(Quit(s, "Database updated."), "");
  }
}

}  // namespace
}  // namespace brix::faults
