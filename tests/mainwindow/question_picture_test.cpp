// The two questions about the operator's edits, drawn whole on a screen of 80 by 25: the
// window behind them as it stands, the box centred over it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "mainwindow/base_fixture.hpp"
#include "test_support/fixture_board.hpp"
#include "test_support/screen_picture.hpp"

namespace brix::testing {
namespace {

using namespace mainwindow;  // the windows' control handles

// Opens each of the two questions over a running window and compares the whole screen, text first
// and then the focused button. Each test makes its edits on the base SetUp has shown, then calls
// Asked, which queues the answer, sends the trigger key and returns the rows drawn while the box
// waited. Focused reads the same recorded frame from the display, so it has a meaning only after
// Asked.
class QuestionPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::Write(f.Board());
    // A fatal failure here makes GoogleTest skip the test body, so no picture is compared against
    // a window that did not start.
    ASSERT_EQ(f.Start(), std::nullopt);
    f.ShowItem(fixture::kAlphaItem, 0);  // General Chat
  }
  // The frame the box stood in while it waited for its answer (Esc, which leaves it unsaid).
  std::vector<std::string> Asked(forms::InputEvent trigger) {
    // The answer is queued before the trigger because Dispatch waits for it inside the box and
    // returns only once the question is over.
    f.Display().Push(forms::InputEvent::Char(27));
    const std::size_t before = f.Display().waitedFrames.size();
    f.App().Dispatch(trigger);
    // One more frame means the trigger led to a single wait: no new frame would mean no question,
    // two would mean a second one followed.
    EXPECT_EQ(f.Display().waitedFrames.size(), before + 1);
    const forms::CellGrid& frame = f.Display().waitedFrames.back();
    std::vector<std::string> rows;
    // Rows go in from the top of the screen, so a row's index in the picture is also the y that
    // Focused takes.
    for (int y = 0; y < frame.Height(); ++y) rows.push_back(frame.RowText(y));
    // Setting the variable to any value, even an empty one, prints the screen; the bars make
    // blanks at the row ends visible.
    if (std::getenv("BRIX_SHOW_SCREEN")) {
      for (const std::string& row : rows) std::printf("|%s|\n", row.c_str());
    }
    return rows;
  }

  // Whether the button captioned `caption` in screen row `y` of the last box is drawn as
  // the focused one (it has the focus when the box opens: Enter presses it).
  bool Focused(int y, const std::string& caption) {
    const forms::CellGrid& frame = f.Display().waitedFrames.back();
    // Compared cell by cell because a frame character takes several bytes in UTF-8. In the first
    // picture "[ No ]" stands at column 42 but at byte 46, after two three-byte bars, and At needs
    // the column.
    const std::vector<std::string> cells = Cells(frame.RowText(y));
    const std::vector<std::string> wanted = Cells(caption);
    // The sum on the left keeps the unsigned arithmetic from wrapping when the caption is longer
    // than the row; the loop then simply does not run.
    for (std::size_t x = 0; x + wanted.size() <= cells.size(); ++x) {
      if (std::equal(wanted.begin(), wanted.end(), cells.begin() + static_cast<long>(x))) {
        // The leftmost match decides, and its first cell speaks for the whole button.
        return frame.At(static_cast<int>(x), y).reverse;
      }
    }
    // A missing caption has to fail by itself: the false returned below would otherwise satisfy an
    // EXPECT_FALSE.
    ADD_FAILURE() << caption << " is not in row " << y;
    return false;
  }

  // GoogleTest builds a new test object for each test, so each gets its own fixture and no edits
  // carry over.
  ShowSaveFixture f;
};

TEST_F(QuestionPictureTest, UnsavedChanges) {
  // Both edits must be named in the question, as "(Read SL, Networks)", and remain visible in the
  // window behind it.
  f.Ctl(kReadSL).SetText("77");
  f.Ctl(kNetworks).SetText("MY NET");
  // clang-format off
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
      "      ║  ╔═════════════════════ Unsaved changes ══════════════════════╗         ",
      "      ║  ║                                                            ║         ",
      "      ║  ║  Discard the changes to General Chat (Read SL, Networks)?  ║         ",
      "      ║  ║                                                            ║         ",
      "      ║Fi║                      [ Yes ]   [ No ]                      ║         ",
      "      ║Lo╚════════════════════════════════════════════════════════════╝         ",
      "      ║   Max No:│500  │ Read SL:│77 │ Write SL:│20 │  Age:│16 │ ║              ",
      "      ║      Tag:│3   │  H/R/A:H   ↓ QWK Number:│7   │  Co:│1  │ ║              ",
      "      ║Validate?:NO    ↓ Freq?:      ↓ HD/CD:     ↓              ║              ",
      "      ║          ┌─────────────────────────────────────────────┐ ║              ",
      "      ║ Networks:│MY NET                                       │ ║              ",
      "      ║          │                                             │ ║              ",
      "      ║          │                                             │ ║              ",
      "      ║          └─────────────────────────────────────────────┘ ║              ",
      "      ╚══════════════════════════════════════════════════════════╝              ",
      " F1 Help  Alt+V Save  Alt+Q Quit │ Bases: Enter or double click shows   Changed ",
  };
  // clang-format on
  EXPECT_TRUE(SamePicture(picture, Asked(forms::InputEvent::Char('q', true))));
  // No has the focus, so a hasty Enter does not discard the edits.
  EXPECT_TRUE(Focused(13, "[ No ]"));
  EXPECT_FALSE(Focused(13, "[ Yes ]"));
}

TEST_F(QuestionPictureTest, ChangedOnDiskWithMerge) {
  // Write SL is edited here and on disk, which makes it the conflict: 20 when shown, 25 on disk,
  // 40 in the window. Read SL changes only on disk, from 10 to 30, so the box offers to take it.
  f.Ctl(kWriteSL).SetText("40");
  std::string file = f.Board().Read("database.cfg");
  // The first 131 bytes are changed as one record and put back in place; the rest of the file
  // stays as it was read.
  file.replace(0, 131, Changed(file.substr(0, 131), [](records::MessageBaseRecord& r) {
                 r.SetNumber(records::BaseField::ReadSL, 30);
                 r.SetNumber(records::BaseField::WriteSL, 25);
               }));
  // This must come after the base was shown and before the save, or the save would find no
  // difference between the disk and what was shown.
  f.Board().Write("database.cfg", file);
  // clang-format off
  const std::vector<std::string> picture = {
      "                                                                                ",
      "                                                                                ",
      "      ╔═════════════════ Brix Database Manager ══════════════════╗              ",
      "      ║                                                          ║              ",
      "      ║  A - Alpha Messages                       ↓┌───────────┐ ║              ",
      "      ║  General Chat                            ◄ │   Quit    │ ║              ",
      "      ║  Sysop Corner                              └───────────┘ ║              ",
      " ╔═════════════════════════════ Changed on disk ══════════════════════════════╗ ",
      " ║                                                                            ║ ",
      " ║  Another program changed this base on disk since it was shown:             ║ ",
      " ║  Read SL: 10 when shown, 30 now: taken from disk                           ║ ",
      " ║  Write SL: 20 when shown, 25 on disk, 40 yours: yours kept                 ║ ",
      " ║  Merge takes these into the window and keeps your edits, writing nothing;  ║ ",
      " ║  Overwrite saves the window over them.                                     ║ ",
      " ║                                                                            ║ ",
      " ║                   [ Merge ]   [ Overwrite ]   [ Cancel ]                   ║ ",
      " ╚════════════════════════════════════════════════════════════════════════════╝ ",
      "      ║Validate?:NO    ↓ Freq?:      ↓ HD/CD:     ↓              ║              ",
      "      ║          ┌─────────────────────────────────────────────┐ ║              ",
      "      ║ Networks:│FIDONET 1:234/5                              │ ║              ",
      "      ║          │WWIVNET @1234                                │ ║              ",
      "      ║          │                                             │ ║              ",
      "      ║          └─────────────────────────────────────────────┘ ║              ",
      "      ╚══════════════════════════════════════════════════════════╝              ",
      " F1 Help  Alt+V Save  Alt+Q Quit │ Save: write the base shown           Changed ",
  };
  // clang-format on
  EXPECT_TRUE(SamePicture(picture, Asked(forms::InputEvent::Char('v', true))));
  // Merge has the focus, the choice that writes nothing and keeps the edits.
  EXPECT_TRUE(Focused(15, "[ Merge ]"));
  EXPECT_FALSE(Focused(15, "[ Overwrite ]"));
  EXPECT_FALSE(Focused(15, "[ Cancel ]"));
}

}  // namespace
}  // namespace brix::testing
