#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "mainwindow/everyday_fixture.hpp"
#include "mainwindow/find_dialog.hpp"
#include "test_support/screen_picture.hpp"

namespace brix::testing {
namespace {

using namespace mainwindow;  // the windows' control handles

using forms::InputEvent;
using forms::Key;

// The script that fills the Find dialog and presses Find Next: the text, then Tab over to the
// options to set (each toggled with Space), then Enter.
struct FindScript {
  std::string text;
  bool matchCase = false;
  bool wholeWord = false;
  bool up = false;
};

std::vector<InputEvent> Fill(const FindScript& s) {
  std::vector<InputEvent> keys;
  for (const unsigned char ch : s.text) keys.push_back(InputEvent::Char(ch));
  // Alt+letter reaches the options from the text box: Match case, Whole word, Up.
  if (s.matchCase) keys.push_back(InputEvent::Char('c', true));
  if (s.wholeWord) keys.push_back(InputEvent::Char('w', true));
  if (s.up) keys.push_back(InputEvent::Char('u', true));
  keys.push_back(InputEvent::Char(13));
  return keys;
}

struct HitCase {
  const char* label;
  int startItem;  // selected in Alpha Messages' list before the search
  FindScript find;
  int group;  // the group box item and the list item of the hit
  int item;
  std::string longName;
  const char* status;
};
std::ostream& operator<<(std::ostream& out, const HitCase& c) { return out << c.label; }

class FindHit : public EverydayTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(FindHit, MovesTheGroupBoxAndTheListToTheHitWithoutShowingIt) {
  const HitCase& c = GetParam();
  f.ShowItem(fixture::kAlphaItem, 1);  // Sysop Corner shown, then edited
  f.Ctl(kAge).SetText("99");
  f.Ctl(kBases).SetFocus();
  f.Ctl(kBases).SetListIndex(c.startItem);
  Run(CtrlF(), Fill(c.find));
  EXPECT_FALSE(f.App().IsLoaded(kFindDialog)) << c.label;
  EXPECT_EQ(f.Ctl(kGroups).ListIndex(), c.group) << c.label;
  EXPECT_EQ(f.Ctl(kBases).ListIndex(), c.item) << c.label;
  EXPECT_EQ(f.Ctl(kBases).Text(), Padded(c.longName)) << c.label;
  EXPECT_EQ(Focused(), kBases.control) << c.label;
  EXPECT_NE(StatusRow().find(c.status), std::string::npos) << c.label << ": " << StatusRow();
  // Nothing is shown until Enter: the edited base is still in the fields.
  EXPECT_EQ(f.Ctl(kLongName).Text(), Padded("Sysop Corner")) << c.label;
  EXPECT_EQ(f.Ctl(kAge).Text(), "99") << c.label;
  EXPECT_EQ(f.Editor().Main().Shown()->recordNumber, fixture::kSysop) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindHit,
    ::testing::Values(
        HitCase{"a hit in another group",
                0,
                {"uploads"},
                fixture::kFileItem,
                0,
                "Uploads",
                "Found Uploads (UPLOADS) in group File Areas"},
        HitCase{"a hit by file name alone",
                0,
                {"twin"},
                fixture::kAlphaItem,
                2,
                "General Chat",
                "Found General Chat (TWIN) in group Alpha Messages"},
        HitCase{"without match case",
                0,
                {"GENERAL"},
                fixture::kAlphaItem,
                2,
                "General Chat",
                "Found General Chat (TWIN) in group Alpha Messages"},
        HitCase{"match case finds the file name after wrapping",
                0,
                {"GENERAL", true},
                fixture::kAlphaItem,
                0,
                "General Chat",
                "Found General Chat (GENERAL) in group Alpha Messages (search wrapped)"},
        HitCase{"part of a word",
                0,
                {"echo"},
                fixture::kPassthruItem,
                0,
                "Fidonet Echoes",
                "Found Fidonet Echoes (FIDO) in group Passthru"},
        HitCase{"whole word",
                0,
                {"echo", false, true},
                fixture::kLocalItem,
                0,
                "Local Echo",
                "Found Local Echo (LOCAL) in group Local Echoes"},
        HitCase{"up wraps past the start",
                0,
                {"chat", false, false, true},
                fixture::kAlphaItem,
                2,
                "General Chat",
                "Found General Chat (TWIN) in group Alpha Messages (search wrapped)"},
        HitCase{"up without wrapping",
                2,
                {"sysop", false, false, true},
                fixture::kAlphaItem,
                1,
                "Sysop Corner",
                "Found Sysop Corner (SYSOP) in group Alpha Messages"},
        HitCase{"down wraps past the end",
                2,
                {"general"},
                fixture::kAlphaItem,
                0,
                "General Chat",
                "Found General Chat (GENERAL) in group Alpha Messages (search wrapped)"}));

TEST_F(EverydayTest, NoHitSaysSoAndMovesNothing) {
  f.Ctl(kGroups).SetListIndex(fixture::kFileItem);
  f.Ctl(kBases).SetFocus();
  std::vector<InputEvent> script = Fill({"nowhere"});
  script.push_back(Enter());  // closes the message box
  script.push_back(Esc());    // closes the dialog, which stayed open
  const std::vector<forms::CellGrid> frames = Run(CtrlF(), script);
  bool said = false;
  for (const forms::CellGrid& frame : frames)
    said = said || Shows(frame, "No base matches \"nowhere\".");
  EXPECT_TRUE(said);
  // The dialog stood behind the message box.
  EXPECT_TRUE(Shows(frames.back(), "Find what:"));
  EXPECT_EQ(f.Ctl(kGroups).ListIndex(), fixture::kFileItem);
  EXPECT_EQ(f.Ctl(kBases).ListIndex(), 0);
  EXPECT_EQ(Focused(), kBases.control);
  EXPECT_EQ(StatusRow().find("Found"), std::string::npos) << StatusRow();
}

// Finding reads file names from database.cfg but never writes: with the file gone, the index
// still finds a base by its long name, and the file is not made again.
TEST_F(EverydayTest, WithDatabaseCfgGoneFindUsesTheIndexAndCreatesNothing) {
  const std::filesystem::path bases = f.Board().Dir() / "database.cfg";
  ASSERT_TRUE(std::filesystem::remove(bases));
  Run(CtrlF(), Fill({"uploads"}));
  EXPECT_EQ(f.Ctl(kGroups).ListIndex(), fixture::kFileItem);
  EXPECT_EQ(f.Ctl(kBases).Text(), Padded("Uploads"));
  EXPECT_FALSE(std::filesystem::exists(bases));
}

// Find reads the file names from database.cfg at each search: a file name that another
// program changed since the window opened is found by its new name.
TEST_F(EverydayTest, AFileNameChangedByAnotherProgramIsFoundByItsNewName) {
  std::string bases = f.Board().Read("database.cfg");
  const std::size_t at = bases.find("UPLOADS ");
  ASSERT_NE(at, std::string::npos);
  bases.replace(at, 8, "NEWNAME ");
  f.Board().Write("database.cfg", bases);
  f.Ctl(kGroups).SetListIndex(fixture::kAlphaItem);
  Run(CtrlF(), Fill({"newname"}));
  EXPECT_EQ(f.Ctl(kGroups).ListIndex(), fixture::kFileItem);
  EXPECT_EQ(f.Ctl(kBases).Text(), Padded("Uploads"));
  EXPECT_NE(StatusRow().find("Found Uploads (NEWNAME)"), std::string::npos) << StatusRow();
}

// After "No base matches" the dialog waits for another text: typed at once, it replaces the
// one that found nothing, however Find Next was pressed.
TEST_F(EverydayTest, AfterNoHitTheNextTextTypedIsSearchedFor) {
  struct Case {
    const char* label;
    std::vector<InputEvent> press;  // what presses Find Next, from the text box
  };
  const Case cases[] = {
      {"Enter", {Enter()}},
      {"Alt+F", {InputEvent::Char('f', true)}},
      // Match case, Whole word, the direction (one stop), Find Next.
      {"Tab to Find Next and Space",
       {Special(Key::Tab), Special(Key::Tab), Special(Key::Tab), Special(Key::Tab),
        InputEvent::Char(' ')}},
  };
  for (const Case& c : cases) {
    f.Ctl(kGroups).SetListIndex(0);
    f.Ctl(kBases).SetFocus();
    std::vector<InputEvent> script = Typed("nowhere");
    script.insert(script.end(), c.press.begin(), c.press.end());
    script.push_back(Enter());  // closes the message box
    for (const InputEvent& key : Typed("uploads")) script.push_back(key);
    script.push_back(Enter());  // a hit: the dialog closes
    Run(CtrlF(), script);
    EXPECT_FALSE(f.App().IsLoaded(kFindDialog)) << c.label;
    EXPECT_EQ(f.Ctl(kGroups).ListIndex(), fixture::kFileItem) << c.label;
    EXPECT_EQ(f.Editor().Main().Finder().Last().text, "uploads") << c.label;
    EXPECT_EQ(Focused(), kBases.control) << c.label;
  }
}

// The direction is one tab stop, at its chosen button: the third Tab from the text reaches
// Down, Up chooses the other button, and the next Tab goes on to Find Next.
TEST_F(EverydayTest, TheDirectionIsOneTabStopAndAnArrowChoosesIt) {
  f.Ctl(kGroups).SetListIndex(0);
  f.Ctl(kBases).SetFocus();
  std::vector<InputEvent> script = Typed("chat");
  for (int i = 0; i < 3; ++i) script.push_back(Special(Key::Tab));  // Match case, Whole word, Down
  script.push_back(Special(Key::Up));
  script.push_back(Special(Key::Tab));
  script.push_back(InputEvent::Char(' '));
  Run(CtrlF(), script);
  EXPECT_FALSE(f.App().IsLoaded(kFindDialog));
  const SearchOptions& last = f.Editor().Main().Finder().Last();
  EXPECT_TRUE(last.up);
  EXPECT_FALSE(last.matchCase);
  EXPECT_FALSE(last.wholeWord);
  EXPECT_EQ(f.Ctl(kBases).ListIndex(), 2) << "upwards from the first base, wrapping";
}

TEST_F(EverydayTest, F3RepeatsTheLastSearchAndWraps) {
  f.Ctl(kBases).SetFocus();
  Run(CtrlF(), Fill({"chat"}));  // from General Chat: TWIN's General Chat
  EXPECT_EQ(f.Ctl(kBases).ListIndex(), 2);
  const std::vector<std::pair<int, const char*>> steps = {
      {0, "Found General Chat (GENERAL) in group Alpha Messages (search wrapped)"},
      {2, "Found General Chat (TWIN) in group Alpha Messages"},
      {0, "(search wrapped)"},
  };
  for (const auto& [item, status] : steps) {
    Run(Special(Key::F3));
    EXPECT_EQ(f.Ctl(kBases).ListIndex(), item);
    EXPECT_NE(StatusRow().find(status), std::string::npos) << StatusRow();
  }
  // The next key takes the message away.
  f.Key(Key::Down);
  EXPECT_EQ(StatusRow().find("Found"), std::string::npos) << StatusRow();
  // With no hit F3 says so with no dialog.
  Run(CtrlF(), {Esc()});
  std::vector<InputEvent> none = Fill({"zz"});
  none.push_back(Enter());
  none.push_back(Esc());
  Run(CtrlF(), none);
  const std::vector<forms::CellGrid> frames = Run(Special(Key::F3), {Enter()});
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_TRUE(Shows(frames[0], "No base matches \"zz\"."));
  EXPECT_FALSE(Shows(frames[0], "Find what:"));
}

TEST_F(EverydayTest, F3WithNoTextYetOpensTheDialog) {
  const std::vector<forms::CellGrid> frames = Run(Special(Key::F3), {Esc()});
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_TRUE(Shows(frames[0], "Find what:"));
  EXPECT_FALSE(f.App().IsLoaded(kFindDialog));
}

TEST_F(EverydayTest, TheDialogKeepsTheLastTextSelectedAndTheOptions) {
  f.Ctl(kBases).SetFocus();
  Run(CtrlF(), Fill({"local", false, true, true}));
  // Open again: the old text is selected, so typing replaces it; the options are as left.
  std::vector<InputEvent> script = Typed("uploads");
  bool matchCase = true, wholeWord = false, up = false;
  std::string text;
  f.App().OnKeyPreview(kFindDialog, [&](const InputEvent& event) {
    if (event.key != Key::F2) return false;
    forms::Window& dialog = f.App().Get(kFindDialog);
    text = dialog[kFindWhat].Text();
    matchCase = dialog[kMatchCase].Value() != 0;
    wholeWord = dialog[kWholeWord].Value() != 0;
    up = dialog[kUp].Value() != 0;
    return true;
  });
  script.insert(script.begin(), Special(Key::F2));
  script.push_back(Special(Key::F2));
  script.push_back(Esc());
  Run(CtrlF(), script);
  EXPECT_EQ(text, "uploads");
  EXPECT_FALSE(matchCase);
  EXPECT_TRUE(wholeWord);
  EXPECT_TRUE(up);
  // Cancel searched nothing and kept the last text that was searched for.
  EXPECT_EQ(f.Editor().Main().Finder().Last().text, "local");
  EXPECT_EQ(f.Ctl(kGroups).ListIndex(), fixture::kLocalItem);
}

TEST_F(EverydayTest, EnterAfterAHitShowsTheBaseFound) {
  f.Ctl(kBases).SetFocus();
  Run(CtrlF(), Fill({"fido"}));
  f.Char(13);
  EXPECT_EQ(f.Editor().Main().Shown()->recordNumber, fixture::kFido);
  EXPECT_EQ(f.Ctl(kLongName).Text(), Padded("Fidonet Echoes"));
}

// Two groups of one code list each of their bases twice; a hit names the group whose part of
// the index it stands in.
TEST(FindSharedCode, AHitInTheSecondGroupOfACodeChoosesThatGroup) {
  ShowSaveFixture f;
  f.WriteGroups({MakeGroup('A', 'M', "One"), MakeGroup('A', 'M', "Two")});
  f.WriteBases({FullBase({{BaseField::Group, 'A'}, {BaseField::LongName, "x1"}}),
                FullBase({{BaseField::Group, 'A'}, {BaseField::LongName, "x2"}})});
  ASSERT_EQ(f.Start(), std::nullopt);
  f.Ctl(kBases).SetFocus();
  for (const unsigned char ch : std::string("x2")) f.Display().Push(InputEvent::Char(ch));
  f.Display().Push(InputEvent::Char(13));
  InputEvent ctrlF = InputEvent::Char(6);
  ctrlF.ctrl = true;
  f.App().Dispatch(ctrlF);
  const std::vector<std::tuple<int, int, const char*>> hits = {
      {0, 1, "Found x2 (GENERAL) in group One"},
      {1, 3, "Found x2 (GENERAL) in group Two"},
      {0, 1, "Found x2 (GENERAL) in group One (search wrapped)"},
  };
  for (std::size_t i = 0; i < hits.size(); ++i) {
    if (i > 0) f.Key(Key::F3);
    const auto& [group, item, status] = hits[i];
    EXPECT_EQ(f.Ctl(kGroups).ListIndex(), group) << i;
    EXPECT_EQ(f.Ctl(kBases).ListCount(), 4) << i;
    EXPECT_EQ(f.Ctl(kBases).ListIndex(), item) << i;
    EXPECT_NE(f.Row(24).find(status), std::string::npos) << i << ": " << f.Row(24);
  }
}

TEST_F(EverydayTest, FindDialogAsTheOperatorSeesIt) {
  std::vector<InputEvent> script = Typed("chat");
  script.push_back(Esc());
  const std::vector<forms::CellGrid> frames = Run(CtrlF(), script);
  const std::vector<std::string> rows = Rows(frames.back());
  if (std::getenv("BRIX_SHOW_SCREEN")) {
    for (const std::string& row : rows) std::printf("|%s|\n", row.c_str());
  }
  // Centred on the 80 by 25 screen, above the status line.
  const std::vector<std::string> picture = {
      "╔═════════════════════ Find ═════════════════════╗",
      "║                                                ║",
      "║  Find what: │chat                           │  ║",
      "║                                                ║",
      "║  [ ] Match case        Direction: (•) Down     ║",
      "║  [ ] Whole word                   ( ) Up       ║",
      "║                                                ║",
      "║          ►Find Next◄        Cancel             ║",
      "╚════════════════════════════════════════════════╝",
  };
  std::vector<std::string> dialog;
  for (int y = 7; y <= 15; ++y) dialog.push_back(Part(frames.back(), 15, y, 50));
  EXPECT_TRUE(SamePicture(picture, dialog));
  EXPECT_EQ(rows[24],
            " Enter Find Next  Esc Cancel │ Find what: in long names and file names          ");
  // The caret stands in the text after what was typed; access keys stand out.
  const forms::CellGrid& frame = frames.back();
  EXPECT_NE(frame.At(20, 9).fg, frame.At(19, 9).fg);    // the n of "Find what:"
  EXPECT_NE(frame.At(28, 11).fg, frame.At(27, 11).fg);  // the c of "Match case"
}

}  // namespace
}  // namespace brix::testing
