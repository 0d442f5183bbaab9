// The curses backend in a real terminal emulator, through the probe program that shows
// every event it receives.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "e2e/session_support.hpp"
#include "e2e/vterm_session.hpp"

namespace brix::e2e {
namespace {

SessionOptions ProbeOptions(std::string lang = "C.UTF-8", int columns = 80, int rows = 25,
                            std::string term = "xterm-256color") {
  SessionOptions o;
  o.argv = {BRIX_CURSES_PROBE};
  o.environment = {"TERM=" + term, "LANG=" + lang};
  o.columns = columns;
  o.rows = rows;
  return o;
}

// The probe numbers its events, so each step can wait for exactly its own.
class Probe {
 public:
  explicit Probe(const SessionOptions& options) : session(options) {}
  bool Started() { return FrameAfter(0); }
  // Waits for the whole frame drawn after event number `count`.
  bool FrameAfter(int count) {
    const std::string tag = "Bottom row, event #" + std::to_string(count) + ".";
    // The bottom row comes last, then its last cell, then the caret goes back to its place.
    return session.WaitFor([&] {
      return session.Row(session.Rows() - 1).find(tag) == 0 &&
             session.CharAt(session.Columns() - 1, session.Rows() - 1) == U'Z' &&
             session.CursorX() == 5 && session.CursorY() == 10;
    });
  }
  // Waits for event number `count` and returns its description.
  std::string LastAfter(int count) {
    if (!FrameAfter(count))
      return "(no event #" + std::to_string(count) + "; screen:\n" + session.ScreenText() + ")";
    const std::string row = session.Row(5);
    return row.substr(6, row.find(" #") - 6);
  }
  VtermSession session;
};

TEST(CursesBackend, KeysArriveAsTheFormsLayerExpects) {
  struct Case {
    const char* keys;
    const char* event;
  };
  const Case cases[] = {
      {"a", "Char 61"},
      {"Z", "Char 5A"},
      {"\u00E9", "Char 82"},  // typed Unicode becomes its code page 437 byte
      {"\u2502", "Char B3"},
      {"\u263A", "Char 01"},
      {"{Enter}", "Char 0D"},
      {"{Esc}", "Char 1B"},
      {"{Tab}", "Key Tab"},
      {"{BTab}", "Key BackTab shift"},
      {"{BS}", "Key Backspace"},
      {"{M-q}", "Char 71 alt"},
      {"{M-Q}", "Char 51 alt"},
      {"{M-1}", "Char 31 alt"},
      {"{C-a}", "Char 01 ctrl"},
      {"{Up}", "Key Up"},
      {"{Down}", "Key Down"},
      {"{Left}", "Key Left"},
      {"{Right}", "Key Right"},
      {"{Home}", "Key Home"},
      {"{End}", "Key End"},
      {"{PgUp}", "Key PageUp"},
      {"{PgDn}", "Key PageDown"},
      {"{Ins}", "Key Insert"},
      {"{Del}", "Key Delete"},
      {"{M-Down}", "Key Down alt"},
      {"{S-Left}", "Key Left shift"},
      {"{C-Right}", "Key Right ctrl"},
      {"{F1}", "Key F1"},
      {"{F4}", "Key F4"},
      {"{F10}", "Key F10"},
      {"{F12}", "Key F12"},
      {"{S-F3}", "Key F3 shift"},
  };
  Probe probe(ProbeOptions());
  ASSERT_TRUE(probe.Started()) << probe.session.ScreenText();
  int count = 0;
  for (const Case& c : cases) {
    probe.session.SendKeys(c.keys);
    EXPECT_EQ(probe.LastAfter(++count), c.event) << "keys " << c.keys;
  }
}

TEST(CursesBackend, AltAsAnEscapePrefix) {
  // Terminals without xterm's modifier codes send Alt+key as ESC and the key.
  struct Case {
    const char* bytes;
    const char* event;
  };
  const Case cases[] = {
      {"\x1b\x1bOB", "Key Down alt"},  // ESC, then Down in application cursor mode
      {"\x1b\x1bOP", "Key F1 alt"},
      {"\x1b\xc3\xa9", "Char 82 alt"},  // ESC, then e acute in UTF-8
      {"\x1b\t", "Key Tab alt"},
  };
  Probe probe(ProbeOptions());
  ASSERT_TRUE(probe.Started());
  int count = 0;
  for (const Case& c : cases) {
    probe.session.SendBytes(c.bytes);
    EXPECT_EQ(probe.LastAfter(++count), c.event) << "case " << count;
  }
}

// A terminal need not be the type TERM names (xterm-256color inside tmux or screen, a login
// from another terminal): the keys of vt220, rxvt and the Linux console arrive as keys, and
// a sequence no key sends reaches no control.
TEST(CursesBackend, SequencesOfOtherTerminalsAreKeysWhateverTermSays) {
  struct Case {
    const char* bytes;
    const char* event;
  };
  const Case cases[] = {
      {"\x1b[4~", "Key End"},
      {"\x1b[1~", "Key Home"},
      {"\x1b[7~", "Key Home"},
      {"\x1b[8~", "Key End"},
      {"\x1b[2~", "Key Insert"},
      {"\x1b[3~", "Key Delete"},
      {"\x1b[5~", "Key PageUp"},
      {"\x1b[11~", "Key F1"},
      {"\x1b[[A", "Key F1"},
      {"\x1b[24~", "Key F12"},
      {"\x1b[2$", "Key Insert shift"},
      {"\x1b[99~\x1b[?5uq", "Char 71"},                  // two unknown sequences make no event
      {"\x1b[200~a\xc3\xa9\x1b[201~", "Paste a\u00E9"},  // a bracketed paste, one event
  };
  Probe probe(ProbeOptions());
  ASSERT_TRUE(probe.Started());
  int count = 0;
  for (const Case& c : cases) {
    probe.session.SendBytes(c.bytes);
    EXPECT_EQ(probe.LastAfter(++count), c.event) << "case " << count;
  }
}

TEST(CursesBackend, TwoEscapesAreTwoEscKeys) {
  Probe probe(ProbeOptions());
  ASSERT_TRUE(probe.Started());
  probe.session.SendBytes("\x1b\x1b");
  EXPECT_EQ(probe.LastAfter(2), "Char 1B");
  EXPECT_NE(probe.session.Row(6).find("History: Char 1B | Char 1B |"), std::string::npos)
      << probe.session.Row(6);
}

TEST(CursesBackend, CharacterWithoutAByteIsRefusedWithABeep) {
  Probe probe(ProbeOptions());
  ASSERT_TRUE(probe.Started());
  const int bells = probe.session.Bells();
  probe.session.Type("\u20AC");  // euro sign: not in code page 437
  ASSERT_TRUE(probe.session.WaitFor([&] { return probe.session.Bells() > bells; }));
  probe.session.Type("b");
  EXPECT_EQ(probe.LastAfter(1), "Char 62") << "the refused character must not become an event";
}

TEST(CursesBackend, GlyphsShownAndControlBytesNeverSent) {
  Probe probe(ProbeOptions());
  ASSERT_TRUE(probe.Started());
  VtermSession& s = probe.session;
  EXPECT_EQ(s.Row(0).substr(0, s.Row(0).find("  ")),
            "Glyphs:\u263A\u00E9\u2502\u2588\u266A\u2022\u00A0|\u2190[2J|\u00A2");
  EXPECT_EQ(s.Row(1).substr(0, std::string("\u250C\u2500\u2510\u2554\u2550\u2557").size()),
            "\u250C\u2500\u2510\u2554\u2550\u2557");
  // The probe's ESC [ 2 J would have cleared the screen if it had reached the terminal.
  EXPECT_NE(s.ScreenText().find("Last: none"), std::string::npos);
  EXPECT_EQ(s.Output().find("\x1b[2J|"), std::string::npos);
  EXPECT_EQ(s.CharAt(79, 24), U'Z') << "bottom-right cell";
  EXPECT_EQ(s.Row(0).substr(0, 7), "Glyphs:")
      << "writing the bottom-right cell scrolled the screen";
  EXPECT_EQ(s.CursorX(), 5);
  EXPECT_EQ(s.CursorY(), 10);
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_TRUE(s.AltScreen());
}

TEST(CursesBackend, PaletteMappedOntoTerminalColours) {
  struct Case {
    int palette;
    int ansi;
  };
  // Text-mode order: 1 blue, 3 cyan, 4 red, 6 brown; the terminal's: 1 red, 3 yellow, 4 blue, 6
  // cyan.
  const Case cases[] = {{0, 0}, {1, 4},  {2, 2},   {3, 6},   {4, 1},  {5, 5},   {6, 3},   {7, 7},
                        {8, 8}, {9, 12}, {10, 10}, {11, 14}, {12, 9}, {13, 13}, {14, 11}, {15, 15}};
  Probe probe(ProbeOptions());
  ASSERT_TRUE(probe.Started());
  for (const Case& c : cases) {
    const CellStyle style = probe.session.CellColors(10 + c.palette, 1);
    EXPECT_EQ(style.bg, c.ansi) << "background, palette " << c.palette;
    const auto fg = cases[15 - c.palette];
    EXPECT_EQ(style.fg, fg.ansi) << "foreground, palette " << fg.palette;
  }
}

TEST(CursesBackend, EightColourTerminalShowsBrightForegroundsBold) {
  struct Case {
    int palette;  // background `palette`, foreground 15 - palette
    int ansiBg;
    int ansiFg;
    bool bold;
  };
  const Case cases[] = {{0, 0, 7, true},  {1, 4, 3, true},  {6, 3, 4, true},   {7, 7, 0, true},
                        {8, 0, 7, false}, {9, 4, 3, false}, {14, 3, 4, false}, {15, 7, 0, false}};
  Probe probe(ProbeOptions("C.UTF-8", 80, 25, "xterm"));
  ASSERT_TRUE(probe.Started());
  for (const Case& c : cases) {
    const CellStyle style = probe.session.CellColors(10 + c.palette, 1);
    EXPECT_EQ(style.bg, c.ansiBg) << "palette " << c.palette;
    EXPECT_EQ(style.fg, c.ansiFg) << "palette " << c.palette;
    EXPECT_EQ(style.bold, c.bold) << "palette " << c.palette;
  }
  EXPECT_FALSE(probe.session.CellColors(30, 1).reverse) << "colours already show the selection";
}

TEST(CursesBackend, TerminalWithoutColoursShowsFlaggedCellsReversed) {
  Probe probe(ProbeOptions("C.UTF-8", 80, 25, "vt100"));
  ASSERT_TRUE(probe.Started()) << probe.session.ScreenText();
  EXPECT_TRUE(probe.session.CellColors(30, 1).reverse);
  EXPECT_FALSE(probe.session.CellColors(10, 1).reverse);
  EXPECT_EQ(probe.session.CellColors(10, 1).bg, -1);
}

TEST(CursesBackend, ClosedTerminalEndsTheProgram) {
  Probe probe(ProbeOptions());
  ASSERT_TRUE(probe.Started());
  probe.session.HangUp();
  EXPECT_EQ(probe.session.WaitExit(), 128 + SIGHUP);
}

TEST(CursesBackend, MouseClicksDoubleClicksAndWheel) {
  Probe probe(ProbeOptions());
  ASSERT_TRUE(probe.Started());
  VtermSession& s = probe.session;
  ASSERT_TRUE(s.MouseReporting()) << "the backend did not enable the mouse";
  ASSERT_TRUE(s.Click(10, 3));
  EXPECT_EQ(probe.LastAfter(2), "Click 10,3");
  ASSERT_TRUE(s.DoubleClick(20, 4));
  EXPECT_EQ(probe.LastAfter(6), "DoubleClick 20,4");
  EXPECT_NE(s.Row(6).find("Press 20,4 | Click 20,4 | Press 20,4 | DoubleClick 20,4 |"),
            std::string::npos)
      << s.Row(6);
  ASSERT_TRUE(s.Wheel(30, 8, true));
  EXPECT_EQ(probe.LastAfter(7), "WheelUp 30,8");
  ASSERT_TRUE(s.Wheel(30, 8, false));
  EXPECT_EQ(probe.LastAfter(8), "WheelDown 30,8");
  // A release away from the press is no click.
  s.SendBytes("\x1b[<0;41;2M\x1b[<0;45;2m");
  EXPECT_EQ(probe.LastAfter(10), "Release 44,1");
}

TEST(CursesBackend, ResizeReportedAndSmallTerminalGetsANotice) {
  Probe probe(ProbeOptions());
  ASSERT_TRUE(probe.Started());
  VtermSession& s = probe.session;
  s.Resize(80, 43);
  EXPECT_EQ(probe.LastAfter(1), "Resize");
  EXPECT_TRUE(s.WaitForText("Size: 80x43"));
  EXPECT_EQ(s.Row(42).substr(0, 10), "Bottom row");  // the frame after event #1 is drawn
  EXPECT_EQ(s.CharAt(79, 42), U'Z');

  s.Resize(60, 15);
  ASSERT_TRUE(s.WaitForText("Terminal too small: 80 x 23 needed, now 60 x 15")) << s.ScreenText();
  s.SendKeys("abc{Tab}");  // swallowed while the terminal is too small
  s.Resize(79, 25);
  ASSERT_TRUE(s.WaitForText("now 79 x 25"));
  s.Resize(80, 22);  // one row short of the smallest size
  ASSERT_TRUE(s.WaitForText("now 80 x 22"));
  s.Resize(100, 50);
  EXPECT_EQ(probe.LastAfter(2), "Resize");
  EXPECT_TRUE(s.WaitForText("Size: 100x50"));
  EXPECT_EQ(s.ScreenText().find("too small"), std::string::npos);
  s.SendKeys("z");
  EXPECT_EQ(probe.LastAfter(3), "Char 7A");
}

TEST(CursesBackend, TooSmallAtStartShowsTheNoticeFirst) {
  Probe probe(ProbeOptions("C.UTF-8", 80, 22));
  ASSERT_TRUE(probe.session.WaitForText("Terminal too small: 80 x 23 needed, now 80 x 22"));
  probe.session.Resize(80, 23);
  EXPECT_EQ(probe.LastAfter(1), "Resize");
}

TEST(CursesBackend, NonUtf8LocaleUsesLineDrawingAndAsciiStandIns) {
  Probe probe(ProbeOptions("C"));
  ASSERT_TRUE(probe.Started()) << probe.session.ScreenText();
  VtermSession& s = probe.session;
  // Frames come through the terminal's line-drawing set, which the emulator shows as lines.
  EXPECT_EQ(s.Row(1).substr(0, std::string("\u250C\u2500\u2510\u250C\u2500\u2510").size()),
            "\u250C\u2500\u2510\u250C\u2500\u2510");
  const std::string row = s.Row(0);
  EXPECT_EQ(row.substr(0, 9), "Glyphs:oe") << row;
  EXPECT_NE(row.find("|<[2J|c"), std::string::npos) << row;
  for (char c : s.Output()) {
    EXPECT_FALSE(static_cast<unsigned char>(c) >= 0x80) << "a byte beyond ASCII was sent";
    if (static_cast<unsigned char>(c) >= 0x80) break;
  }
}

TEST(CursesBackend, TerminalRestoredOnEveryWayOut) {
  struct Case {
    const char* name;
    const char* keys;  // nullptr: send `signal` instead
    int signal;
    int exitStatus;
  };
  const Case cases[] = {
      {"return from main", "{M-x}", 0, 7},
      {"exit() from a routine", "{C-e}", 0, 5},
      {"uncaught exception", "{C-t}", 0, 128 + SIGABRT},
      {"SIGTERM", nullptr, SIGTERM, 128 + SIGTERM},
      {"SIGHUP", nullptr, SIGHUP, 128 + SIGHUP},
      {"SIGINT", nullptr, SIGINT, 128 + SIGINT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe probe(ProbeOptions());
    ASSERT_TRUE(probe.Started());
    if (c.keys) {
      probe.session.SendKeys(c.keys);
    } else {
      probe.session.Signal(c.signal);
    }
    EXPECT_EQ(probe.session.WaitExit(), c.exitStatus);
    ExpectTerminalRestored(probe.session);
  }
}

TEST(CursesBackend, UnknownTerminalTypeMeansNoDisplay) {
  SessionOptions options = ProbeOptions("C.UTF-8", 80, 25, "no-such-terminal");
  // ncurses keeps the allocation of a failed newterm; the program ends right after.
  options.environment.push_back("ASAN_OPTIONS=detect_leaks=0");
  VtermSession s(options);
  EXPECT_EQ(s.WaitExit(), 2);
  const termios modes = s.TerminalModes();
  EXPECT_TRUE((modes.c_lflag & ECHO) && (modes.c_lflag & ICANON)) << "terminal modes changed";
}

TEST(CursesBackend, SignalsHeldBackWhileAFileIsWritten) {
  Probe probe(ProbeOptions());
  ASSERT_TRUE(probe.Started());
  VtermSession& s = probe.session;
  s.SendKeys("{C-d}");
  ASSERT_EQ(probe.LastAfter(1), "Signals held");
  s.Signal(SIGTERM);
  s.SendKeys("k");
  EXPECT_EQ(probe.LastAfter(2), "Signals held, got Char 6B") << "the held signal ended the program";
  s.SendKeys("m");  // the section ends: the held signal takes effect
  EXPECT_EQ(s.WaitExit(), 128 + SIGTERM);
  ExpectTerminalRestored(s);
}

TEST(CursesBackend, NoTerminalMeansNoDisplay) {
  const std::string command = std::string(BRIX_CURSES_PROBE) + " </dev/null >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace brix::e2e
