#include "mainwindow/status_help.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fileio/fixed_text.hpp"
#include "mainwindow/editor_fixture.hpp"

namespace brix::testing {
namespace {

using namespace mainwindow;  // the windows' control handles

TEST(StatusLineTest, FocusedFieldExplainsItself) {
  EditorFixture f;
  f.WriteGroups({MakeGroup('A', 'M', "Alpha")});
  f.WriteBases({FullBase(
      {{BaseField::Group, 'A'}, {BaseField::FileName, "ONE"}, {BaseField::LongName, "One"}})});
  ASSERT_EQ(f.Start(), std::nullopt);
  // What each field's help says, as the status line shows it after the key hints: the whole
  // of it, so that a help cut short, lengthened or given to another field shows here.
  const std::vector<std::pair<forms::ControlRef, std::string>> cases = {
      {kGroupCode, "Group: the base's group code"},
      {kFileName, "File Name: up to 8 characters"},
      {kPath, "Path: a File base's directory"},
      {kLongName, "Long Name: the name callers see"},
      {kDbRes, "dbres: a reserved number"},
      {kMaxNo, "Max No: most messages kept"},
      {kReadSL, "Read SL: security level to read"},
      {kWriteSL, "Write SL: security level to write"},
      {kAge, "Age: age needed to use the base"},
      {kTag, "Tag: the base's tag number"},
      {kHra, "H/R/A: H, R or A"},
      {kQwkNumber, "QWK Number: number in QWK packets"},
      {kCo, "Co: the base's Co number"},
      {kValidate, "Validate?: YES or NO"},
      {kFreq, "Freq?: file requests, YES or NO"},
      {kHdCd, "HD/CD: hard disk or CD-ROM"},
      {kNetworks, "Networks: one entry per line"},
      {kGroups, "Group: Up/Down or Alt+Down picks"},
      {kBases, "Bases: Enter or double click shows one"},
  };
  for (const auto& [control, help] : cases) {
    f.Ctl(control).SetFocus();
    EXPECT_EQ(fileio::TrimRight(f.Row(24)), std::string(" ") + kMainWindowHints + " │ " + help)
        << control.control;
  }
  f.Ctl(kBases).SetFocus();
  f.Ctl(kBases).SetListIndex(0);
  f.Char(13);
  f.Ctl(kFileName).SetFocus();
  EXPECT_NE(f.Row(24).find("no network list"), std::string::npos) << f.Row(24);
}

}  // namespace
}  // namespace brix::testing
