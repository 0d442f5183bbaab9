// The read-only view on the scripted terminal: the editor's window to look with, which writes
// nothing of the board and keeps its index in a private file of its own.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "fileio/termination_hold.hpp"
#include "journal/journal.hpp"
#include "journal/journal_frames.hpp"
#include "mainwindow/everyday_fixture.hpp"
#include "test_support/temp_dir.hpp"
#include "test_support/tree_snapshot.hpp"

namespace brix::testing {
namespace {

using namespace mainwindow;  // the windows' control handles

using forms::InputEvent;
using forms::Key;
namespace fs = std::filesystem;

constexpr const char* kRefusal = "Read-only view: nothing can be changed";

using test::TreeSnapshot;

class ReadOnlyViewTest : public EverydayTest {
 protected:
  void SetUp() override {
    fixture::Write(f.Board());
    before = TreeSnapshot(f.Board().Path());
    ASSERT_EQ(f.StartView(tmp.Path().string()), std::nullopt);
  }
  void TearDown() override {
    EXPECT_EQ(TreeSnapshot(f.Board().Path()), before) << "the view changed the board";
  }
  // The view's files in the temporary directory.
  std::vector<std::string> Private() { return tmp.Entries(); }
  int Quit() {
    try {
      f.Char('q', true);
    } catch (const forms::ProgramEnd& end) {
      return end.exitCode;
    }
    return -1;
  }

  test::TempDir tmp;
  std::map<std::string, std::string> before;
};

TEST_F(ReadOnlyViewTest, ShowsAndFindsWithAPrivateIndexAndQuitsWithoutAsking) {
  EXPECT_NE(f.Row(2).find("═ Brix Database Manager (read-only) ═"), std::string::npos) << f.Row(2);
  ASSERT_EQ(Private().size(), 1u);
  EXPECT_TRUE(Private()[0].starts_with("brixdbm-view-")) << Private()[0];
  EXPECT_FALSE(f.Board().Exists("nettemp.dat"));
  EXPECT_EQ(f.Listed().size(), 3u);
  f.ShowItem(fixture::kAlphaItem, 1);
  EXPECT_EQ(f.Ctl(kLongName).Text(), Padded("Sysop Corner"));
  Run(CtrlF(), [] {
    std::vector<InputEvent> keys = Typed("uploads");
    keys.push_back(Enter());
    return keys;
  }());
  EXPECT_EQ(f.Ctl(kBases).Text(), Padded("Uploads"));
  f.Char(13);  // Show
  EXPECT_EQ(f.Ctl(kLongName).Text(), Padded("Uploads"));
  EXPECT_EQ(Quit(), 0);
  EXPECT_EQ(Private(), std::vector<std::string>{});
}

TEST_F(ReadOnlyViewTest, FieldsTakeNoTypingAndSaveWritesNothing) {
  f.ShowItem(fixture::kAlphaItem, 0);  // General Chat
  struct Step {
    const char* what;
    forms::ControlRef box;
    std::vector<InputEvent> keys;
  };
  const Step steps[] = {
      {"a letter in Long Name", kLongName, {InputEvent::Char('x')}},
      {"a digit in Read SL", kReadSL, {InputEvent::Char('7')}},
      {"Backspace in Path",
       kPath,
       {InputEvent::Special(Key::End), InputEvent::Special(Key::Backspace)}},
      {"Enter in Networks", kNetworks, {InputEvent::Char(13)}},
      {"a paste into Networks", kNetworks, {InputEvent::Pasted("NEW LIST")}},
      {"the next item of a choice", kValidate, {InputEvent::Special(Key::Down)}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    f.Ctl(step.box).SetFocus();
    f.Key(Key::Left);  // moves, and clears the status line
    EXPECT_EQ(StatusRow().find(kRefusal), std::string::npos) << StatusRow();
    for (const InputEvent& key : step.keys) f.App().Dispatch(key);
    EXPECT_NE(StatusRow().find(kRefusal), std::string::npos) << StatusRow();
    EXPECT_FALSE(f.Editor().Main().FieldsChanged());
  }
  EXPECT_EQ(f.Ctl(kNetworks).Text(), "FIDONET 1:234/5\r\nWWIVNET @1234");
  f.Key(Key::Left);
  const std::size_t frames = f.Display().waitedFrames.size();
  f.Char('v', true);  // Alt+V
  EXPECT_EQ(f.Display().waitedFrames.size(), frames) << "a box was shown";
  EXPECT_NE(StatusRow().find(kRefusal), std::string::npos) << StatusRow();
  f.Key(Key::Left);
  f.Ctl(kSave).PressAccessKey();  // the button itself, as a click presses it
  EXPECT_NE(StatusRow().find(kRefusal), std::string::npos) << StatusRow();
  EXPECT_EQ(Quit(), 0);
}

TEST_F(ReadOnlyViewTest, F5ReadsWhatAnEditorSavedMeanwhile) {
  f.ShowItem(fixture::kAlphaItem, 0);
  std::vector<records::MessageBaseRecord> bases = fixture::Bases();
  bases[0].SetNumber(records::BaseField::ReadSL, 11);
  f.WriteBases(bases);
  before = TreeSnapshot(f.Board().Path());
  f.Key(Key::F5);  // never asks: there is nothing to lose
  EXPECT_EQ(f.Ctl(kReadSL).Text(), "11");
  EXPECT_NE(StatusRow().find("Reloaded from disk"), std::string::npos) << StatusRow();
  EXPECT_EQ(Quit(), 0);
}

// The editor's recovery is the editor's: the view says so, and leaves the journal and the board
// as they are for it.
TEST(ReadOnlyView, AnInterruptedSaveIsSaidAndLeftForTheEditor) {
  ShowSaveFixture f;
  fixture::Write(f.Board());
  journal::JournalEntry open;
  open.sequence = 1;
  open.mode = "window";
  const std::string journal = journal::Frame(journal::EncodeEntry(open));
  f.Board().Write(".brixdbm/journal", journal);
  const test::TempDir tmp;
  const auto before = TreeSnapshot(f.Board().Path());
  f.Display().Push(InputEvent::Char(13));  // closes the box
  ASSERT_EQ(f.StartView(tmp.Path().string()), std::nullopt);
  bool said = false;
  for (const forms::CellGrid& frame : f.Display().waitedFrames) {
    for (int y = 0; y < frame.Height(); ++y) {
      said = said || frame.RowText(y).find(
                         "a save was interrupted; the editor will undo it "
                         "when it next opens") != std::string::npos;
    }
  }
  EXPECT_TRUE(said);
  EXPECT_EQ(f.Listed().size(), 3u);
  EXPECT_EQ(TreeSnapshot(f.Board().Path()), before);
}

// However the window ends, the private index goes with it; nothing of the board's is ever
// named for it.
TEST(ReadOnlyView, TheIndexGoesWithTheWindowHoweverItEnds) {
  const struct {
    const char* what;
    std::vector<InputEvent> events;
    int exitCode;
  } cases[] = {
      {"Quit", {InputEvent::Char('q', true)}, 0},
      {"the terminal gone", {}, forms::kTerminalClosedExitCode},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShowSaveFixture f;
    fixture::Write(f.Board());
    f.Board().Write("nettemp.dat", "the editor's index");
    const test::TempDir tmp;
    for (const InputEvent& event : c.events) f.Display().Push(event);
    EXPECT_EQ(f.StartViewAndRun(tmp.Path().string()), c.exitCode);
    EXPECT_EQ(tmp.Entries(), std::vector<std::string>{});
    fileio::RemoveTerminationFile();  // what a signal's handler does
    EXPECT_EQ(f.Board().Read("nettemp.dat"), "the editor's index");
  }
  // A temporary directory where nothing can be made: said as the editor says an index it
  // cannot make, and the editor's index is left alone.
  ShowSaveFixture f;
  fixture::Write(f.Board());
  f.Board().Write("nettemp.dat", "the editor's index");
  f.Display().Push(InputEvent::Char(13));
  EXPECT_EQ(f.StartViewAndRun((f.Board().Path() / "missing").string()), 1);
  EXPECT_EQ(f.Board().Read("nettemp.dat"), "the editor's index");
}

}  // namespace
}  // namespace brix::testing
