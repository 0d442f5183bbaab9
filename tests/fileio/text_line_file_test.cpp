#include "fileio/text_line_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "fileio/error_code.hpp"
#include "fileio/number_text.hpp"
#include "fileio/text_lines.hpp"
#include "test_support/raised_code.hpp"
#include "test_support/temp_dir.hpp"

namespace brix::fileio {
namespace {

using namespace std::string_literals;

using test::CodeOfFailure;

// The bytes shown with control bytes escaped, so a failing case is readable.
std::string Shown(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

class TextLineFileTest : public ::testing::Test {
 protected:
  // Every line of the file, checking that the end test is false before each one and true
  // after the last. The file read whole and split in memory, and joined by JoinedTextLines,
  // must give the same lines.
  std::vector<std::string> ReadAll(const std::string& bytes) {
    dir_.Write("LIST.NET", bytes);
    auto file = TextLineFile::OpenInput(dir_ / "LIST.NET");
    std::vector<std::string> lines;
    while (!file.AtEnd()) lines.push_back(file.ReadTextLine());
    EXPECT_EQ(CodeOfFailure([&] { file.ReadTextLine(); }), ErrorCode::InputPastEnd) << Shown(bytes);

    TextLines inMemory = TextLines::Open(dir_ / "LIST.NET");
    std::vector<std::string> split;
    while (!inMemory.AtEnd()) {
      split.emplace_back(inMemory.Next());
      inMemory.Release();
    }
    EXPECT_EQ(CodeOfFailure([&] { inMemory.Next(); }), ErrorCode::InputPastEnd) << Shown(bytes);
    EXPECT_EQ(split, lines) << "split in memory: " << Shown(bytes);

    // And the text a list file is held as: the same lines, CR LF between them.
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) joined += (i > 0 ? "\r\n" : "") + lines[i];
    EXPECT_EQ(JoinedTextLines(bytes), joined) << "joined: " << Shown(bytes);

    // Lines not released stay readable while the reader reads on.
    TextLines unreleased = TextLines::Open(dir_ / "LIST.NET");
    std::vector<std::string_view> views;
    while (!unreleased.AtEnd()) views.push_back(unreleased.Next());
    EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), lines)
        << "kept to the end: " << Shown(bytes);

    // Several lines at once where they are plain and in the buffer, one at a time otherwise.
    for (const std::size_t together : {1, 2, 5}) {
      TextLines grouped = TextLines::Open(dir_ / "LIST.NET");
      std::vector<std::string> taken;
      std::vector<std::string_view> some(together);
      while (!grouped.AtEnd()) {
        if (grouped.NextPlain(some)) {
          taken.insert(taken.end(), some.begin(), some.end());
          EXPECT_FALSE(grouped.LastHadLineFeed());
        } else {
          taken.emplace_back(grouped.Next());
        }
        grouped.Release();
      }
      EXPECT_EQ(taken, lines) << together << " at once: " << Shown(bytes);
    }
    return lines;
  }
  test::TempDir dir_;
};

TEST_F(TextLineFileTest, ReadsLinesByTheLineRules) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"abc\r\n", {"abc"}},
      {"abc\r\ndef\r\n", {"abc", "def"}},
      {"abc", {"abc"}},
      {"abc\r\ndef", {"abc", "def"}},
      {"\r\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"abc\r", {"abc"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      // A lone line feed stays, and so does a carriage return straight after it.
      {"one\ntwo\nthree", {"one\ntwo\nthree"}},
      {"one\ntwo\r\nthree", {"one\ntwo", "three"}},
      {"a\n\rb\r\n", {"a\n\rb"}},
      {"a\n\r\nb\r\n", {"a\n\r\nb"}},
      {"\n", {"\n"}},
      {"\n\r", {"\n\r"}},
      // Zero bytes are dropped.
      {"a\0b\r\n\0\r\n"s, {"ab", ""}},
      {"\0\0\0"s, {""}},
      // Byte 26 ends the file; nothing after it is read.
      {"abc\r\n\x1A"
       "def\r\n",
       {"abc"}},
      {"abc\x1A"
       "def\r\n",
       {"abc"}},
      {"\x1A"
       "abc",
       {}},
      {"abc\r\x1A\n", {"abc"}},
      // Commas, quotes and blanks are part of the text.
      {"  a, \"b\" , c  \r\n", {"  a, \"b\" , c  "}},
      {"\xB3\xDB\xFF\x01\r\n", {"\xB3\xDB\xFF\x01"}},
      {"tab\there\r\n", {"tab\there"}},
      // Control bytes other than CR and LF are text, in lines long and short.
      {"\x01\r\n\x0C\x0B long enough to fill a block \x09\r\n\x02\r\n",
       {"\x01", "\x0C\x0B long enough to fill a block \x09", "\x02"}},
      {"sixteen bytes..\r\nand \r\r\n a few more, past the block\r\n",
       {"sixteen bytes..", "and ", "", " a few more, past the block"}},
      {"sixteen bytes..\n\r plain before the LF\r\n", {"sixteen bytes..\n\r plain before the LF"}},
      // A CR as the last of sixteen bytes, with and without an LF after it.
      {"fifteen chars..\r\nnext line, long enough\r\n",
       {"fifteen chars..", "next line, long enough"}},
      {"fifteen chars..\rnext\r\nand a third line, long enough for more blocks\r\n",
       {"fifteen chars..", "next", "and a third line, long enough for more blocks"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadAll(c.bytes), c.lines) << "file: " << Shown(c.bytes);
  }
}

TEST_F(TextLineFileTest, ReadsLongLinesAcrossBufferRefills) {
  const std::string longLine(200000, 'x');
  const std::string bytes = longLine + "\r\n" + std::string(65535, 'y') + "\r\n" + "z";
  EXPECT_EQ(ReadAll(bytes), (std::vector<std::string>{longLine, std::string(65535, 'y'), "z"}));
  // A CR LF pair split by a buffer boundary is still one line end.
  const std::string split = std::string(65535, 'a') + "\r\nb";
  EXPECT_EQ(ReadAll(split), (std::vector<std::string>{std::string(65535, 'a'), "b"}));
  // Many short lines, some with a lone LF, an LF CR or a zero byte, across many refills.
  std::string many;
  std::vector<std::string> expected;
  for (int i = 0; i < 30000; ++i) {
    std::string line = "line " + std::to_string(i);
    std::string raw = line;
    if (i % 7 == 0) {
      raw += "\n\r";
      line += "\n\r";
    }
    if (i % 11 == 0) raw += std::string(1, '\0') + "z";
    if (i % 11 == 0) line += "z";
    many += raw + "\r\n";
    expected.push_back(line);
  }
  EXPECT_EQ(ReadAll(many), expected);
}

// Whole lines handed over at once keep their place among single lines, small or larger than
// what the file holds back before writing.
TEST_F(TextLineFileTest, WholeLinesKeepTheirPlace) {
  for (const std::size_t size : {std::size_t{4}, std::size_t{64 * 1024}, std::size_t{200000}}) {
    std::string lines;
    while (lines.size() < size) lines += "line " + std::to_string(lines.size()) + "\r\n";
    auto file = TextLineFile::OpenOutput(dir_ / "out.dat");
    file.WriteTextLine("first");
    file.WriteLines(lines);
    file.WriteTextLine("last");
    file.Close();
    EXPECT_EQ(dir_.Read("out.dat"), "first\r\n" + lines + "last\r\n") << size << " bytes";
  }
}

TEST_F(TextLineFileTest, WritesLineBytesExactly) {
  struct Case {
    const char* what;
    std::function<void(TextLineFile&)> write;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"integer 5", [](TextLineFile& f) { f.WriteIntegerLine(5); }, " 5 \r\n"},
      {"integer -3", [](TextLineFile& f) { f.WriteIntegerLine(-3); }, "-3 \r\n"},
      {"integer 0", [](TextLineFile& f) { f.WriteIntegerLine(0); }, " 0 \r\n"},
      {"integer -32768", [](TextLineFile& f) { f.WriteIntegerLine(-32768); }, "-32768 \r\n"},
      {"real 12", [](TextLineFile& f) { f.WriteRealLine(12.0f); }, " 12 \r\n"},
      {"real 0", [](TextLineFile& f) { f.WriteRealLine(0.0f); }, " 0 \r\n"},
      {"real -0", [](TextLineFile& f) { f.WriteRealLine(-0.0f); }, " 0 \r\n"},
      {"real 9999999", [](TextLineFile& f) { f.WriteRealLine(9999999.0f); }, " 9999999 \r\n"},
      {"real -250", [](TextLineFile& f) { f.WriteRealLine(-250.0f); }, "-250 \r\n"},
      {"real 10000000", [](TextLineFile& f) { f.WriteRealLine(1e7f); }, " 1E+07 \r\n"},
      {"real 12345678", [](TextLineFile& f) { f.WriteRealLine(12345678.0f); },
       " 1.234568E+07 \r\n"},
      {"real 1.5", [](TextLineFile& f) { f.WriteRealLine(1.5f); }, " 1.5 \r\n"},
      {"real 0.5", [](TextLineFile& f) { f.WriteRealLine(0.5f); }, " .5 \r\n"},
      {"real -0.25", [](TextLineFile& f) { f.WriteRealLine(-0.25f); }, "-.25 \r\n"},
      {"real 0.1", [](TextLineFile& f) { f.WriteRealLine(0.1f); }, " .1 \r\n"},
      {"real 3.1415927", [](TextLineFile& f) { f.WriteRealLine(3.14159265f); }, " 3.141593 \r\n"},
      {"real 1234567.5", [](TextLineFile& f) { f.WriteRealLine(1234567.5f); }, " 1234568 \r\n"},
      {"real 0.00001", [](TextLineFile& f) { f.WriteRealLine(1e-5f); }, " 1E-05 \r\n"},
      {"fixed text", [](TextLineFile& f) { f.WriteTextLine("abc     "); }, "abc     \r\n"},
      {"blanks and quotes", [](TextLineFile& f) { f.WriteTextLine(" a,\"b\" "); }, " a,\"b\" \r\n"},
      {"empty text", [](TextLineFile& f) { f.WriteTextLine(""); }, "\r\n"},
      {"raw bytes", [](TextLineFile& f) { f.WriteTextLine("\0\xFF\x1A\n"s); }, "\0\xFF\x1A\n\r\n"s},
      {"nothing", [](TextLineFile&) {}, ""},
  };
  for (const auto& c : cases) {
    auto file = TextLineFile::OpenOutput(dir_ / "nettemp.dat");
    c.write(file);
    file.Close();
    EXPECT_EQ(Shown(dir_.Read("nettemp.dat")), Shown(c.bytes)) << c.what;
  }
}

TEST(RealLineTextTest, ReadsBackAsTheNumberWithinSevenDigits) {
  for (float value : {1.0f, 131.0f, 9999999.0f, 0.5f, -0.25f, 1e7f, 12345678.0f, 1e-5f, -3e20f}) {
    const double back = TextToNumber(RealLineText(value));
    EXPECT_NEAR(back, value, std::fabs(value) * 1e-6) << RealLineText(value);
  }
}

TEST_F(TextLineFileTest, WrittenLinesReadBackAsWritten) {
  const std::vector<std::string> lines = {"M", "  Long name with blanks  ", " 12 ", "", "a,\"b\""};
  {
    auto file = TextLineFile::OpenOutput(dir_ / "nettemp.dat");
    for (const auto& line : lines) file.WriteTextLine(line);
  }  // the destructor writes the lines out
  EXPECT_EQ(ReadAll(dir_.Read("nettemp.dat")), lines);
}

TEST_F(TextLineFileTest, OutputTruncatesAnExistingFile) {
  dir_.Write("nettemp.dat", std::string(1000, 'o'));
  auto file = TextLineFile::OpenOutput(dir_ / "nettemp.dat");
  file.WriteTextLine("new");
  file.Close();
  EXPECT_EQ(dir_.Read("nettemp.dat"), "new\r\n");
}

// The working index is made new: whatever stands under its name, a link planted there
// included, fails the creation and is left as it is, and what a link leads to is not touched.
TEST_F(TextLineFileTest, CreatedOutputNeverFollowsOrEmptiesWhatStandsUnderItsName) {
  dir_.Write("elsewhere.txt", "kept");
  ASSERT_EQ(::symlink((dir_ / "elsewhere.txt").c_str(), (dir_ / "nettemp.dat").c_str()), 0);
  ASSERT_EQ(::symlink((dir_ / "nowhere.txt").c_str(), (dir_ / "dangling.dat").c_str()), 0);
  dir_.Write("old.dat", "old");
  for (const char* name : {"nettemp.dat", "dangling.dat", "old.dat"}) {
    EXPECT_EQ(CodeOfFailure([&] { TextLineFile::CreateOutput(dir_ / name); }),
              ErrorCode::PathFileAccessError)
        << name;
  }
  EXPECT_EQ(dir_.Read("elsewhere.txt"), "kept");
  EXPECT_FALSE(dir_.Exists("nowhere.txt"));
  EXPECT_EQ(dir_.Read("old.dat"), "old");

  auto file = TextLineFile::CreateOutput(dir_ / "new.dat");
  file.WriteTextLine("new");
  file.Close();
  EXPECT_EQ(dir_.Read("new.dat"), "new\r\n");
}

TEST_F(TextLineFileTest, LargeOutputIsWrittenWhole) {
  std::string expected;
  auto file = TextLineFile::OpenOutput(dir_ / "nettemp.dat");
  for (int i = 0; i < 20000; ++i) {
    const std::string line = "line " + std::to_string(i);
    file.WriteTextLine(line);
    expected += line + "\r\n";
  }
  file.Close();
  EXPECT_EQ(dir_.Read("nettemp.dat"), expected);
}

TEST_F(TextLineFileTest, DirectionMismatchesAndClosedFiles) {
  dir_.Write("in.txt", "x\r\n");
  auto input = TextLineFile::OpenInput(dir_ / "in.txt");
  auto output = TextLineFile::OpenOutput(dir_ / "out.txt");
  struct Case {
    const char* what;
    std::function<void()> action;
    ErrorCode code;
  };
  const std::vector<Case> cases = {
      {"line to input", [&] { input.WriteTextLine("a"); }, ErrorCode::BadFileMode},
      {"integer to input", [&] { input.WriteIntegerLine(1); }, ErrorCode::BadFileMode},
      {"real to input", [&] { input.WriteRealLine(1); }, ErrorCode::BadFileMode},
      {"read from output", [&] { output.ReadTextLine(); }, ErrorCode::InputPastEnd},
      {"end test on output", [&] { output.AtEnd(); }, ErrorCode::BadFileMode},
  };
  for (const auto& c : cases) EXPECT_EQ(CodeOfFailure(c.action), c.code) << c.what;
  EXPECT_EQ(dir_.Read("in.txt"), "x\r\n");

  input.Close();
  input.Close();
  output.Close();
  output.Close();
  EXPECT_EQ(CodeOfFailure([&] { input.ReadTextLine(); }), ErrorCode::BadChannelNumber);
  EXPECT_EQ(CodeOfFailure([&] { output.WriteTextLine("a"); }), ErrorCode::BadChannelNumber);
  EXPECT_EQ(dir_.Read("out.txt"), "");
}

TEST_F(TextLineFileTest, MissingInputRaisesFileNotFoundAndCreatesNothing) {
  EXPECT_EQ(CodeOfFailure([&] { TextLineFile::OpenInput(dir_ / "MISSING.NET"); }),
            ErrorCode::FileNotFound);
  EXPECT_EQ(CodeOfFailure([&] { TextLineFile::OpenInput(dir_ / "NODIR/MISSING.NET"); }),
            ErrorCode::PathNotFound);
  EXPECT_EQ(CodeOfFailure([&] { TextLineFile::OpenOutput(dir_ / "NODIR/NEW.NET"); }),
            ErrorCode::PathNotFound);
  EXPECT_EQ(CodeOfFailure([&] { TextLines::Open(dir_ / "MISSING.NET"); }), ErrorCode::FileNotFound);
  EXPECT_EQ(CodeOfFailure([&] { TextLines::Open(dir_ / "NODIR/MISSING.NET"); }),
            ErrorCode::PathNotFound);
  EXPECT_TRUE(dir_.Entries().empty());
}

TEST_F(TextLineFileTest, NonFiniteRealRaisesOverflowAndWritesNothing) {
  auto file = TextLineFile::OpenOutput(dir_ / "nettemp.dat");
  EXPECT_EQ(CodeOfFailure([&] { file.WriteRealLine(std::numeric_limits<float>::infinity()); }),
            ErrorCode::Overflow);
  EXPECT_EQ(CodeOfFailure([&] { file.WriteRealLine(std::numeric_limits<float>::quiet_NaN()); }),
            ErrorCode::Overflow);
  file.Close();
  EXPECT_EQ(dir_.Read("nettemp.dat"), "");
}

}  // namespace
}  // namespace brix::fileio
