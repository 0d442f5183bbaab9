#include <gtest/gtest.h>

#include <utility>
#include <vector>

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
  const std::vector<std::pair<forms::ControlRef, const char*>> cases = {
      {kReadSL, "Read SL: security level to read"},
      {kMaxNo, "Max No:"},
      {kHdCd, "HD/CD:"},
      {kNetworks, "Networks:"},
  };
  for (const auto& [control, help] : cases) {
    f.Ctl(control).SetFocus();
    EXPECT_NE(f.Row(24).find(help), std::string::npos) << control.control << ": " << f.Row(24);
  }
  f.Ctl(kBases).SetFocus();
  f.Ctl(kBases).SetListIndex(0);
  f.Char(13);
  f.Ctl(kFileName).SetFocus();
  EXPECT_NE(f.Row(24).find("no network list"), std::string::npos) << f.Row(24);
}

}  // namespace
}  // namespace brix::testing
