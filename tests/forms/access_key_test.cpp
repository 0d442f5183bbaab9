#include "forms/access_key.hpp"

#include <gtest/gtest.h>

#include "forms_support.hpp"

namespace brix::forms::testing {
namespace {

struct CaptionCase {
  std::string caption;
  std::string shown;
  int keyIndex;
  char key;
};
std::ostream& operator<<(std::ostream& out, const CaptionCase& c) {
  return out << '"' << c.caption << '"';
}

class CaptionParsing : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionParsing, ShowsTheCaptionAndFindsItsKey) {
  const CaptionCase& c = GetParam();
  const Caption parsed = ParseCaption(c.caption);
  EXPECT_EQ(parsed.shown, c.shown);
  EXPECT_EQ(parsed.keyIndex, c.keyIndex);
  EXPECT_EQ(parsed.key, c.key);
}

INSTANTIATE_TEST_SUITE_P(Cases, CaptionParsing,
                         ::testing::Values(CaptionCase{"&Quit", "Quit", 0, 'q'},
                                           CaptionCase{"Sa&ve", "Save", 2, 'v'},
                                           CaptionCase{"Salt && Pepper", "Salt & Pepper", -1, 0},
                                           CaptionCase{"&&&Both", "&Both", 1, 'b'},
                                           CaptionCase{"&One &Two", "One Two", 0, 'o'},
                                           CaptionCase{"End&", "End", -1, 0},
                                           CaptionCase{"& blank", " blank", -1, 0},
                                           CaptionCase{"", "", -1, 0},
                                           CaptionCase{"QWK Number:", "QWK Number:", -1, 0}));

class AccessKeyTest : public FormsTest {
 protected:
  void SetUp() override {
    auto label = MakeControl("NameLabel", ControlKind::Label, 0, 0, 10, 1, 0, "&Name:");
    auto name = MakeControl("Name", ControlKind::TextBox, 10, 0, 10, 1, 1, "Fred");
    auto amp = MakeControl("Amp", ControlKind::Label, 0, 1, 10, 1, 2, "R&&D");
    auto save = MakeControl("Save", ControlKind::CommandButton, 0, 2, 10, 1, 3, "Sa&ve");
    auto hidden = MakeControl("Hidden", ControlKind::CommandButton, 0, 3, 10, 1, 4, "&Hide");
    hidden.visible = false;
    auto other = MakeControl("Other", ControlKind::TextBox, 10, 4, 10, 1, 5);
    window = &ShowWindow(MakeWindow("W", 0, 0, 40, 10, {label, name, amp, save, hidden, other}));
    app.On("W", "Save", Event::Click, [this] { ++saves; });
    app.On("W", "Hidden", Event::Click, [this] { ++hides; });
    (*window)["Other"].SetFocus();
  }
  Window* window = nullptr;
  int saves = 0;
  int hides = 0;
};

TEST_F(AccessKeyTest, DoubledAmpersandShowsOneAndMarksNoKey) {
  EXPECT_EQ(ScreenText(1, 2, 5), "R&D  ");
  EXPECT_EQ(ScreenText(1, 1, 6), "Name: ");
  Alt('d');
  EXPECT_EQ(window->Focused(), &(*window)["Other"]);
}

TEST_F(AccessKeyTest, LabelsKeyFocusesTheNextControlInTabOrder) {
  Alt('n');
  EXPECT_EQ(window->Focused(), &(*window)["Name"]);
  Type("B");  // entered as by Tab: the text is replaced
  EXPECT_EQ((*window)["Name"].Text(), "B");
}

TEST_F(AccessKeyTest, ButtonsKeyPressesIt) {
  Alt('v');
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(window->Focused(), &(*window)["Save"]);
}

TEST_F(AccessKeyTest, HiddenOrDisabledControlsDoNotAnswer) {
  Alt('h');
  EXPECT_EQ(hides, 0);
  (*window)["Save"].SetEnabled(false);
  Alt('v');
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(window->Focused(), &(*window)["Other"]);
}

TEST_F(AccessKeyTest, UnknownAltLetterTypesNothing) {
  Alt('z');
  EXPECT_EQ((*window)["Other"].Text(), "");
}

}  // namespace
}  // namespace brix::forms::testing
