// The real program in a real terminal, on fixture boards: what the operator sees, and the
// bytes on disk after what the operator did.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/session_support.hpp"
#include "e2e/vterm_session.hpp"
#include "test_support/board_records.hpp"
#include "test_support/fixture_board.hpp"
#include "test_support/temp_board.hpp"
#include "test_support/temp_dir.hpp"

namespace brix::e2e {
namespace {

using testing::Changed;
using testing::Padded;
using testing::Visible;
namespace fixture = testing::fixture;

// The fixture board of every window story, in a scratch directory.
struct FixtureBoard {
  FixtureBoard() {
    testing::fixture::Write(board);
    bases = board.Read("database.cfg");
  }
  std::string Record(int n) { return board.Read("database.cfg").substr((n - 1) * 131, 131); }
  std::string OriginalRecord(int n) { return bases.substr((n - 1) * 131, 131); }

  test::TempDir board;
  std::string bases;
};

SessionOptions Brixdbm(const FixtureBoard& f, int rows = 25, std::vector<std::string> prefix = {}) {
  SessionOptions o = BrixdbmIn(f.board.Path().string(), {}, std::move(prefix));
  o.rows = rows;
  return o;
}

// Waits until every row shows its text. A frame can reach the terminal in several writes, so
// a test waits for everything it is about to look at, not for one part of it.
bool ShowsRows(VtermSession& s, const std::vector<std::pair<int, std::string>>& rows) {
  return s.WaitFor([&] {
    for (const auto& [y, text] : rows) {
      if (s.Row(y).find(text) == std::string::npos) return false;
    }
    return true;
  });
}

// The File Areas group chosen and its first base, Uploads, shown from the list.
[[nodiscard]] bool ShowUploads(VtermSession& s) {
  if (!s.WaitForText("General Chat")) return false;
  s.SendKeys("{Down}");
  if (!s.WaitForText("F - File Areas")) return false;
  s.SendKeys("{Tab}{Enter}");
  return s.WaitForText("OLD2");
}

// Alt+V, its confirmation closed with Enter, then Quit: the program ends with status 0.
void SaveConfirmAndQuit(VtermSession& s) {
  s.Alt('v');
  ASSERT_TRUE(s.WaitForText("Database updated.")) << s.ScreenText();
  s.Press(TermKey::Enter);
  ASSERT_TRUE(
      s.WaitFor([&] { return s.ScreenText().find("Database updated.") == std::string::npos; }));
  s.Alt('q');
  EXPECT_EQ(s.WaitExit(), 0);
}

TEST(BrixdbmE2e, OpensTheBoardAtEveryHeightChoosesAGroupAndQuits) {
  for (int rows : {23, 25, 43, 50}) {
    FixtureBoard f;
    VtermSession s(Brixdbm(f, rows));
    // The lower block ends at the window's foot: its first row is 12 rows above it.
    const int firstField = 4 + rows - 17;
    ASSERT_TRUE(ShowsRows(s, {{2, "╔═"},
                              {2, " Brix Database Manager "},
                              {4, "A - Alpha Messages"},
                              {5, "General Chat"},
                              {6, "Sysop Corner"},
                              {firstField, "Group:"},
                              {firstField + 1, "File Name:"},
                              {firstField + 4, "QWK Number:"},
                              {firstField + 5, "Validate?:"},
                              {firstField + 7, "Networks:"},
                              {rows - 2, "╚═"},
                              {rows - 1, "Alt+Q Quit"}}))
        << rows << "\n"
        << s.ScreenText();

    // The index stands on disk while the window is up.
    const std::string index = "A\r\nM\r\n" + Padded("General Chat") + "\r\n 1 \r\n 7 \r\n" +
                              "A\r\nM\r\n" + Padded("Sysop Corner") + "\r\n 3 \r\n 8 \r\n" +
                              "A\r\nM\r\n" + Padded("General Chat") + "\r\n 6 \r\n 2 \r\n" +
                              "F\r\nF\r\n" + Padded("Uploads") + "\r\n 2 \r\n 9 \r\n" +
                              "\xFF\r\nM\r\n" + Padded("Fidonet Echoes") + "\r\n 4 \r\n 12 \r\n" +
                              "L\r\nm\r\n" + Padded("Local Echo") + "\r\n 5 \r\n 21 \r\n";
    EXPECT_EQ(Visible(f.board.Read("nettemp.dat")), Visible(index)) << rows;

    s.Press(TermKey::Down);  // the group box has the focus: the next group
    ASSERT_TRUE(s.WaitForText("F - File Areas")) << rows;
    // The list holds the File group's one base, and nothing of the first group is left.
    EXPECT_TRUE(s.WaitFor([&] {
      return s.Row(5).find("Uploads") != std::string::npos &&
             s.Row(6).find("Sysop Corner") == std::string::npos;
    })) << rows
        << "\n"
        << s.ScreenText();

    s.Alt('q');
    EXPECT_EQ(s.WaitExit(), 0) << rows;
    EXPECT_FALSE(f.board.Exists("nettemp.dat")) << rows;
    EXPECT_EQ(f.board.Read("database.cfg"), f.bases) << rows;
  }
}

TEST(BrixdbmE2e, FileBaseEditedSavedAndConfirmed) {
  FixtureBoard f;
  VtermSession s(Brixdbm(f));
  ASSERT_TRUE(s.WaitForText("General Chat"));
  s.Press(TermKey::Down);
  ASSERT_TRUE(s.WaitForText("F - File Areas"));
  s.Press(TermKey::Tab);  // the base list, its first base ready
  s.Press(TermKey::Enter);
  ASSERT_TRUE(s.WaitForText("OLD2")) << s.ScreenText();
  EXPECT_TRUE(s.WaitForText("C:\\UP")) << s.ScreenText();
  // From the list: QWK Number (disabled for File bases), Save, Quit, then the fields.
  s.SendKeys("{Tab}{Tab}{Tab}NEWFILE{Tab}D:\\NEW{Tab}{Tab}{Tab}{Tab}33{Tab}{Tab}{Tab}");
  s.SendKeys("NET1{Enter}NET2{Tab}250{Tab}{Tab}{Up}");  // Max No, Tag, then HD/CD: CD -> HD
  ASSERT_TRUE(s.WaitForText("NET2"));
  SaveConfirmAndQuit(s);

  const std::string expected =
      Changed(f.OriginalRecord(fixture::kUploads), [](records::MessageBaseRecord& r) {
        r.SetText(records::BaseField::FileName, "NEWFILE");
        r.SetText(records::BaseField::Path, "D:\\NEW");
        r.SetNumber(records::BaseField::ReadSL, 33);
        r.SetNumber(records::BaseField::MaxNo, 250);
        r.SetNumber(records::BaseField::HdCd, 8224);
      });
  EXPECT_EQ(Visible(f.Record(fixture::kUploads)), Visible(expected));
  for (int n :
       {fixture::kGeneral, fixture::kSysop, fixture::kFido, fixture::kLocal, fixture::kTwin})
    EXPECT_EQ(f.Record(n), f.OriginalRecord(n)) << n;
  EXPECT_EQ(f.board.Read("NETS/NEWFILE.NET"), "NET1\r\nNET2\r\n");
  EXPECT_EQ(f.board.Read("NETS/UPLOADS.NET"), fixture::kUploadsList);
}

TEST(BrixdbmE2e, PassthruBaseSavedUnchangedBlanksOnlyPathAndFreq) {
  FixtureBoard f;
  VtermSession s(Brixdbm(f));
  ASSERT_TRUE(s.WaitForText("General Chat"));
  s.SendKeys("{Down}{Down}");
  ASSERT_TRUE(s.WaitForText("Fidonet Echoes"));
  s.SendKeys("{Tab}{Enter}");
  ASSERT_TRUE(s.WaitForText("Passthru")) << s.ScreenText();
  s.Alt('v');
  ASSERT_TRUE(s.WaitForText("Database updated.")) << s.ScreenText();
  s.Press(TermKey::Enter);
  s.Alt('q');
  EXPECT_EQ(s.WaitExit(), 0);
  const std::string expected =
      Changed(f.OriginalRecord(fixture::kFido), [](records::MessageBaseRecord& r) {
        r.SetText(records::BaseField::Path, "");
        r.SetNumber(records::BaseField::Freq, 0);
      });
  EXPECT_EQ(Visible(f.Record(fixture::kFido)), Visible(expected));
  EXPECT_FALSE(f.board.Exists("NETS/FIDO.NET"));
}

TEST(BrixdbmE2e, AFailedSaveReportsAndKeepsTheEdits) {
  FixtureBoard f;
  // Root writes into read-only directories: run the program as an unprivileged user then.
  std::vector<std::string> prefix;
  if (::geteuid() == 0) {
    prefix = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    for (const char* name : {"", "database.cfg", "DBGROUP.CFG", "syspaths.cfg", "NETS",
                             "NETS/GENERAL.NET", "NETS/UPLOADS.NET"}) {
      ASSERT_EQ(::chown((f.board / name).c_str(), 65534, 65534), 0) << name;
    }
  }
  VtermSession s(Brixdbm(f, 25, prefix));
  ASSERT_TRUE(s.WaitForText("General Chat")) << s.ScreenText();
  s.SendKeys("{Down}");
  ASSERT_TRUE(s.WaitForText("F - File Areas"));
  s.SendKeys("{Tab}{Enter}");
  ASSERT_TRUE(s.WaitForText("OLD2"));
  f.board.Chmod("NETS", 0555);
  s.SendKeys("{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}CHANGED LIST");
  ASSERT_TRUE(s.WaitForText("CHANGED LIST"));
  s.Alt('v');
  ASSERT_TRUE(s.WaitForText("Error 75")) << s.ScreenText();
  EXPECT_TRUE(s.WaitForText("Nothing was saved")) << s.ScreenText();
  s.Press(TermKey::Enter);
  ASSERT_TRUE(s.WaitFor([&] { return s.ScreenText().find("Error 75") == std::string::npos; }));
  EXPECT_TRUE(s.WaitForText("CHANGED LIST")) << s.ScreenText();
  EXPECT_EQ(f.board.Read("database.cfg"), f.bases);
  EXPECT_EQ(f.board.Read("NETS/UPLOADS.NET"), fixture::kUploadsList);
  EXPECT_EQ(f.board.Entries("NETS"), (std::vector<std::string>{"GENERAL.NET", "UPLOADS.NET"}));
  s.Alt('q');
  ASSERT_TRUE(s.WaitForText("Unsaved changes")) << s.ScreenText();
  s.SendKeys("y");
  EXPECT_EQ(s.WaitExit(), 0);
  f.board.Chmod("NETS", 0777);
}

TEST(BrixdbmE2e, TheMouseShowsABaseSavesItAndClosesTheConfirmation) {
  FixtureBoard f;
  VtermSession s(Brixdbm(f));
  ASSERT_TRUE(s.WaitForText("General Chat"));
  // "Sysop Corner" is the second base of the first group, on screen row 6.
  ASSERT_TRUE(s.DoubleClick(12, 6));
  ASSERT_TRUE(s.WaitFor([&] { return s.Row(13).find("SYSOP") != std::string::npos; }))
      << s.ScreenText();
  ASSERT_TRUE(s.Click(56, 8));  // the Save button
  ASSERT_TRUE(s.WaitForText("Database updated.")) << s.ScreenText();
  // The OK button of the box, once it is on the screen (columns count cells, rows are UTF-8).
  int okX = -1, okY = -1;
  ASSERT_TRUE(s.WaitFor([&] {
    for (int y = 0; y < s.Rows(); ++y) {
      const std::string row = s.Row(y);
      const std::size_t at = row.find("[ OK ]");
      if (at == std::string::npos) continue;
      okY = y;
      okX = 2;
      for (std::size_t i = 0; i < at; ++i)
        okX += (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80;
      return true;
    }
    return false;
  })) << s.ScreenText();
  ASSERT_TRUE(s.Click(okX, okY));
  ASSERT_TRUE(
      s.WaitFor([&] { return s.ScreenText().find("Database updated.") == std::string::npos; }));
  s.Alt('q');
  EXPECT_EQ(s.WaitExit(), 0);
  // A Message base saved as shown: only its Path and Freq are written blank and 0.
  EXPECT_EQ(Visible(f.Record(fixture::kSysop)),
            Visible(Changed(f.OriginalRecord(fixture::kSysop), [](records::MessageBaseRecord& r) {
              r.SetText(records::BaseField::Path, "");
              r.SetNumber(records::BaseField::Freq, 0);
            })));
  EXPECT_NE(f.Record(fixture::kSysop), f.OriginalRecord(fixture::kSysop)) << "its Freq was 1";
  for (int n :
       {fixture::kGeneral, fixture::kUploads, fixture::kFido, fixture::kLocal, fixture::kTwin})
    EXPECT_EQ(f.Record(n), f.OriginalRecord(n)) << n;
}

// --no-mouse and BRIXDBM_MOUSE=0 leave the mouse to the terminal, for its own selection and
// paste: no mouse reports are asked for, the window is drawn the same and the keys do all.
TEST(BrixdbmE2e, WithoutTheMouseTheTerminalKeepsItAndTheKeysWork) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string environment;
    bool mouse;
  };
  const Case cases[] = {
      {"by default", {}, "", true},
      {"--no-mouse", {"--no-mouse"}, "", false},
      {"BRIXDBM_MOUSE=0", {}, "BRIXDBM_MOUSE=0", false},
      {"BRIXDBM_MOUSE=1", {}, "BRIXDBM_MOUSE=1", true},
      {"--no-mouse after -C", {"-C", ".", "--no-mouse"}, "", false},
  };
  std::string firstScreen;
  for (const Case& c : cases) {
    FixtureBoard f;
    SessionOptions o = Brixdbm(f);
    o.argv.insert(o.argv.end(), c.args.begin(), c.args.end());
    if (!c.environment.empty()) o.environment.push_back(c.environment);
    VtermSession s(o);
    ASSERT_TRUE(ShowsRows(s, {{4, "A - Alpha Messages"}, {24, "Alt+Q Quit"}})) << c.what << "\n"
                                                                               << s.ScreenText();
    if (firstScreen.empty()) firstScreen = s.ScreenText();
    EXPECT_EQ(s.ScreenText(), firstScreen) << c.what;
    EXPECT_EQ(s.MouseReporting(), c.mouse) << c.what;
    // Mode 1000 (button reports), turned on as "\x1b[?1006;1000h" with the encoding mode.
    EXPECT_EQ(s.Output().find("1000h") != std::string::npos, c.mouse) << c.what;
    // Sysop Corner, the second base of the first group, shown by keys alone.
    s.SendKeys("{Tab}{Down}{Enter}");
    ASSERT_TRUE(s.WaitFor([&] { return s.Row(13).find("SYSOP") != std::string::npos; }))
        << c.what << "\n"
        << s.ScreenText();
    s.Alt('q');
    EXPECT_EQ(s.WaitExit(), 0) << c.what;
    EXPECT_EQ(f.board.Read("database.cfg"), f.bases) << c.what;
  }
}

// A paste reaches the program as a run of keys with no pause between them: its frame is drawn
// once it has all arrived, even when it ends with an Esc that waits for a letter, and Save
// writes exactly what was pasted.
TEST(BrixdbmE2e, APasteIntoTheNetworksBoxIsDrawnWhenItEndsAndSavedAsPasted) {
  FixtureBoard f;
  VtermSession s(Brixdbm(f));
  ASSERT_TRUE(ShowUploads(s)) << s.ScreenText();
  s.SendKeys("{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}");  // Networks, selected
  ASSERT_TRUE(s.WaitForText("Networks: one entry per line")) << s.ScreenText();

  std::string pasted;  // as the terminal sends it: a CR for each line break
  std::string saved;   // code page 437, CR LF between lines and after the last
  for (int line = 0; pasted.size() < 2000; ++line) {
    const std::string entry = "FIDONET 1:" + std::to_string(100 + line) + "/" +
                              std::to_string(line * 7) + " node " + std::to_string(line);
    pasted += entry + (line % 9 == 4 ? " caf\xC3\xA9" : "") + "\r";
    saved += entry + (line % 9 == 4 ? " caf\x82" : "") + "\r\n";
  }
  pasted += "LAST LINE";
  saved += "LAST LINE\r\n";
  s.SendBytes(pasted + "\x1b");  // Esc alone does nothing in the main window
  int lastY = -1;
  ASSERT_TRUE(s.WaitFor([&] {
    for (int y = 0; y < s.Rows(); ++y) {
      if (s.Row(y).find("│LAST LINE ") == std::string::npos) continue;
      lastY = y;
      return s.CursorY() == y && s.CharAt(s.CursorX() - 1, y) == U'E';
    }
    return false;
  })) << s.ScreenText();
  EXPECT_EQ(s.Row(lastY - 1).find("│FIDONET "), s.Row(lastY).find("│LAST LINE")) << s.ScreenText();

  SaveConfirmAndQuit(s);
  EXPECT_EQ(Visible(f.board.Read("NETS/UPLOADS.NET")), Visible(saved));
  EXPECT_EQ(f.board.Read("NETS/GENERAL.NET"), fixture::kGeneralList);
}

// A letter typed into Write SL is refused with a word on the status line, and 150 typed into
// the three cells of Read SL is shown whole and saved as 150.
TEST(BrixdbmE2e, NumberBoxesTakeNumbersAndShowThemWhole) {
  FixtureBoard f;
  VtermSession s(Brixdbm(f));
  ASSERT_TRUE(ShowUploads(s)) << s.ScreenText();
  // From the list: Save, Quit, File Name, Path, Long Name, dbres, Group, Read SL.
  s.SendKeys("{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}150");
  ASSERT_TRUE(s.WaitForText("Read SL:\u2502150\u2502")) << s.ScreenText();
  s.SendKeys("{Tab}w");
  ASSERT_TRUE(s.WaitForText("Write SL takes a number from -32768 to 32767")) << s.ScreenText();
  EXPECT_TRUE(s.WaitForText("Write SL:\u250230 \u2502")) << s.ScreenText();
  SaveConfirmAndQuit(s);
  const std::string expected =
      Changed(f.OriginalRecord(fixture::kUploads),
              [](records::MessageBaseRecord& r) { r.SetNumber(records::BaseField::ReadSL, 150); });
  EXPECT_EQ(Visible(f.Record(fixture::kUploads)), Visible(expected));
  EXPECT_EQ(f.Record(fixture::kUploads).substr(79, 2), std::string("\x1e\x00", 2))
      << "Write SL stays 30";
}

// TERM says xterm-256color, but the keys come as another terminal sends them (vt220, rxvt):
// they act as keys, and a sequence no key sends types nothing into the field.
TEST(BrixdbmE2e, KeysOfAnotherTerminalTypeNothingIntoAField) {
  FixtureBoard f;
  VtermSession s(Brixdbm(f));
  ASSERT_TRUE(ShowUploads(s)) << s.ScreenText();
  s.SendKeys("{Tab}{Tab}{Tab}{Tab}{Tab}");  // Long Name, "Uploads" selected
  ASSERT_TRUE(s.WaitForText("Long Name: the name callers see")) << s.ScreenText();
  // rxvt's Home, xterm's End, vt220's Home, two unknown sequences, rxvt's End, then a
  // Home and a Delete of vt220.
  s.SendBytes("\x1b[7~\x1b[F\x1b[1~\x1b[99~\x1b[?5u\x1b[8~\x1b[1~\x1b[3~X");
  ASSERT_TRUE(s.WaitForText("\u2502Xploads ")) << s.ScreenText();
  SaveConfirmAndQuit(s);
  const std::string expected = Changed(
      f.OriginalRecord(fixture::kUploads),
      [](records::MessageBaseRecord& r) { r.SetText(records::BaseField::LongName, "Xploads"); });
  EXPECT_EQ(Visible(f.Record(fixture::kUploads)), Visible(expected));
}

TEST(BrixdbmE2e, AResizedTerminalIsLaidOutAgainKeepingTheBaseShown) {
  FixtureBoard f;
  VtermSession s(Brixdbm(f, 25));
  ASSERT_TRUE(s.WaitForText("General Chat"));
  s.SendKeys("{Tab}{Enter}");
  ASSERT_TRUE(s.WaitFor([&] { return s.Row(13).find("GENERAL") != std::string::npos; }))
      << s.ScreenText();
  s.Resize(80, 43);
  ASSERT_TRUE(ShowsRows(s, {{4 + 43 - 17, "Group:"}, {4 + 43 - 16, "GENERAL"}, {41, "╚═"}}))
      << s.ScreenText();
  s.Resize(80, 22);  // too small by one row: a notice, and the program waits
  ASSERT_TRUE(s.WaitForText("Terminal too small: 80 x 23 needed, now 80 x 22")) << s.ScreenText();
  s.Resize(80, 23);  // the smallest size: laid out again, the lower block under the buttons
  ASSERT_TRUE(ShowsRows(s, {{4 + 23 - 17, "Group:"}, {4 + 23 - 16, "GENERAL"}, {21, "╚═"}}))
      << s.ScreenText();
  s.Resize(80, 25);
  ASSERT_TRUE(s.WaitFor([&] { return s.Row(13).find("GENERAL") != std::string::npos; }))
      << s.ScreenText();
  s.Alt('q');
  EXPECT_EQ(s.WaitExit(), 0);
}

TEST(BrixdbmE2e, RefusalsTouchNoFile) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int columns, rows;
    const char* message;
    std::vector<std::string> environment = {"TERM=xterm-256color", "LANG=C.UTF-8"};
  };
  // A printing terminal's description, compiled by the terminal database's own compiler.
  test::TempDir terminfo;
  terminfo.Write("printing.src",
                 "printing-test|a printing terminal,\n\thc, cols#80,\n\tbel=^G, cr=\\r,\n");
  const std::string tic = "tic -o '" + terminfo.Path().string() + "' '" +
                          (terminfo.Path() / "printing.src").string() + "'";
  ASSERT_EQ(std::system(tic.c_str()), 0) << tic;
  const std::string cannotMove =
      "brixdbm: the terminal type \"dumb\" cannot move the cursor; it needs a terminal that can "
      "move the cursor, such as xterm\r\n";
  const std::vector<Case> cases = {
      {"terminal too narrow", {}, 79, 25, "at least 80 columns and 23 rows"},
      {"terminal too short", {}, 80, 22, "at least 80 columns and 23 rows"},
      {"unknown option", {"--bogus"}, 80, 25, "unknown option --bogus"},
      {"missing value", {"--drive"}, 80, 25, "needs a value"},
      {"TERM=dumb", {}, 80, 25, cannotMove.c_str(), {"TERM=dumb", "LANG=C.UTF-8"}},
      {"no TERM", {}, 80, 25, "brixdbm: TERM is not set;", {"LANG=C.UTF-8"}},
      {"an unknown type",
       {},
       80,
       25,
       "type \"no-such-terminal\" is unknown",
       {"TERM=no-such-terminal", "LANG=C.UTF-8"}},
      {"a printing terminal",
       {},
       80,
       25,
       "type \"printing-test\" cannot move the cursor",
       {"TERM=printing-test", "TERMINFO=" + terminfo.Path().string()}},
  };
  for (const Case& c : cases) {
    test::TempDir empty;
    SessionOptions o = BrixdbmIn(empty.Path().string(), c.args);
    o.columns = c.columns;
    o.rows = c.rows;
    o.environment = c.environment;
    VtermSession s(o);
    EXPECT_EQ(s.WaitExit(), 2) << c.what;
    EXPECT_NE(s.Output().find(c.message), std::string::npos) << c.what << ": " << s.Output();
    EXPECT_TRUE(empty.Entries().empty()) << c.what;
  }
}

// The window reads its keys from standard input and draws on standard output: started in a
// terminal with either of them a file, it says what it needs and opens nothing.
TEST(BrixdbmE2e, AStandardStreamThatIsNoTerminalIsRefused) {
  struct Case {
    const char* what;
    const char* redirection;
  };
  const Case cases[] = {
      {"standard output a file", ">\"$1/out.txt\""},
      {"standard input a file", "</dev/null"},
      {"both", "</dev/null >\"$1/out.txt\""},
  };
  for (const Case& c : cases) {
    FixtureBoard f;
    const test::TempDir elsewhere;
    VtermSession s(Brixdbm(f, 25,
                           {"/bin/sh", "-c", std::string("exec \"$0\" ") + c.redirection,
                            BRIX_BINARY, elsewhere.Path().string()}));
    // Brixdbm puts the binary once more after the shell's arguments, where the shell ignores it.
    EXPECT_EQ(s.WaitExit(), 2) << c.what;
    EXPECT_NE(s.Output().find("brixdbm: needs a terminal (use --dump for a report without one)"),
              std::string::npos)
        << c.what << ": " << s.Output();
    EXPECT_FALSE(f.board.Exists("nettemp.dat")) << c.what;
    EXPECT_EQ(f.board.Read("database.cfg"), f.bases) << c.what;
  }
}

// Nothing but the one line reaches a terminal that cannot move the cursor: curses never
// starts, so no set-up sequence is sent.
TEST(BrixdbmE2e, ADumbTerminalGetsOneLineAndNoControlSequence) {
  FixtureBoard f;
  SessionOptions o = Brixdbm(f);
  o.environment = {"TERM=dumb", "LANG=C.UTF-8"};
  VtermSession s(o);
  EXPECT_EQ(s.WaitExit(), 2);
  const std::string out = s.Output();
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_FALSE(f.board.Exists("nettemp.dat"));
  EXPECT_EQ(f.board.Read("database.cfg"), f.bases);
}

// NO_COLOR set and not empty: the style of a terminal without colours, on every cell; the
// focus still shows, reversed. Empty, it is as if unset.
TEST(BrixdbmE2e, NoColorGivesTheMonochromeStyle) {
  struct Case {
    const char* what;
    std::vector<std::string> environment;
    bool colours;
  };
  const Case cases[] = {
      {"NO_COLOR=1", {"TERM=xterm-256color", "LANG=C.UTF-8", "NO_COLOR=1"}, false},
      {"NO_COLOR=yes", {"TERM=xterm-256color", "LANG=C.UTF-8", "NO_COLOR=yes"}, false},
      {"NO_COLOR empty", {"TERM=xterm-256color", "LANG=C.UTF-8", "NO_COLOR="}, true},
      {"a terminal without colours", {"TERM=xterm-mono", "LANG=C.UTF-8"}, false},
  };
  for (const Case& c : cases) {
    FixtureBoard f;
    SessionOptions o = Brixdbm(f);
    o.environment = c.environment;
    VtermSession s(o);
    ASSERT_TRUE(ShowsRows(s, {{4, "A - Alpha Messages"}, {24, "Alt+Q Quit"}})) << c.what << "\n"
                                                                               << s.ScreenText();
    bool anyColour = false;
    bool anyReverse = false;
    for (int y = 0; y < s.Rows(); ++y) {
      for (int x = 0; x < s.Columns(); ++x) {
        const CellStyle style = s.CellColors(x, y);
        if (style.fg != -1 || style.bg != -1) anyColour = true;
        if (style.reverse) anyReverse = true;
      }
    }
    EXPECT_EQ(anyColour, c.colours) << c.what;
    // The group box has the focus: its text is drawn selected, reversed where colours are not.
    EXPECT_EQ(anyReverse, !c.colours) << c.what;
    s.Alt('q');
    EXPECT_EQ(s.WaitExit(), 0) << c.what;
  }
}

}  // namespace
}  // namespace brix::e2e
