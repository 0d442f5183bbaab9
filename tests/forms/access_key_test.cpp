/*
 * Checks how ampersands in a caption become an access key, first on the parser alone, then through
 * a shown window. A table of captions feeds one parameterised test. The window tests share a
 * fixture that shows six controls, counts clicks and starts with the focus on the last text box;
 * each sends Alt with a letter and looks at the focus, the counters or the text.
 */
#include "forms/access_key.hpp"

#include <gtest/gtest.h>

#include "forms_support.hpp"

namespace brix::forms::testing {
namespace {

struct CaptionCase {
  std::string caption;
  std::string shown;
  // Counts in the shown text, not the caption: "&&&Both" is shown as "&Both" and gives 1. A
  // caption without a key gives -1 here and 0 as the key.
  int keyIndex;
  char key;
};
// GoogleTest prints a parameter through this, so a failing case is named by its caption.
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

// Of two marks the first wins, though both ampersands leave the text. One at the end or before a
// blank is dropped and marks nothing.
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
    // clang-format off
    ControlTemplate label{.name = "NameLabel", .kind = kLabel, .caption = "&Name:", .left = 0, .top = 0, .width = 10};
    ControlTemplate name{.name = "Name", .kind = kTextBox, .caption = "Fred", .left = 10, .top = 0, .width = 10, .tabIndex = 1};
    ControlTemplate amp{.name = "Amp", .kind = kLabel, .caption = "R&&D", .left = 0, .top = 1, .width = 10, .tabIndex = 2};
    ControlTemplate save{.name = "Save", .kind = kButton, .caption = "Sa&ve", .left = 0, .top = 2, .width = 10, .tabIndex = 3};
    ControlTemplate hidden{.name = "Hidden", .kind = kButton, .caption = "&Hide", .left = 0, .top = 3, .width = 10, .tabIndex = 4, .visible = false};
    // Empty and focused at the start, so a stray letter or a moved focus shows up.
    ControlTemplate other{.name = "Other", .kind = kTextBox, .left = 10, .top = 4, .width = 10, .tabIndex = 5};
    // clang-format on
    window = &ShowWindow(WindowTemplate{.name = "W",
                                        .left = 0,
                                        .top = 0,
                                        .width = 40,
                                        .height = 10,
                                        .controls = {label, name, amp, save, hidden, other}});
    app.On("W", "Save", Event::Click, [this] { ++saves; });
    app.On("W", "Hidden", Event::Click, [this] { ++hides; });
    (*window)["Other"].SetFocus();
  }
  Window* window = nullptr;
  int saves = 0;
  int hides = 0;
};

// The label at left 0, top 1 is read from column 1, row 2 of the screen.
TEST_F(AccessKeyTest, DoubledAmpersandShowsOneAndMarksNoKey) {
  EXPECT_EQ(ScreenText(1, 2, 5), "R&D  ");
  EXPECT_EQ(ScreenText(1, 1, 6), "Name: ");
  Alt('d');
  EXPECT_EQ(window->Focused(), &(*window)["Other"]);
}

TEST_F(AccessKeyTest, LabelsKeyFocusesTheNextControlInTabOrder) {
  Alt('n');
  EXPECT_EQ(window->Focused(), &(*window)["Name"]);
  // Without the replacement, the old text "Fred" would still be there beside the B.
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
  // The handler is connected, so a count of 0 means the hidden button was passed over.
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
