// Save before it writes: a field it writes or the network list changed on disk by another
// program since Show is named in a Merge / Overwrite / Cancel question. Cancel writes nothing
// and keeps the edits, Overwrite saves the window over the change, Merge takes the change into
// the window and keeps the edits. What the window does not write never asks.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mainwindow/base_fixture.hpp"
#include "test_support/fixture_board.hpp"

namespace brix::testing {
namespace {

using namespace mainwindow;  // the windows' control handles

using records::MessageBaseRecord;

constexpr std::size_t kSize = 131;

class DiskChangesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::Write(f.Board());
    ASSERT_EQ(f.Start(), std::nullopt);
    shown = RecordNow();
    f.ShowItem(fixture::kAlphaItem, 0);  // General Chat, record 1, with a list
    ASSERT_EQ(f.Ctl(kLongName).Text(), Padded("General Chat"));
    f.Ctl(kLongName).SetText("Edited Chat");  // the operator's edit
  }

  std::string RecordNow() { return f.Board().Read("database.cfg").substr(0, kSize); }
  // Another program rewrites record 1.
  void ChangeRecord(const std::function<void(MessageBaseRecord&)>& change) {
    std::string file = f.Board().Read("database.cfg");
    file.replace(0, kSize, Changed(file.substr(0, kSize), change));
    f.Board().Write("database.cfg", file);
  }
  // Presses Save with `keys` queued for the boxes it opens; returns every box's text.
  std::string Save(const std::vector<forms::InputEvent>& keys) {
    const std::size_t before = f.Display().waitedFrames.size();
    for (const forms::InputEvent& key : keys) f.Display().Push(key);
    f.Char('v', true);
    std::string seen;
    for (std::size_t i = before; i < f.Display().waitedFrames.size(); ++i) {
      const forms::CellGrid& frame = f.Display().waitedFrames[i];
      for (int y = 0; y < frame.Height(); ++y) seen += frame.RowText(y) + "\n";
    }
    return seen;
  }
  // The record a save of the window writes over `disk`.
  std::string Saved(const std::string& disk) {
    return Changed(disk, [](MessageBaseRecord& r) {
      r.SetText(BaseField::LongName, "Edited Chat");
      r.SetText(BaseField::Path, "");
      r.SetNumber(BaseField::Freq, 0);
    });
  }

  ShowSaveFixture f;
  std::string shown;
};

const forms::InputEvent kOverwrite = forms::InputEvent::Char('o');
const forms::InputEvent kEsc = forms::InputEvent::Char(27);
const forms::InputEvent kEnter = forms::InputEvent::Char(13);
const forms::InputEvent kTab = forms::InputEvent::Special(forms::Key::Tab);

TEST_F(DiskChangesTest, AChangedFieldOrListIsNamedAndCancelWritesNothing) {
  struct Case {
    const char* what;
    std::function<void(MessageBaseRecord&)> record;  // the other program's change, if any
    std::optional<std::string> list;                 // its list file; nothing: removed
    bool listTouched;
    std::vector<forms::InputEvent> answer;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"Read SL, Esc cancels",
       [](auto& r) { r.SetNumber(BaseField::ReadSL, 30); },
       {},
       false,
       {kEsc},
       {"Read SL: 10 when shown, 30 now: taken from disk"}},
      {"Read SL, Tab twice to Cancel, Enter",
       [](auto& r) { r.SetNumber(BaseField::ReadSL, 30); },
       {},
       false,
       {kTab, kTab, kEnter},
       {"Read SL: 10 when shown, 30 now: taken from disk"}},
      {"Read SL, letters of no button, then Esc",
       [](auto& r) { r.SetNumber(BaseField::ReadSL, 30); },
       {},
       false,
       {forms::InputEvent::Char('c'), forms::InputEvent::Char('n'),
        forms::InputEvent::Char('y', true), kEsc},
       {"Read SL: 10 when shown, 30 now: taken from disk"}},
      {"the hidden Path, which Save blanks",
       [](auto& r) { r.SetText(BaseField::Path, "X:\\ELSEWHERE"); },
       {},
       false,
       {kEsc},
       {"Path: \"\" when shown, \"X:\\ELSEWHERE\" now"}},
      {"Freq, which Save sets to 0",
       [](auto& r) { r.SetNumber(BaseField::Freq, 1); },
       {},
       false,
       {kEsc},
       {"Freq?: NO when shown, YES now"}},
      {"a coded value that shows alike",
       [](auto& r) { r.SetNumber(BaseField::Hra, 5); },
       {},
       false,
       {kEsc},
       {"H/R/A: H (0) when shown, H (5) now"}},
      {"the list",
       nullptr,
       std::string("OTHER NET\r\n"),
       true,
       {kEsc},
       {"Networks: NETS\\GENERAL.NET was changed: taken from disk"}},
      {"the list removed",
       nullptr,
       std::nullopt,
       true,
       {kEsc},
       {"Networks: NETS\\GENERAL.NET was removed: taken from disk"}},
      {"several at once",
       [](auto& r) {
         r.SetNumber(BaseField::Group, 'B');
         r.SetText(BaseField::LongName, "Renamed Elsewhere");
         r.SetNumber(BaseField::QwkNumber, 99);
       },
       std::string(""),
       true,
       {kEsc},
       {"Group: \"A\" when shown, \"B\" now: taken from disk",
        // The operator edited it too: a line too long for the box, wrapped at a blank.
        "Long Name: \"General Chat\" when shown, \"Renamed Elsewhere\" on disk, \"Edited",
        "Chat\" yours: yours kept", "QWK Number: 7 when shown, 99 now: taken from disk",
        "Networks: NETS\\GENERAL.NET was changed: taken from disk"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::Write(f.Board());  // the board as it was shown
    if (c.record) ChangeRecord(c.record);
    if (c.listTouched) {
      if (c.list) {
        f.Board().Write("NETS/GENERAL.NET", *c.list);
      } else {
        std::filesystem::remove(f.Board() / "NETS/GENERAL.NET");
      }
    }
    const std::string disk = f.Board().Read("database.cfg");
    const std::string box = Save(c.answer);
    EXPECT_NE(box.find("Another program changed this base on disk since it was shown:"),
              std::string::npos)
        << box;
    for (const std::string& line : c.lines)
      EXPECT_NE(box.find(line), std::string::npos) << line << "\n" << box;
    EXPECT_EQ(box.find("Database updated."), std::string::npos) << box;
    // Nothing written, the edit kept, and the status line says why.
    EXPECT_EQ(Visible(f.Board().Read("database.cfg")), Visible(disk));
    if (c.listTouched) {
      EXPECT_EQ(f.Board().Exists("NETS/GENERAL.NET")
                    ? std::optional(f.Board().Read("NETS/GENERAL.NET"))
                    : std::nullopt,
                c.list);
    }
    EXPECT_EQ(f.Ctl(kLongName).Text(), "Edited Chat");
    EXPECT_NE(f.Row(24).find("Not saved: the base changed on disk"), std::string::npos)
        << f.Row(24);
  }
}

TEST_F(DiskChangesTest, OverwriteSavesAsBeforeAndWhatItWroteIsTheNextComparison) {
  ChangeRecord([](auto& r) { r.SetNumber(BaseField::ReadSL, 30); });
  f.Board().Write("NETS/GENERAL.NET", "OTHER NET\r\n");
  f.Ctl(kNetworks).SetText("MINE");
  const std::string disk = f.Board().Read("database.cfg");
  const std::string box = Save({kOverwrite, kEnter});
  EXPECT_NE(box.find("Read SL: 10 when shown, 30 now"), std::string::npos) << box;
  EXPECT_NE(box.find("Database updated."), std::string::npos) << box;
  // The window's fields over the record on disk: Read SL back to what the window shows.
  const std::string saved =
      Saved(Changed(disk.substr(0, kSize), [](auto& r) { r.SetNumber(BaseField::ReadSL, 10); }));
  EXPECT_EQ(Visible(RecordNow()), Visible(saved));
  EXPECT_EQ(f.Board().Read("NETS/GENERAL.NET"), "MINE\r\n");

  // Saved again with nothing changed elsewhere: no question.
  f.Ctl(kReadSL).SetText("12");
  const std::string again = Save({kEnter});
  EXPECT_EQ(again.find("Another program"), std::string::npos) << again;
  EXPECT_NE(again.find("Database updated."), std::string::npos) << again;
  EXPECT_EQ(Visible(RecordNow()),
            Visible(Changed(saved, [](auto& r) { r.SetNumber(BaseField::ReadSL, 12); })));

  // And what it wrote is what a later change elsewhere is measured against.
  ChangeRecord([](auto& r) { r.SetNumber(BaseField::WriteSL, 99); });
  const std::string third = Save({kEsc});
  EXPECT_NE(third.find("Write SL: 20 when shown, 99 now"), std::string::npos) << third;
}

TEST_F(DiskChangesTest, WhatTheWindowDoesNotWriteNeverAsks) {
  struct Case {
    const char* what;
    std::function<void(MessageBaseRecord&)> record;
  };
  const std::vector<Case> cases = {
      {"nothing changed", [](auto&) {}},
      {"the board's own reserved bytes",
       [](auto& r) {
         r.Raw()[83] = 0x55;
         r.Raw()[91] = 0x66;
         r.Raw()[130] = 0x77;
       }},
      {"HD/CD of a Message base, which Save keeps",
       [](auto& r) { r.SetNumber(BaseField::HdCd, 1); }},
  };
  f.Ctl(kLongName).SetText(Padded("General Chat"));  // no edit for Show to ask about
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.ShowItem(fixture::kAlphaItem, 0);  // what is on disk now is what is shown
    f.Ctl(kLongName).SetText("Edited Chat");
    ChangeRecord(c.record);
    const std::string disk = f.Board().Read("database.cfg");
    const std::string box = Save({kEnter});
    EXPECT_EQ(box.find("Another program"), std::string::npos) << box;
    EXPECT_NE(box.find("Database updated."), std::string::npos) << box;
    // The bytes the window does not show are taken from disk as they are now.
    EXPECT_EQ(Visible(RecordNow()), Visible(Saved(disk.substr(0, kSize))));
  }
}

std::string Status(ShowSaveFixture& f) { return f.Row(24); }

TEST_F(DiskChangesTest, MergeTakesWhatOnlyTheDiskChangedAndWritesNothing) {
  ChangeRecord([](auto& r) { r.SetNumber(BaseField::ReadSL, 30); });
  const std::string disk = f.Board().Read("database.cfg");
  const std::string box = Save({kEnter});  // Merge, the default
  EXPECT_NE(box.find("Read SL: 10 when shown, 30 now: taken from disk"), std::string::npos) << box;
  EXPECT_EQ(box.find("Database updated."), std::string::npos) << box;
  EXPECT_EQ(f.Board().Read("database.cfg"), disk);
  EXPECT_EQ(f.Board().Read("NETS/GENERAL.NET"), fixture::kGeneralList);
  EXPECT_EQ(f.Ctl(kReadSL).Text(), "30");
  EXPECT_EQ(f.Ctl(kLongName).Text(), "Edited Chat");
  EXPECT_NE(Status(f).find("Merged 1 change from disk; check and save"), std::string::npos)
      << Status(f);
  EXPECT_TRUE(Status(f).ends_with("Changed ")) << Status(f);
  // Read SL is no edit of the operator's now; Long Name still is.
  f.Display().Push(kEsc);
  f.Char('q', true);
  const forms::CellGrid& question = f.Display().waitedFrames.back();
  bool named = false;
  for (int y = 0; y < question.Height(); ++y) {
    named = named || question.RowText(y).find("Discard the changes to General Chat (Long Name)?") !=
                         std::string::npos;
  }
  EXPECT_TRUE(named);
  // The disk as it is now is what the next save compares with: nothing to ask.
  const std::string next = Save({kEnter});
  EXPECT_EQ(next.find("Another program"), std::string::npos) << next;
  EXPECT_NE(next.find("Database updated."), std::string::npos) << next;
  EXPECT_EQ(Visible(RecordNow()), Visible(Saved(disk.substr(0, kSize))));
}

TEST_F(DiskChangesTest, MergeKeepsAFieldChangedOnBothSides) {
  f.Ctl(kWriteSL).SetText("40");
  ChangeRecord([](auto& r) {
    r.SetNumber(BaseField::WriteSL, 25);
    r.SetNumber(BaseField::ReadSL, 30);
  });
  const std::string disk = f.Board().Read("database.cfg");
  const std::string box = Save({kEnter});
  EXPECT_NE(box.find("Write SL: 20 when shown, 25 on disk, 40 yours: yours kept"),
            std::string::npos)
      << box;
  EXPECT_NE(box.find("Read SL: 10 when shown, 30 now: taken from disk"), std::string::npos) << box;
  EXPECT_EQ(f.Board().Read("database.cfg"), disk);
  EXPECT_EQ(f.Ctl(kWriteSL).Text(), "40");
  EXPECT_EQ(f.Ctl(kReadSL).Text(), "30");
  EXPECT_NE(Status(f).find("Merged 2 changes; Write SL changed on both sides, yours kept"),
            std::string::npos)
      << Status(f);
  const std::string next = Save({kEnter});
  EXPECT_NE(next.find("Database updated."), std::string::npos) << next;
  EXPECT_EQ(Visible(RecordNow()), Visible(Changed(Saved(disk.substr(0, kSize)), [](auto& r) {
              r.SetNumber(BaseField::WriteSL, 40);
            })));
}

TEST_F(DiskChangesTest, MergeOfTheNetworkList) {
  struct Case {
    const char* what;
    std::optional<std::string> theirs;  // the list file another program leaves; nothing: removed
    std::optional<std::string> mine;    // the operator's edit of the Networks box, if any
    const char* line;
    bool enabled;                      // the Networks box after the merge
    std::string text;                  // and its text
    std::optional<std::string> saved;  // the list file after the next save
  };
  const std::vector<Case> cases = {
      {"changed on disk only", std::string("THEIRS\r\n"), std::nullopt,
       "Networks: NETS\\GENERAL.NET was changed: taken from disk", true, "THEIRS",
       std::string("THEIRS\r\n")},
      {"changed on both sides", std::string("THEIRS\r\n"), std::string("MINE"),
       "Networks: NETS\\GENERAL.NET was changed: yours kept", true, "MINE",
       std::string("MINE\r\n")},
      {"removed on disk", std::nullopt, std::nullopt,
       "Networks: NETS\\GENERAL.NET was removed: taken from disk", false, "", std::nullopt},
      {"removed on disk, edited", std::nullopt, std::string("MINE"),
       "Networks: NETS\\GENERAL.NET was removed: yours kept", true, "MINE",
       std::string("MINE\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::Write(f.Board());
    // The edits of the set-up go.
    if (f.Editor().Main().FieldsChanged()) f.Display().Push(forms::InputEvent::Char('y'));
    f.ShowItem(fixture::kAlphaItem, 0);
    if (c.mine) f.Ctl(kNetworks).SetText(*c.mine);
    if (c.theirs) {
      f.Board().Write("NETS/GENERAL.NET", *c.theirs);
    } else {
      std::filesystem::remove(f.Board() / "NETS/GENERAL.NET");
    }
    const std::string box = Save({kEnter});
    EXPECT_NE(box.find(c.line), std::string::npos) << box;
    EXPECT_EQ(f.Ctl(kNetworks).Enabled(), c.enabled);
    EXPECT_EQ(f.Ctl(kNetworksLabel).Enabled(), c.enabled);
    EXPECT_EQ(f.Ctl(kNetworks).Text(), c.text);
    EXPECT_EQ(f.Board().Exists("NETS/GENERAL.NET"), c.theirs.has_value()) << "merge wrote";
    const std::string next = Save({kEnter});
    EXPECT_NE(next.find("Database updated."), std::string::npos) << next;
    EXPECT_EQ(f.Board().Exists("NETS/GENERAL.NET")
                  ? std::optional(f.Board().Read("NETS/GENERAL.NET"))
                  : std::nullopt,
              c.saved);
  }
}

// A group taken from disk decides the base's kind, and a file name taken from disk its list:
// the window adapts as Show does, the operator's edit stays, and the list follows the index.
TEST_F(DiskChangesTest, MergeOfTheGroupOrTheFileNameAdaptsTheWindow) {
  f.Board().Write("NETS/MOVED.NET", "MOVED NET\r\n");
  ChangeRecord([](auto& r) {
    r.SetNumber(BaseField::Group, 'F');
    r.SetText(BaseField::Path, "C:\\MOVED");
    r.SetNumber(BaseField::Freq, 1);
    r.SetNumber(BaseField::HdCd, 1);
    r.SetText(BaseField::FileName, "MOVED");
  });
  const std::string disk = f.Board().Read("database.cfg");
  const std::string box = Save({kEnter});
  EXPECT_NE(box.find("Group: \"A\" when shown, \"F\" now: taken from disk"), std::string::npos)
      << box;
  EXPECT_EQ(f.Board().Read("database.cfg"), disk);
  EXPECT_EQ(f.Ctl(kDbType).Text(), "File");
  EXPECT_TRUE(f.Ctl(kPath).Enabled());
  EXPECT_EQ(f.Ctl(kPath).Text(), Padded("C:\\MOVED"));
  EXPECT_TRUE(f.Ctl(kHdCd).Enabled());
  EXPECT_EQ(f.Ctl(kHdCd).Text(), "CD");
  EXPECT_EQ(f.Ctl(kFreq).Text(), "YES");
  EXPECT_FALSE(f.Ctl(kQwkNumber).Enabled());
  EXPECT_EQ(f.Ctl(kFileName).Text(), "MOVED   ");
  EXPECT_EQ(f.Ctl(kNetworks).Text(), "MOVED NET");
  EXPECT_EQ(f.Ctl(kLongName).Text(), "Edited Chat");
  // The index follows the board: the base has left the first group's list for the File group.
  EXPECT_EQ(f.Listed(), (std::vector<std::string>{Padded("Sysop Corner"), Padded("General Chat")}));
  EXPECT_EQ(f.Editor().Main().Shown()->code, "F");
  // Saved: the File base's fields as the window now has them, and the new list's name.
  const std::string next = Save({kEnter});
  EXPECT_NE(next.find("Database updated."), std::string::npos) << next;
  EXPECT_EQ(Visible(RecordNow()), Visible(Changed(disk.substr(0, kSize), [](auto& r) {
              r.SetText(BaseField::LongName, "Edited Chat");
            })));
  EXPECT_EQ(f.Board().Read("NETS/MOVED.NET"), "MOVED NET\r\n");
  EXPECT_EQ(f.Board().Read("NETS/GENERAL.NET"), fixture::kGeneralList);

  // A file name taken from disk whose list does not exist: no list, as Show has it.
  ChangeRecord([](auto& r) { r.SetText(BaseField::FileName, "NOLIST"); });
  Save({kEnter});
  EXPECT_FALSE(f.Ctl(kNetworks).Enabled());
  EXPECT_EQ(f.Ctl(kNetworks).Text(), "");
}

}  // namespace
}  // namespace brix::testing
