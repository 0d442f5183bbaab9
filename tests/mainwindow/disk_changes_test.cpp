// Save before it writes: a field it writes or the network list changed on disk by another
// program since Show is named in a Yes/No question; No writes nothing and keeps the edits,
// Yes saves as before. What the window does not write never asks.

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

const forms::InputEvent kYes = forms::InputEvent::Char('y');
const forms::InputEvent kAltNo = forms::InputEvent::Char('n', true);
const forms::InputEvent kEsc = forms::InputEvent::Char(27);
const forms::InputEvent kEnter = forms::InputEvent::Char(13);

TEST_F(DiskChangesTest, AChangedFieldOrListIsNamedAndNoWritesNothing) {
  struct Case {
    const char* what;
    std::function<void(MessageBaseRecord&)> record;  // the other program's change, if any
    std::optional<std::string> list;                 // its list file; nothing: removed
    bool listTouched;
    forms::InputEvent answer;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"Read SL, answered N",
       [](auto& r) { r.SetNumber(BaseField::ReadSL, 30); },
       {},
       false,
       forms::InputEvent::Char('n'),
       {"Read SL: 10 when shown, 30 now"}},
      {"Read SL, answered Alt+N",
       [](auto& r) { r.SetNumber(BaseField::ReadSL, 30); },
       {},
       false,
       kAltNo,
       {"Read SL: 10 when shown, 30 now"}},
      {"Read SL, Esc",
       [](auto& r) { r.SetNumber(BaseField::ReadSL, 30); },
       {},
       false,
       kEsc,
       {"Read SL: 10 when shown, 30 now"}},
      {"Enter presses No, the default",
       [](auto& r) { r.SetNumber(BaseField::ReadSL, 30); },
       {},
       false,
       kEnter,
       {"Read SL: 10 when shown, 30 now"}},
      {"the hidden Path, which Save blanks",
       [](auto& r) { r.SetText(BaseField::Path, "X:\\ELSEWHERE"); },
       {},
       false,
       kEsc,
       {"Path: \"\" when shown, \"X:\\ELSEWHERE\" now"}},
      {"Freq, which Save sets to 0",
       [](auto& r) { r.SetNumber(BaseField::Freq, 1); },
       {},
       false,
       kEsc,
       {"Freq?: NO when shown, YES now"}},
      {"a coded value that shows alike",
       [](auto& r) { r.SetNumber(BaseField::Hra, 5); },
       {},
       false,
       kEsc,
       {"H/R/A: H (0) when shown, H (5) now"}},
      {"the list",
       nullptr,
       std::string("OTHER NET\r\n"),
       true,
       kEsc,
       {"Networks: NETS\\GENERAL.NET was changed"}},
      {"the list removed",
       nullptr,
       std::nullopt,
       true,
       kEsc,
       {"Networks: NETS\\GENERAL.NET was removed"}},
      {"several at once",
       [](auto& r) {
         r.SetNumber(BaseField::Group, 'B');
         r.SetText(BaseField::LongName, "Renamed Elsewhere");
         r.SetNumber(BaseField::QwkNumber, 99);
       },
       std::string(""),
       true,
       kEsc,
       {"Group: \"A\" when shown, \"B\" now",
        "Long Name: \"General Chat\" when shown, \"Renamed Elsewhere\" now",
        "QWK Number: 7 when shown, 99 now", "Networks: NETS\\GENERAL.NET was changed"}},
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
    const std::string box = Save({c.answer});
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

TEST_F(DiskChangesTest, YesSavesAsBeforeAndWhatItWroteIsTheNextComparison) {
  ChangeRecord([](auto& r) { r.SetNumber(BaseField::ReadSL, 30); });
  f.Board().Write("NETS/GENERAL.NET", "OTHER NET\r\n");
  f.Ctl(kNetworks).SetText("MINE");
  const std::string disk = f.Board().Read("database.cfg");
  const std::string box = Save({kYes, kEnter});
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

}  // namespace
}  // namespace brix::testing
