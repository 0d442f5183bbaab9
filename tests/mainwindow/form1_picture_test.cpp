// Form1 as the operator sees it, drawn whole: each picture is the window's design written
// out row by row (the lower block moved to the foot of the screen, the fields of the base
// shown filled in), held against the screen the real routines draw on the scripted terminal.
// Colours are checked at named cells.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mainwindow/base_fixture.hpp"
#include "test_support/fixture_board.hpp"
#include "test_support/screen_picture.hpp"

namespace brix::testing {
namespace {

// Holds the board and the window of one test. A test first fills f, through Open or by itself, may
// then show a base, then calls Screen(), which redraws, and only after that reads single cells
// with At or ExpectCells, which do not redraw. GoogleTest builds a new object of this class for
// each test, so no window carries over from one test to the next.
class Form1PictureTest : public ::testing::Test {
 protected:
  // The fixture board opened on a screen of `rows` rows.
  ShowSaveFixture& Open(int rows) {
    // The row count goes in at construction, before the window is opened, because the layout
    // depends on it: the lower block starts at row 12 on a screen of 25 rows and at row 37 on one
    // of 50.
    f = std::make_unique<ShowSaveFixture>(rows);
    fixture::Write(f->Board());
    // This is EXPECT because GoogleTest's ASSERT macros leave the function with a plain return,
    // which does not compile in a function that returns a reference. A failed start is recorded
    // and the test goes on, so the picture checks after it may fail too. The first failure is then
    // the one to look at.
    EXPECT_EQ(f->Start(), std::nullopt);
    // Handing back the fixture lets a test chain ShowItem onto Open; f keeps the ownership.
    return *f;
  }
  // Gives the screen as text, one string for each row from the top, blanks at the edges included.
  // It carries characters only: two cells that differ in colour alone come out the same, which is
  // why the tests add probes for the colours.
  std::vector<std::string> Screen() {
    // Brings the grid up to date with the controls before it is read. The cell checks later in a
    // test read this same grid and rely on the redraw having happened here.
    f->App().Redraw();
    std::vector<std::string> rows;
    for (int y = 0; y < f->App().ScreenRows(); ++y) rows.push_back(f->App().Screen().RowText(y));
    // Whatever value the variable has, the rows are printed, as getenv gives null only when it is
    // not set. The bars at both ends make the blanks at the edges visible, which helps when a
    // picture has to be written anew.
    if (std::getenv("BRIX_SHOW_SCREEN")) {
      for (const std::string& row : rows) std::printf("|%s|\n", row.c_str());
    }
    return rows;
  }
  // Takes the column and row of the whole screen, counted from 0, not a place inside the window.
  // It reads the grid as last drawn, so Screen() has to be called first.
  const forms::Cell& At(int x, int y) { return f->App().Screen().At(x, y); }

  // Null until Open or the test itself fills it, which has to happen before Screen or At is
  // called.
  std::unique_ptr<ShowSaveFixture> f;
};

// One cell and the look it must have. The tests fill the members by position, so their order
// matters: the Quit access key probe with 55, 5, 4, 7, false means column 55, row 5, foreground 4
// on background 7, not dim. A new member put in the middle would shift the meaning of the values
// after it.
struct Probe {
  const char* what;
  // Screen positions can be counted off the picture strings. On row 12 of the 25 row pictures the
  // window's frame is at column 6, four blanks follow, and the G of Group: stands at column 11,
  // where the panel label probe looks.
  int x, y;
  forms::Color fg, bg;
  // True in each probe of a disabled control in these tests, together with foreground 8, and false
  // in the others. A disabled control is thus marked in two ways, and both are checked.
  bool dim;
};

// Goes through the whole list even after a failure, so one wrong colour does not hide the next;
// the text in what tells the failures apart. The grid has to be current on entry. The tests see to
// that by comparing Screen() with the picture first, and swapping the two calls would lose that
// redraw.
void ExpectCells(const forms::CellGrid& screen, const std::vector<Probe>& probes) {
  for (const Probe& p : probes) {
    const forms::Cell& cell = screen.At(p.x, p.y);
    EXPECT_EQ(cell.fg, p.fg) << p.what;
    EXPECT_EQ(cell.bg, p.bg) << p.what;
    EXPECT_EQ(cell.dim, p.dim) << p.what;
  }
}

// The state before any base is shown: the first group and its first base are selected, the fields
// of the lower block are empty and Save is disabled. The focus is in the group box, so the status
// line carries the group box's help text.
TEST_F(Form1PictureTest, OpenedOn25Rows) {
  Open(25);
  // The index of a string is the row number the probes use. The window takes rows 2 to 23 and
  // columns 6 to 65, and row 24 is the status line. Each string spans the full 80 columns, so a
  // blank missing at the right end makes a row differ as well.
  const std::vector<std::string> picture = {
      "                                                                                ",
      "                                                                                ",
      "      ╔═════════════════ Brix Database Manager ══════════════════╗              ",
      "      ║                                                          ║              ",
      "      ║  A - Alpha Messages                       ↓┌───────────┐ ║              ",
      "      ║  General Chat                              │   Quit    │ ║              ",
      "      ║  Sysop Corner                              └───────────┘ ║              ",
      "      ║  General Chat                              ┌───────────┐ ║              ",
      "      ║                                            │   Save    │ ║              ",
      "      ║                                            └───────────┘ ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║    Group:│   │ DB Type:│                │     dbres│   │ ║              ",
      "      ║File Name:│        │ Path:│                             │ ║              ",
      "      ║Long Name:│                                │              ║              ",
      "      ║   Max No:│     │ Read SL:│   │ Write SL:│   │  Age:│   │ ║              ",
      "      ║      Tag:│    │  H/R/A:    ↓ QWK Number:│    │  Co:│   │ ║              ",
      "      ║Validate?:      ↓ Freq?:      ↓ HD/CD:     ↓              ║              ",
      "      ║          ┌─────────────────────────────────────────────┐ ║              ",
      "      ║ Networks:│                                             │ ║              ",
      "      ║          │                                             │ ║              ",
      "      ║          │                                             │ ║              ",
      "      ║          └─────────────────────────────────────────────┘ ║              ",
      "      ╚══════════════════════════════════════════════════════════╝              ",
      " F1 Help  Alt+V Save  Alt+Q Quit │ Group: Up/Down or Alt+Down picks             ",
  };
  EXPECT_TRUE(SamePicture(picture, Screen()));
  // These looks cannot be told from the text. Foreground 15 on 1 is the look of the focus, while
  // the list, which has a selection but not the focus, uses 15 on 8. The dbres label is spelled
  // out in the picture, yet 5 on 5 makes it invisible to the operator. The cell at column 7, row
  // 22 is a blank, so its colours are all that shows the disabled box there. On the status line
  // the key hints use foreground 0 and the help text after the bar uses 15.
  ExpectCells(f->App().Screen(), {
                                     {"desktop", 2, 12, 7, 0, false},
                                     {"window frame", 6, 12, 0, 7, false},
                                     {"window inside", 64, 12, 0, 7, false},
                                     {"group box text, focused and selected", 9, 4, 15, 1, false},
                                     {"first base selected", 9, 5, 15, 8, false},
                                     {"base list", 9, 6, 0, 7, false},
                                     {"Quit caption", 56, 5, 0, 7, false},
                                     {"Quit access key", 55, 5, 4, 7, false},
                                     {"Save disabled", 55, 8, 8, 7, true},
                                     {"panel label", 11, 12, 0, 5, false},
                                     {"panel gap", 27, 13, 0, 5, false},
                                     {"box frame", 17, 12, 0, 5, false},
                                     {"DB Type label disabled", 23, 12, 8, 5, true},
                                     {"DB Type box disabled", 31, 12, 8, 5, true},
                                     {"dbres label hidden in the panel", 54, 12, 5, 5, false},
                                     {"networks box", 17, 18, 0, 5, false},
                                     {"combo arrow", 23, 17, 0, 7, false},
                                     {"bottom left box disabled", 7, 22, 8, 5, true},
                                     {"status hints", 1, 24, 0, 3, false},
                                     {"status help", 43, 24, 15, 3, false},
                                 });
}

// The demo board that the README opens: its first group and that group's five bases in file
// order, in a list six rows high on 25 rows; the rest of the window as on any board.
TEST_F(Form1PictureTest, TheDemoBoardOpened) {
  // Built here and not through Open, because Open would write the fixture board into the directory
  // where the demo board belongs.
  f = std::make_unique<ShowSaveFixture>(25);
  // The files have to be there before Start, since the groups and bases in the picture come from
  // them.
  CopyDemoBoard(f->Board().Dir());
  // A test body returns void, so ASSERT can be used here: without an opened window the picture
  // below would tell nothing.
  ASSERT_EQ(f->Start(), std::nullopt);
  // The five bases fill rows 5 to 9, and the list's sixth row, row 10, stays blank. Row 11 is the
  // gap above the lower block. The list and the inside of the window share the same colours, so
  // its lower edge cannot be seen in the picture.
  const std::vector<std::string> picture = {
      "                                                                                ",
      "                                                                                ",
      "      ╔═════════════════ Brix Database Manager ══════════════════╗              ",
      "      ║                                                          ║              ",
      "      ║  A - General Discussion                   ↓┌───────────┐ ║              ",
      "      ║  General Chat                              │   Quit    │ ║              ",
      "      ║  Sysop Corner                              └───────────┘ ║              ",
      "      ║  Games & Door Talk                         ┌───────────┐ ║              ",
      "      ║  Over 18 Lounge                            │   Save    │ ║              ",
      "      ║  New Users                                 └───────────┘ ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║    Group:│   │ DB Type:│                │     dbres│   │ ║              ",
      "      ║File Name:│        │ Path:│                             │ ║              ",
      "      ║Long Name:│                                │              ║              ",
      "      ║   Max No:│     │ Read SL:│   │ Write SL:│   │  Age:│   │ ║              ",
      "      ║      Tag:│    │  H/R/A:    ↓ QWK Number:│    │  Co:│   │ ║              ",
      "      ║Validate?:      ↓ Freq?:      ↓ HD/CD:     ↓              ║              ",
      "      ║          ┌─────────────────────────────────────────────┐ ║              ",
      "      ║ Networks:│                                             │ ║              ",
      "      ║          │                                             │ ║              ",
      "      ║          │                                             │ ║              ",
      "      ║          └─────────────────────────────────────────────┘ ║              ",
      "      ╚══════════════════════════════════════════════════════════╝              ",
      " F1 Help  Alt+V Save  Alt+Q Quit │ Group: Up/Down or Alt+Down picks             ",
  };
  EXPECT_TRUE(SamePicture(picture, Screen()));
}

// Checks that a taller screen stretches the window in the middle only. The group box and the
// buttons keep their rows, the lower block keeps its distance from the bottom edge, and the status
// line moves to the last row.
TEST_F(Form1PictureTest, OpenedOn50Rows) {
  Open(50);
  // The 25 extra rows all go in between the two blocks: the Group: row moves from 12 to 37, the
  // bottom edge from 23 to 48 and the status line from 24 to 49. Counting the blank rows is the
  // quickest check when this picture is edited: there are 27 of them, rows 10 to 36, against 2 on
  // the small screen.
  const std::vector<std::string> picture = {
      "                                                                                ",
      "                                                                                ",
      "      ╔═════════════════ Brix Database Manager ══════════════════╗              ",
      "      ║                                                          ║              ",
      "      ║  A - Alpha Messages                       ↓┌───────────┐ ║              ",
      "      ║  General Chat                              │   Quit    │ ║              ",
      "      ║  Sysop Corner                              └───────────┘ ║              ",
      "      ║  General Chat                              ┌───────────┐ ║              ",
      "      ║                                            │   Save    │ ║              ",
      "      ║                                            └───────────┘ ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║    Group:│   │ DB Type:│                │     dbres│   │ ║              ",
      "      ║File Name:│        │ Path:│                             │ ║              ",
      "      ║Long Name:│                                │              ║              ",
      "      ║   Max No:│     │ Read SL:│   │ Write SL:│   │  Age:│   │ ║              ",
      "      ║      Tag:│    │  H/R/A:    ↓ QWK Number:│    │  Co:│   │ ║              ",
      "      ║Validate?:      ↓ Freq?:      ↓ HD/CD:     ↓              ║              ",
      "      ║          ┌─────────────────────────────────────────────┐ ║              ",
      "      ║ Networks:│                                             │ ║              ",
      "      ║          │                                             │ ║              ",
      "      ║          │                                             │ ║              ",
      "      ║          └─────────────────────────────────────────────┘ ║              ",
      "      ╚══════════════════════════════════════════════════════════╝              ",
      " F1 Help  Alt+V Save  Alt+Q Quit │ Group: Up/Down or Alt+Down picks             ",
  };
  // Only the text is compared here; the colours are probed on the 25 row screen, at fixed
  // positions that would be wrong for the moved lower block.
  EXPECT_TRUE(SamePicture(picture, Screen()));
}

// One base of each kind, each shown with Enter in a freshly opened window.
TEST_F(Form1PictureTest, MessageBaseShown) {
  // Alpha Messages lists two bases named General Chat. Item 0 is the one with the file name
  // GENERAL, and the File Name field in the picture proves that this one was shown and not its
  // namesake at item 2.
  Open(25).ShowItem(fixture::kAlphaItem, 0);
  // A message base has no path, so the box after Path: is gone from the picture while the label
  // stays. Freq? and HD/CD: are blank. The mark at the right of the base's row is not there in the
  // opening pictures, and the status line now gives the help for the base list, where the focus
  // has gone.
  const std::vector<std::string> picture = {
      "                                                                                ",
      "                                                                                ",
      "      ╔═════════════════ Brix Database Manager ══════════════════╗              ",
      "      ║                                                          ║              ",
      "      ║  A - Alpha Messages                       ↓┌───────────┐ ║              ",
      "      ║  General Chat                            ◄ │   Quit    │ ║              ",
      "      ║  Sysop Corner                              └───────────┘ ║              ",
      "      ║  General Chat                              ┌───────────┐ ║              ",
      "      ║                                            │   Save    │ ║              ",
      "      ║                                            └───────────┘ ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║    Group:│A  │ DB Type:│Message         │     dbres│0  │ ║              ",
      "      ║File Name:│GENERAL │ Path:                                ║              ",
      "      ║Long Name:│General Chat                    │              ║              ",
      "      ║   Max No:│500  │ Read SL:│10 │ Write SL:│20 │  Age:│16 │ ║              ",
      "      ║      Tag:│3   │  H/R/A:H   ↓ QWK Number:│7   │  Co:│1  │ ║              ",
      "      ║Validate?:NO    ↓ Freq?:      ↓ HD/CD:     ↓              ║              ",
      "      ║          ┌─────────────────────────────────────────────┐ ║              ",
      "      ║ Networks:│FIDONET 1:234/5                              │ ║              ",
      "      ║          │WWIVNET @1234                                │ ║              ",
      "      ║          │                                             │ ║              ",
      "      ║          └─────────────────────────────────────────────┘ ║              ",
      "      ╚══════════════════════════════════════════════════════════╝              ",
      " F1 Help  Alt+V Save  Alt+Q Quit │ Bases: Enter or double click shows one       ",
  };
  EXPECT_TRUE(SamePicture(picture, Screen()));
  // The 0 in the dbres box can be read in the picture but is drawn 5 on 5, so the operator does
  // not see it. Save is probed at column 56, the a of its caption, because the V next to it is the
  // access key and may have a colour of its own. The Freq? cell is a blank, so only its look tells
  // that it is disabled.
  ExpectCells(f->App().Screen(), {
                                     {"dbres text hidden in the panel", 60, 12, 5, 5, false},
                                     {"Path label disabled", 28, 13, 8, 5, true},
                                     {"QWK Number enabled", 49, 16, 0, 5, false},
                                     {"Freq disabled", 31, 17, 8, 5, true},
                                     {"Save enabled", 56, 8, 0, 7, false},
                                     {"networks list", 18, 19, 0, 5, false},
                                 });
  // Uses the grid that Screen() drew above. The reverse flag is how the focus shows on a terminal
  // without colours, and it is set in the cell even though colours are in use.
  EXPECT_TRUE(At(9, 5).reverse);  // the base shown stays selected
}

// The counterpart of the message base: here the path is in use and the QWK number is not.
TEST_F(Form1PictureTest, FileBaseShown) {
  Open(25).ShowItem(fixture::kFileItem, 0);
  // The path is written with a doubled backslash, which is one character on the screen, so this
  // string is one longer in the source than its neighbours. Freq? and HD/CD: have values now, and
  // dbres holds 1 where the other kinds show 0.
  const std::vector<std::string> picture = {
      "                                                                                ",
      "                                                                                ",
      "      ╔═════════════════ Brix Database Manager ══════════════════╗              ",
      "      ║                                                          ║              ",
      "      ║  F - File Areas                           ↓┌───────────┐ ║              ",
      "      ║  Uploads                                 ◄ │   Quit    │ ║              ",
      "      ║                                            └───────────┘ ║              ",
      "      ║                                            ┌───────────┐ ║              ",
      "      ║                                            │   Save    │ ║              ",
      "      ║                                            └───────────┘ ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║    Group:│F  │ DB Type:│File            │     dbres│1  │ ║              ",
      "      ║File Name:│UPLOADS │ Path:│C:\\UP                        │ ║              ",
      "      ║Long Name:│Uploads                         │              ║              ",
      "      ║   Max No:│1000 │ Read SL:│20 │ Write SL:│30 │  Age:│0  │ ║              ",
      "      ║      Tag:│5   │  H/R/A:R   ↓ QWK Number:│9   │  Co:│2  │ ║              ",
      "      ║Validate?:YES   ↓ Freq?:YES   ↓ HD/CD:CD   ↓              ║              ",
      "      ║          ┌─────────────────────────────────────────────┐ ║              ",
      "      ║ Networks:│OLD1                                         │ ║              ",
      "      ║          │OLD2                                         │ ║              ",
      "      ║          │                                             │ ║              ",
      "      ║          └─────────────────────────────────────────────┘ ║              ",
      "      ╚══════════════════════════════════════════════════════════╝              ",
      " F1 Help  Alt+V Save  Alt+Q Quit │ Bases: Enter or double click shows one       ",
  };
  EXPECT_TRUE(SamePicture(picture, Screen()));
  // The QWK Number box still shows 9 although it is disabled, so the picture alone would not
  // reveal the difference from a message base. The probe at column 49 lands on that digit. Path is
  // checked at both its label and its box, since a message base disables the one and hides the
  // other.
  ExpectCells(f->App().Screen(), {
                                     {"Path label", 28, 13, 0, 5, false},
                                     {"Path box", 34, 13, 0, 5, false},
                                     {"QWK Number disabled", 49, 16, 8, 5, true},
                                     {"HD/CD enabled", 45, 17, 0, 5, false},
                                 });
}

// The kind with the fewest fields in use: Path has no box, and QWK Number, HD/CD and the networks
// list are all disabled.
TEST_F(Form1PictureTest, PassthruBaseShown) {
  Open(25).ShowItem(fixture::kPassthruItem, 0);
  // The group code is a no-break space, written as an escape because in the source it would look
  // like a plain blank, which is a different character. The escape takes six places in the source
  // but one cell on the screen, so the two rows that hold it only seem to be out of line.
  const std::vector<std::string> picture = {
      "                                                                                ",
      "                                                                                ",
      "      ╔═════════════════ Brix Database Manager ══════════════════╗              ",
      "      ║                                                          ║              ",
      "      ║  \u00A0 - Passthru                             ↓┌───────────┐ ║              ",
      "      ║  Fidonet Echoes                          ◄ │   Quit    │ ║              ",
      "      ║                                            └───────────┘ ║              ",
      "      ║                                            ┌───────────┐ ║              ",
      "      ║                                            │   Save    │ ║              ",
      "      ║                                            └───────────┘ ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║    Group:│\u00A0  │ DB Type:│Passthru        │     dbres│0  │ ║              ",
      "      ║File Name:│FIDO    │ Path:                                ║              ",
      "      ║Long Name:│Fidonet Echoes                  │              ║              ",
      "      ║   Max No:│300  │ Read SL:│50 │ Write SL:│60 │  Age:│0  │ ║              ",
      "      ║      Tag:│0   │  H/R/A:A   ↓ QWK Number:│12  │  Co:│1  │ ║              ",
      "      ║Validate?:NO    ↓ Freq?:      ↓ HD/CD:     ↓              ║              ",
      "      ║          ┌─────────────────────────────────────────────┐ ║              ",
      "      ║ Networks:│                                             │ ║              ",
      "      ║          │                                             │ ║              ",
      "      ║          │                                             │ ║              ",
      "      ║          └─────────────────────────────────────────────┘ ║              ",
      "      ╚══════════════════════════════════════════════════════════╝              ",
      " F1 Help  Alt+V Save  Alt+Q Quit │ Bases: Enter or double click shows one       ",
  };
  EXPECT_TRUE(SamePicture(picture, Screen()));
  // The empty networks box is drawn in the same shape for each kind, so its disabled state shows
  // in the colours only. The probes take the first letter of the label at column 8 and the corner
  // of the frame at column 17, which are there even when the list has no entries.
  ExpectCells(f->App().Screen(), {
                                     {"QWK Number disabled", 49, 16, 8, 5, true},
                                     {"HD/CD disabled", 45, 17, 8, 5, true},
                                     {"Networks label without a list", 8, 19, 8, 5, true},
                                     {"networks box without a list", 17, 18, 8, 5, true},
                                 });
}

// A base of no kind gets every kind-dependent field, so that Save writes back what it shows.
TEST_F(Form1PictureTest, BaseOfNoKindShown) {
  // The base in this group has no kind, which the empty DB Type box in the picture confirms.
  Open(25).ShowItem(fixture::kLocalItem, 0);
  // Here Path, QWK Number, Freq? and HD/CD: all hold values at once, a mix that none of the three
  // kinds above shows: the message base lacks the path, the file base has its QWK number disabled,
  // and the passthru base lacks the path and has both QWK Number and HD/CD disabled.
  const std::vector<std::string> picture = {
      "                                                                                ",
      "                                                                                ",
      "      ╔═════════════════ Brix Database Manager ══════════════════╗              ",
      "      ║                                                          ║              ",
      "      ║  L - Local Echoes                         ↓┌───────────┐ ║              ",
      "      ║  Local Echo                              ◄ │   Quit    │ ║              ",
      "      ║                                            └───────────┘ ║              ",
      "      ║                                            ┌───────────┐ ║              ",
      "      ║                                            │   Save    │ ║              ",
      "      ║                                            └───────────┘ ║              ",
      "      ║                                                          ║              ",
      "      ║                                                          ║              ",
      "      ║    Group:│L  │ DB Type:│                │     dbres│0  │ ║              ",
      "      ║File Name:│LOCAL   │ Path:│D:\\LOCAL                     │ ║              ",
      "      ║Long Name:│Local Echo                      │              ║              ",
      "      ║   Max No:│250  │ Read SL:│15 │ Write SL:│25 │  Age:│0  │ ║              ",
      "      ║      Tag:│2   │  H/R/A:H   ↓ QWK Number:│21  │  Co:│0  │ ║              ",
      "      ║Validate?:NO    ↓ Freq?:YES   ↓ HD/CD:CD   ↓              ║              ",
      "      ║          ┌─────────────────────────────────────────────┐ ║              ",
      "      ║ Networks:│                                             │ ║              ",
      "      ║          │                                             │ ║              ",
      "      ║          │                                             │ ║              ",
      "      ║          └─────────────────────────────────────────────┘ ║              ",
      "      ╚══════════════════════════════════════════════════════════╝              ",
      " F1 Help  Alt+V Save  Alt+Q Quit │ Bases: Enter or double click shows one       ",
  };
  EXPECT_TRUE(SamePicture(picture, Screen()));
  // The three cells stand for the two sides that the kinds keep apart: QWK Number is enabled for a
  // message base, Path and HD/CD for a file base. All of them have to be enabled together here.
  // Each probe looks at the first cell inside its box, where the picture has the D of the path,
  // the 2 of 21 and the C of CD.
  ExpectCells(f->App().Screen(), {
                                     {"Path box", 34, 13, 0, 5, false},
                                     {"QWK Number enabled", 49, 16, 0, 5, false},
                                     {"HD/CD enabled", 45, 17, 0, 5, false},
                                 });
}

}  // namespace
}  // namespace brix::testing
