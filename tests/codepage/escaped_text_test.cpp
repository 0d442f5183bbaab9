#include "codepage/escaped_text.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "codepage/cp437.hpp"
#include "test_support/control_free.hpp"
#include "test_support/temp_board.hpp"

namespace brix::codepage {
namespace {

constexpr TextForm kForms[] = {TextForm::Bare, TextForm::Quoted, TextForm::JsonDocument};

TEST(EscapedText, ChosenTexts) {
  struct Case {
    const char* what;
    std::string text;
    TextOrigin origin;
    TextForm form;
    std::string shown;
  };
  using enum TextOrigin;
  using enum TextForm;
  const Case cases[] = {
      {"title and bell", "A\x1b]2;t\x07", Host, Bare, R"(A\x1b]2;t\x07)"},
      {"line end and DEL", "a\nb\x7f", Host, Bare, R"(a\x0ab\x7f)"},
      {"CSI in UTF-8",
       "\xc2\x9b"
       "2J",
       Host, Bare, R"(\u009b2J)"},
      {"CSI as a lone byte",
       "\x9b"
       "2J",
       Host, Bare, R"(\x9b2J)"},
      {"letters and frames stay", "caf\xc3\xa9 \xe2\x94\x82", Host, Bare,
       "caf\xc3\xa9 \xe2\x94\x82"},
      {"a backslash stays bare", R"(C:\BBS)", Host, Bare, R"(C:\BBS)"},
      {"overlong ESC", "\xc0\x9b", Host, Bare, R"(\xc0\x9b)"},
      {"surrogate", "\xed\xa0\x80", Host, Bare, R"(\xed\xa0\x80)"},
      {"cut off", "x\xe2\x82", Host, Bare, R"(x\xe2\x82)"},
      {"broken off by a letter", "\xe2\x82x", Host, Bare, R"(\xe2\x82x)"},
      {"a replacement character stays", "\xef\xbf\xbd", Host, Bare, "\xef\xbf\xbd"},
      {"board: glyphs", "\x1b[2J\x7f\x9b\x0d", Board, Bare, "\u2190[2J\u2302\u00a2\u266a"},
      {"board: a zero byte", std::string("a\0b", 3), Board, Bare, R"(a\x00b)"},
      {"quoted: JSON's escapes", "a\"b\\c\td\x1b", Host, Quoted, R"("a\"b\\c\td\u001b")"},
      {"quoted: DEL and C1 too", "\x7f\xc2\x85\xc2\x9f", Host, Quoted, R"("\u007f\u0085\u009f")"},
      {"quoted: a byte not UTF-8", "\x9b", Host, Quoted, R"("\x9b")"},
      {"quoted: board bytes", std::string("\\\"\0", 3), Board, Quoted, R"("\\\"\u0000")"},
      {"document: its line ends stay", "{\n  \"a\": \"\xc2\x9b\x7f\"\n}", Host, JsonDocument,
       "{\n  \"a\": \"\\u009b\\u007f\"\n}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapedText(c.text, c.origin, c.form), c.shown) << c.what;
  }
}

// Each byte alone, and all of them (with the C1 controls in UTF-8 and malformed UTF-8) in one
// text, in every origin and form.
TEST(EscapedText, NoControlReachesTheOutput) {
  const std::string all = testing::HostileBytes();
  for (TextOrigin origin : {TextOrigin::Board, TextOrigin::Host}) {
    for (TextForm form : kForms) {
      for (int b = 0; b < 256; ++b) {
        const std::string shown = EscapedText(std::string(1, static_cast<char>(b)), origin, form);
        // A document's line end is its own layout; anywhere else it is escaped.
        if (b == '\n' && form == TextForm::JsonDocument) continue;
        EXPECT_EQ(shown.find('\n'), std::string::npos) << "byte " << b;
        EXPECT_EQ(testing::FirstControl(shown), "") << "byte " << b << ": " << shown;
      }
      const std::string shown = EscapedText(all, origin, form);
      EXPECT_EQ(testing::FirstControl(shown), "") << testing::Visible(shown);
    }
  }
}

// For well-formed text the quoted form is a JSON string that reads back as the text, and the
// one that the JSON writer makes wherever DEL and the C1 controls are not involved.
TEST(EscapedText, QuotedIsJson) {
  for (char32_t cp = 0; cp < 0x3000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string text = "<";
    AppendUtf8(text, cp);
    text += ">";
    const std::string quoted = EscapedText(text, TextOrigin::Host, TextForm::Quoted);
    EXPECT_EQ(nlohmann::json::parse(quoted).get<std::string>(), text)
        << "U+" << std::hex << unsigned(cp);
    if (cp != 0x7F && !(cp >= 0x80 && cp <= 0x9F)) {
      EXPECT_EQ(quoted, nlohmann::json(text).dump()) << "U+" << std::hex << unsigned(cp);
    }
  }
}

}  // namespace
}  // namespace brix::codepage
