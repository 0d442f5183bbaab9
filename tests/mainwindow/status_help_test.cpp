#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "mainwindow/editor_fixture.hpp"

namespace brix::testing {
namespace {

TEST(StatusLineTest, FocusedFieldExplainsItself) {
  EditorFixture f;
  f.WriteGroups({MakeGroup('A', 'M', "Alpha")});
  f.WriteBases({FullBase(
      {{BaseField::Group, 'A'}, {BaseField::FileName, "ONE"}, {BaseField::LongName, "One"}})});
  ASSERT_EQ(f.Start(), std::nullopt);
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"Text7", "Read SL: security level to read"},
      {"Text13", "Max No:"},
      {"Combo2", "HD/CD:"},
      {"Text12", "Networks:"},
  };
  for (const auto& [control, help] : cases) {
    f.Ctl(control).SetFocus();
    EXPECT_NE(f.Row(24).find(help), std::string::npos) << control << ": " << f.Row(24);
  }
  f.Ctl("List1").SetFocus();
  f.Ctl("List1").SetListIndex(0);
  f.Char(13);
  f.Ctl("Text2").SetFocus();
  EXPECT_NE(f.Row(24).find("no network list"), std::string::npos) << f.Row(24);
}

}  // namespace
}  // namespace brix::testing
