// The real program on a board that others use at the same time: one editor per board,
// reached by any path; the board software keeps every file to itself as before; a directory
// that holds no board is refused with nothing made in it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/session_support.hpp"
#include "e2e/vterm_session.hpp"
#include "fileio/process_identity.hpp"
#include "test_support/fixture_board.hpp"
#include "test_support/temp_dir.hpp"

namespace brix::e2e {
namespace {

namespace fs = std::filesystem;

struct Entry {
  std::string bytes;  // a file's; empty for a directory
  ino_t inode = 0;
  bool operator==(const Entry&) const = default;
};

// Every entry under `dir`, with its bytes and inode: a file deleted and made again shows.
std::map<std::string, Entry> Snapshot(const fs::path& dir) {
  std::map<std::string, Entry> entries;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    struct stat info {};
    ::lstat(e.path().c_str(), &info);
    Entry entry{.inode = info.st_ino};
    if (S_ISREG(info.st_mode)) {
      std::ifstream in(e.path(), std::ios::binary);
      entry.bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    entries[fs::relative(e.path(), dir).string()] = entry;
  }
  return entries;
}

// The program's output is exactly one line that ends with `line`.
void ExpectOneLine(VtermSession& s, const std::string& line) {
  const std::string out = s.Output();
  EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
  const std::string ending = "brixdbm: " + line + "\r\n";
  EXPECT_TRUE(out.size() >= ending.size() &&
              out.compare(out.size() - ending.size(), ending.size(), ending) == 0)
      << out << "\nwanted the ending: " << ending;
}

TEST(LiveBoardE2e, ASecondEditorByAnyPathIsRefusedAndTouchesNothing) {
  test::TempDir root;
  root.MakeDir("board");
  test::TempDir board;  // the board itself, reached below through other paths as well
  testing::fixture::Write(board);
  fs::create_directory_symlink(board.Path(), root / "link");
  const std::string boardDir = fs::canonical(board.Path()).string();

  VtermSession first(BrixdbmIn(board.Path().string()));
  ASSERT_TRUE(first.WaitForText("General Chat")) << first.ScreenText();
  const auto before = Snapshot(board.Path());
  ASSERT_TRUE(before.count("nettemp.dat"));

  struct Way {
    const char* what;
    std::string cwd;
    std::vector<std::string> args;
  };
  const Way ways[] = {
      {"the same directory", board.Path().string(), {}},
      {"-C from elsewhere", root.Path().string(), {"-C", board.Path().string()}},
      {"started in a symlink to it", root / "link", {}},
      {"-C through a symlink", root / "board", {"-C", "../link"}},
      {"-C . with --drive", board.Path().string(), {"--drive", "C=/tmp", "-C", "."}},
  };
  const std::string refusal = "the board in " + boardDir + " is already open in brixdbm process " +
                              std::to_string(first.Pid()) + " of " + fileio::ThisProcess().user +
                              " on " + fileio::ThisProcess().host;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    VtermSession second(BrixdbmIn(way.cwd, way.args));
    EXPECT_EQ(second.WaitExit(), 3);
    ExpectOneLine(second, refusal);
    EXPECT_EQ(Snapshot(board.Path()) == before, true) << "the board changed";
  }

  // A report only reads: the lock does not stop it.
  VtermSession dump(BrixdbmIn(board.Path().string(), {"--dump"}));
  EXPECT_EQ(dump.WaitExit(), 0);
  EXPECT_NE(dump.Output().find("\"longName\": \"Sysop Corner\""), std::string::npos)
      << dump.Output();

  // The first editor still works on its index: another group, then a base shown.
  first.Press(TermKey::Down);
  ASSERT_TRUE(first.WaitForText("Uploads")) << first.ScreenText();
  first.SendKeys("{Tab}{Enter}");
  ASSERT_TRUE(first.WaitForText("OLD2")) << first.ScreenText();
  first.Alt('q');
  EXPECT_EQ(first.WaitExit(), 0);
  EXPECT_FALSE(board.Exists("nettemp.dat"));
  EXPECT_EQ(board.Read("database.cfg"), before.at("database.cfg").bytes);

  // With the first gone, the next editor gets the board.
  VtermSession next(BrixdbmIn(root / "link"));
  ASSERT_TRUE(next.WaitForText("General Chat")) << next.ScreenText();
  next.Alt('q');
  EXPECT_EQ(next.WaitExit(), 0);
}

TEST(LiveBoardE2e, AnEditorKilledOutrightLeavesNoLockBehind) {
  test::TempDir board;
  testing::fixture::Write(board);
  VtermSession killed(BrixdbmIn(board.Path().string()));
  ASSERT_TRUE(killed.WaitForText("General Chat"));
  killed.Signal(SIGKILL);
  EXPECT_EQ(killed.WaitExit(), 128 + SIGKILL);

  VtermSession next(BrixdbmIn(board.Path().string()));
  ASSERT_TRUE(next.WaitForText("General Chat")) << next.ScreenText();
  next.Alt('q');
  EXPECT_EQ(next.WaitExit(), 0);
}

// What the board's own nodes do while the editor runs: open each file for reading and
// writing, write, and take whole-file locks of both kinds.
TEST(LiveBoardE2e, TheBoardSoftwareStillOpensWritesAndLocksEveryFile) {
  test::TempDir board;
  testing::fixture::Write(board);
  VtermSession editor(BrixdbmIn(board.Path().string()));
  ASSERT_TRUE(editor.WaitForText("General Chat"));
  const auto before = Snapshot(board.Path());
  const std::vector<std::string> files = {"database.cfg", "DBGROUP.CFG",      "syspaths.cfg",
                                          "nettemp.dat",  "NETS/GENERAL.NET", "NETS/UPLOADS.NET"};
  for (const std::string& name : files) {
    SCOPED_TRACE(name);
    const int fd = ::open((board / name).c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << "whole-file flock refused";
    struct flock record {};
    record.l_type = F_WRLCK;
    record.l_whence = SEEK_SET;
    EXPECT_EQ(::fcntl(fd, F_SETLK, &record), 0) << "record lock refused";
    const std::string& bytes = before.at(name).bytes;
    std::string read(bytes.size(), '\0');
    EXPECT_EQ(::pread(fd, read.data(), read.size(), 0), static_cast<ssize_t>(read.size()));
    EXPECT_EQ(read, bytes);
    // The same bytes written back: a real write, and the board stays as it was.
    EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }
  // A node that writes a new list beside the others, as the board does.
  board.Write("NETS/NEWBASE.NET", "NODE\r\n");
  EXPECT_EQ(board.Read("NETS/NEWBASE.NET"), "NODE\r\n");

  editor.SendKeys("{Tab}{Enter}");
  ASSERT_TRUE(editor.WaitForText("FIDONET 1:234/5")) << editor.ScreenText();
  editor.Alt('q');
  EXPECT_EQ(editor.WaitExit(), 0);
  EXPECT_EQ(board.Read("database.cfg"), before.at("database.cfg").bytes);
}

TEST(LiveBoardE2e, ADirectoryThatHoldsNoBoardIsRefusedAndLeftAsItWas) {
  test::TempDir root;
  root.MakeDir("notes");
  root.Write("notes/syspaths.cfg", std::string(360, ' '));
  root.Write("notes/readme.txt", "not a board\n");
  root.Write("notes/database.cfg.old", std::string(131, 'x'));
  root.MakeDir("empty");
  std::filesystem::create_symlink(root / "gone", root / "empty/DATABASE.CFG");  // dangling
  struct Case {
    const char* what;
    std::string cwd;
    std::vector<std::string> args;
    std::string dir;  // the directory refused, as named in the line
  };
  const std::string notes = fs::canonical(root / "notes").string();
  const std::string empty = fs::canonical(root / "empty").string();
  const Case cases[] = {
      {"-C", root.Path().string(), {"-C", "notes"}, notes},
      {"started there", root / "notes", {}, notes},
      {"--dump -C", root.Path().string(), {"--dump", "-C", root / "notes"}, notes},
      {"--check", root / "notes", {"--check"}, notes},
      {"a dangling link is no board", root.Path().string(), {"-C", "empty"}, empty},
      {"--dump there too", root / "empty", {"--dump"}, empty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = Snapshot(root.Path());
    VtermSession s(BrixdbmIn(c.cwd, c.args));
    EXPECT_EQ(s.WaitExit(), 3);
    ExpectOneLine(s, c.dir +
                         " holds no board (no database.cfg or DBGROUP.CFG); -C DIR names the "
                         "board's directory");
    EXPECT_EQ(Snapshot(root.Path()) == before, true) << "something was made or changed";
  }

  // A -C directory that does not exist is a usage error, as before.
  VtermSession missing(BrixdbmIn(root.Path().string(), {"-C", "nowhere"}));
  EXPECT_EQ(missing.WaitExit(), 2);
  EXPECT_NE(missing.Output().find("cannot work in nowhere"), std::string::npos) << missing.Output();
  EXPECT_FALSE(root.Exists("nowhere"));
}

// A database.cfg whose length claims gigabytes and holds nothing (sparse) is refused in the
// window's error box at once, with little memory taken.
TEST(LiveBoardE2e, ADatabaseFileBeyondItsBoundIsRefusedInTheWindowByNameAndSize) {
  for (const std::uint64_t gigabytes : {10, 300}) {
    const std::uint64_t size = gigabytes << 30;
    test::TempDir board;
    testing::fixture::Write(board);
    ASSERT_EQ(::truncate((board / "database.cfg").c_str(), static_cast<off_t>(size)), 0);
    VtermSession s(BrixdbmIn(board.Path().string()));
    ASSERT_TRUE(s.WaitForText("Error 7: database.cfg is " + std::to_string(size) + " bytes"))
        << s.ScreenText();
    EXPECT_NE(s.ScreenText().find("The program ends."), std::string::npos) << s.ScreenText();
    s.SendKeys("{Enter}");
    EXPECT_EQ(s.WaitExit(), 1);
    // Far above a refusal's needs (tens of MB, most of it the sanitizers' own), far below
    // gigabytes; the largest child this test process has waited for.
    struct rusage usage {};
    ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 200 * 1024) << gigabytes << " GB";
  }
}

// One definition file under another case is a board: the other files are made empty.
TEST(LiveBoardE2e, OneDefinitionFileInAnyCaseIsABoard) {
  test::TempDir board;
  board.Write("dbgroup.cfg", testing::RecordBytes(testing::fixture::Groups()));
  VtermSession s(BrixdbmIn(board.Path().string()));
  ASSERT_TRUE(s.WaitForText("A - Alpha Messages")) << s.ScreenText();
  s.Alt('q');
  EXPECT_EQ(s.WaitExit(), 0);
  EXPECT_EQ(board.Read("database.cfg"), "");
  EXPECT_EQ(board.Read("syspaths.cfg"), "");
  EXPECT_EQ(board.Entries(),
            (std::vector<std::string>{".brixdbm", "database.cfg", "dbgroup.cfg", "syspaths.cfg"}));
}

// A save killed outright between writing a list's temporary file and renaming it leaves that
// file; the next editor on the board removes it, and nothing that is not such debris.
TEST(LiveBoardE2e, StartUpRemovesTheDebrisOfAnInterruptedSave) {
  test::TempDir board;
  testing::fixture::Write(board);
  board.Write("outside.txt", "kept");
  std::string debris = (board / "NETS/.brix-new-XXXXXX");
  const int debrisFd = ::mkstemp(debris.data());  // named as a save names it
  ASSERT_GE(debrisFd, 0);
  ASSERT_EQ(::write(debrisFd, "FIDONET 1:2", 11), 11);
  ::close(debrisFd);
  board.Write("NETS/.brix-new-notes", "not ours: seven letters");
  fs::create_symlink(board / "outside.txt", board / "NETS/.brix-new-Link12");
  // Another program's save in progress (a board sharing this list directory): locked.
  board.Write("NETS/.brix-new-Busy12", "half a list");
  const int busyFd = ::open((board / "NETS/.brix-new-Busy12").c_str(), O_RDWR);
  ASSERT_EQ(::flock(busyFd, LOCK_EX), 0);
  const std::string bases = board.Read("database.cfg");

  VtermSession s(BrixdbmIn(board.Path().string()));
  ASSERT_TRUE(s.WaitForText("Sysop Corner")) << s.ScreenText();
  const std::vector<std::string> kept = {".brix-new-Busy12", ".brix-new-Link12", ".brix-new-notes",
                                         "GENERAL.NET", "UPLOADS.NET"};
  EXPECT_EQ(board.Entries("NETS"), kept);
  EXPECT_EQ(board.Read("NETS/GENERAL.NET"), testing::fixture::kGeneralList);
  EXPECT_EQ(board.Read("NETS/UPLOADS.NET"), testing::fixture::kUploadsList);
  EXPECT_EQ(board.Read("outside.txt"), "kept");
  EXPECT_EQ(board.Read("NETS/.brix-new-Busy12"), "half a list");

  // A save of its own leaves no temporary file either.
  s.SendKeys("{Tab}{Enter}");
  ASSERT_TRUE(s.WaitForText("FIDONET 1:234/5")) << s.ScreenText();
  s.Alt('v');
  ASSERT_TRUE(s.WaitForText("Database updated.")) << s.ScreenText();
  s.Press(TermKey::Enter);
  s.Alt('q');
  EXPECT_EQ(s.WaitExit(), 0);
  EXPECT_EQ(board.Entries("NETS"), kept);
  EXPECT_EQ(board.Read("NETS/GENERAL.NET"), testing::fixture::kGeneralList);
  EXPECT_EQ(board.Read("database.cfg"), bases);  // General Chat saved as it stood
  ::close(busyFd);
}

// Another program changes the base shown and its network list while the operator edits it:
// Save names both and asks; Cancel keeps the other program's bytes and the window as it was,
// Merge takes them into the window, Overwrite saves the window's.
TEST(LiveBoardE2e, AChangeOnDiskSinceShowIsAskedAboutNeverLostSilently) {
  test::TempDir board;
  testing::fixture::Write(board);
  VtermSession s(BrixdbmIn(board.Path().string()));
  ASSERT_TRUE(s.WaitForText("General Chat"));
  s.SendKeys("{Tab}{Enter}");
  ASSERT_TRUE(s.WaitForText("FIDONET 1:234/5")) << s.ScreenText();

  // The other program: Read SL 10 becomes 30, and the list gets a line.
  std::string theirs = board.Read("database.cfg");
  theirs.replace(0, 131, testing::Changed(theirs.substr(0, 131), [](records::MessageBaseRecord& r) {
                   r.SetNumber(records::BaseField::ReadSL, 30);
                 }));
  board.Write("database.cfg", theirs);
  const std::string theirList = testing::fixture::kGeneralList + "THEIRNET 9:9/9\r\n";
  board.Write("NETS/GENERAL.NET", theirList);

  // Cancel (Esc): nothing written, the window as it was.
  s.Alt('v');
  ASSERT_TRUE(s.WaitForText("[ Merge ]   [ Overwrite ]   [ Cancel ]")) << s.ScreenText();
  EXPECT_TRUE(s.WaitForText("Read SL: 10 when shown, 30 now: taken from disk")) << s.ScreenText();
  EXPECT_TRUE(s.WaitForText("Networks: NETS\\GENERAL.NET was changed: taken from disk"))
      << s.ScreenText();
  s.Press(TermKey::Esc);
  ASSERT_TRUE(s.WaitForText("Not saved: the base changed on disk")) << s.ScreenText();
  EXPECT_EQ(testing::Visible(board.Read("database.cfg")), testing::Visible(theirs));
  EXPECT_EQ(board.Read("NETS/GENERAL.NET"), theirList);
  EXPECT_TRUE(s.WaitForText("Read SL:│10 │")) << "the window keeps its fields\n" << s.ScreenText();

  // Merge (Enter, the default): the other program's values in the window, nothing written.
  s.Alt('v');
  ASSERT_TRUE(s.WaitForText("[ Merge ]")) << s.ScreenText();
  s.Press(TermKey::Enter);
  ASSERT_TRUE(s.WaitForText("Merged 2 changes from disk; check and save")) << s.ScreenText();
  EXPECT_TRUE(s.WaitForText("Read SL:│30 │")) << s.ScreenText();
  EXPECT_TRUE(s.WaitForText("THEIRNET 9:9/9")) << s.ScreenText();
  EXPECT_EQ(testing::Visible(board.Read("database.cfg")), testing::Visible(theirs));
  EXPECT_EQ(board.Read("NETS/GENERAL.NET"), theirList);
  // Saved now, there is nothing more to ask: their values stay.
  s.Alt('v');
  ASSERT_TRUE(s.WaitForText("Database updated.")) << s.ScreenText();
  s.Press(TermKey::Enter);
  const std::string merged =
      testing::Changed(theirs.substr(0, 131), [](records::MessageBaseRecord& r) {
        r.SetText(records::BaseField::Path, "");
        r.SetNumber(records::BaseField::Freq, 0);
      });
  EXPECT_EQ(testing::Visible(board.Read("database.cfg").substr(0, 131)), testing::Visible(merged));
  EXPECT_EQ(board.Read("NETS/GENERAL.NET"), theirList);

  // Overwrite (Alt+O): the window's fields over another change.
  std::string again = board.Read("database.cfg");
  again.replace(0, 131, testing::Changed(again.substr(0, 131), [](records::MessageBaseRecord& r) {
                  r.SetNumber(records::BaseField::ReadSL, 50);
                }));
  board.Write("database.cfg", again);
  s.Alt('v');
  ASSERT_TRUE(s.WaitForText("Read SL: 30 when shown, 50 now")) << s.ScreenText();
  s.Alt('o');
  ASSERT_TRUE(s.WaitForText("Database updated.")) << s.ScreenText();
  s.Press(TermKey::Enter);
  EXPECT_EQ(testing::Visible(board.Read("database.cfg").substr(0, 131)), testing::Visible(merged));
  EXPECT_EQ(board.Read("database.cfg").substr(131), theirs.substr(131));
  EXPECT_EQ(board.Read("NETS/GENERAL.NET"), theirList);  // the box's text
  s.Alt('q');
  EXPECT_EQ(s.WaitExit(), 0);
}

}  // namespace
}  // namespace brix::e2e
