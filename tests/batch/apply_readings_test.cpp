// The two readings of an apply's input: the quick one gives up wherever the input is not
// plainly valid, and where it does not, it gives what the exact one gives.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "batch/apply_input.hpp"
#include "batch/batch_support.hpp"
#include "batch/report.hpp"
#include "test_support/fixture_board.hpp"
#include "test_support/temp_board.hpp"

namespace brix::batch {
namespace {

using testing::TempBoard;
namespace fixture = testing::fixture;

// The board's dump as a string, made in this process. DumpBoard is given no directory, so the test
// must have filled its TempBoard before the call.
std::string DumpOfBoard() {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(DumpBoard(out, err), 0) << err.str();
  return out.str();
}

// `text` with `from` replaced once by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // A text that is not found fails the test, so a change in the dump's format shows up here and
  // not as a case that quietly tests the unedited dump.
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Compares two readings position by position: the record number, the raw bytes of the updated
// record and the list text. The size check is an ASSERT because the loop indexes both lists up to
// the first one's size; it returns from this helper, not from the test that called it.
void ExpectSameBases(const ApplyInput& quick, const ApplyInput& exact, const std::string& what) {
  ASSERT_EQ(quick.bases.size(), exact.bases.size()) << what;
  for (std::size_t i = 0; i < quick.bases.size(); ++i) {
    EXPECT_EQ(quick.bases[i].record, exact.bases[i].record) << what;
    EXPECT_EQ(quick.bases[i].updated.Raw(), exact.bases[i].updated.Raw()) << what << " " << i;
    EXPECT_EQ(quick.bases[i].networks, exact.bases[i].networks) << what << " " << i;
  }
}

// The exact reading is the reference: each valid input must come out of the quick reading without
// faults and with the same bases, first from a string with spare capacity, then from one asked to
// give it up.
TEST(ApplyReadingsTest, AValidInputIsReadQuicklyAsTheExactReadingReadsIt) {
  TempBoard board;
  fixture::Write(board);
  const BoardFiles files = ReadBoardFiles();
  const std::string dump = DumpOfBoard();
  struct Case {
    const char* what;
    std::string input;
  };
  // Replaced edits one match, so the second case changes one readSL, one null list and one long
  // name, mixing -0, both line breaks and escaped characters. The third names records 3, 1 and 2,
  // which both readings must return in the same order. SHARED and shared mean one list file, which
  // is accepted because both give the text X.
  const Case cases[] = {
      {"the dump as it is", dump},
      {"changed fields and lists",
       Replaced(Replaced(Replaced(dump, "\"readSL\": 10", "\"readSL\": -0"), "\"networks\": null",
                         "\"networks\": \"A\\nB\\r\\nCaf\\u00e9\""),
                "\"longName\": \"Uploads\"", "\"longName\": \"Upl\\u00f6ads \\\"new\\\"\"")},
      {"some fields of some bases, in any order, without groups",
       R"({"bases": [{"hdCd": 1, "record": 3, "fileName": "sysop"},
                     {"networks": null, "record": 1}, {"record": 2, "networks": ""}]})"},
      {"two bases of one list file, one text",
       R"({"bases": [{"record": 1, "fileName": "SHARED", "networks": "X"},
                     {"record": 2, "fileName": "shared", "networks": "X"}]})"},
      {"no bases at all", R"({"bases": []})"},
      {"group codes as characters",
       R"({"bases": [{"record": 1, "group": "L"}, {"record": 2, "group": "\u00a0"},
                     {"record": 3, "group": "Z"}]})"},
  };
  for (const Case& c : cases) {
    std::string input = c.input;
    // The quick reading needs kInputPadding bytes of capacity past the text to work on the string
    // itself, so the room is reserved before the call.
    input.reserve(input.size() + kInputPadding);
    const ApplyInput exact = ReadApplyInputExactly(input, files);
    ASSERT_EQ(exact.faults, std::vector<std::string>()) << c.what;
    const std::optional<ApplyInput> quick = ReadValidApplyInput(input, files);
    // The optional must hold a reading before the comparisons below dereference it.
    ASSERT_TRUE(quick.has_value()) << c.what;
    EXPECT_EQ(quick->faults, std::vector<std::string>()) << c.what;
    ExpectSameBases(*quick, exact, c.what);
    // An input without room beyond its end is read from a copy, alike.
    input.shrink_to_fit();
    const std::optional<ApplyInput> copied = ReadValidApplyInput(input, files);
    ASSERT_TRUE(copied.has_value()) << c.what;
    ExpectSameBases(*copied, exact, c.what);
  }
}

// Whatever the exact reading finds wrong, the quick one gives up on; and some valid inputs
// that it leaves to the exact reading as well, which then reads them.
TEST(ApplyReadingsTest, TheQuickReadingGivesUpWhereverTheExactOneFindsAFault) {
  TempBoard board;
  fixture::Write(board);
  const BoardFiles files = ReadBoardFiles();
  const std::string dump = DumpOfBoard();
  // Several inputs stand just past a limit: record 7 on a board of 6, maxNo 32768 where 32767 is
  // the highest, group 256 where 255 is, a file name of 9 characters for a field of 8. The bytes
  // ED A0 80 are a surrogate in UTF-8 form, which UTF-8 forbids.
  const struct {
    const char* input;
    bool valid;  // as the exact reading finds it
  } cases[] = {
      {"{\"bases\": [{\"record\": 1,}]}", false},
      {"{\"bases\": [{\"record\": 1}]} x", false},
      {"{\"bases\": [{\"record\": 1} {\"record\": 2}]}", false},
      {"{\"bases\": [{\"record\": 1, \"readSL\": nul}]}", false},
      {"{\"bases\": [{\"record\": 1, \"networks\": nul}]}", false},
      {"{\"bases\": [{\"record\": 1, \"readSL\": 1e400}]}", false},
      {"{\"bases\": [{\"record\": 1, \"longName\": \"\\ud800\"}]}", false},
      {"{\"bases\": [{\"record\": 1, \"longName\": \"\xED\xA0\x80\"}]}", false},
      {"[]", false},
      {"", false},
      {"{}", false},
      {"{\"bases\": {}}", false},
      {"{\"bases\": [], \"colour\": 1}", false},
      {"{\"bases\": [], \"groups\": []}", false},
      {"{\"bases\": [3]}", false},
      {"{\"bases\": [{\"readSL\": 3}]}", false},
      {"{\"bases\": [{\"record\": \"1\"}]}", false},
      {"{\"bases\": [{\"record\": 1.0}]}", false},
      {"{\"bases\": [{\"record\": 0}]}", false},
      {"{\"bases\": [{\"record\": 7}]}", false},
      {"{\"bases\": [{\"record\": 18446744073709551615}]}", false},
      {"{\"bases\": [{\"record\": 2}, {\"record\": 2}]}", false},
      {"{\"bases\": [{\"record\": 1, \"readSl\": 3}]}", false},
      {"{\"bases\": [{\"record\": 1, \"reserved1\": 0}]}", false},
      {"{\"bases\": [{\"record\": 1, \"readSL\": \"20\"}]}", false},
      {"{\"bases\": [{\"record\": 1, \"longName\": 5}]}", false},
      {"{\"bases\": [{\"record\": 1, \"networks\": [\"x\"]}]}", false},
      {"{\"bases\": [{\"record\": 1, \"tag\": 2.5}]}", false},
      {"{\"bases\": [{\"record\": 1, \"maxNo\": 32768}]}", false},
      {"{\"bases\": [{\"record\": 1, \"group\": 256}]}", false},
      {"{\"bases\": [{\"record\": 1, \"group\": -1}]}", false},
      {"{\"bases\": [{\"record\": 1, \"group\": \"LL\"}]}", false},
      {"{\"bases\": [{\"record\": 1, \"group\": \"\"}]}", false},
      {"{\"bases\": [{\"record\": 1, \"group\": \"\\u2603\"}]}", false},
      {"{\"bases\": [{\"record\": 1, \"fileName\": \"ABCDEFGHI\"}]}", false},
      {"{\"bases\": [{\"record\": 1, \"longName\": \"Snow \\u2603\"}]}", false},
      {"{\"bases\": [{\"record\": 1, \"networks\": \"A\\u0000\"}]}", false},
      {"{\"bases\": [{\"record\": 1, \"networks\": \"A\\rB\"}]}", false},
      {"{\"bases\": [{\"record\": 1, \"fileName\": \"..\\\\X\", \"networks\": \"A\"}]}", false},
      {"{\"bases\": [{\"record\": 1, \"fileName\": \"A\\u0000B\", \"networks\": \"A\"}]}", false},
      {"{\"bases\": [{\"record\": 1, \"fileName\": \"S\", \"networks\": \"X\"}, "
       "{\"record\": 2, \"fileName\": \"s\", \"networks\": \"Y\"}]}",
       false},
      {"{\"bases\": [{\"record\": 1, \"readSL\": 1, \"readSL\": 2}]}", false},
      {"{\"bases\": [], \"bases\": []}", false},
      {"{\"bases\": [{\"record\": 1, \"record\": 1}]}", false},
      // Valid, and left to the exact reading all the same.
      {"{\"bases\": [{\"record\": 1, \"readSL\": 20.0}]}", true},
      {"\xEF\xBB\xBF{\"bases\": []}", true},
  };
  for (const auto& c : cases) {
    std::string input = c.input;
    input.reserve(input.size() + kInputPadding);
    const ApplyInput exact = ReadApplyInputExactly(input, files);
    // For the inputs marked valid the exact reading must find no fault, which shows that the quick
    // one merely declined them: 20.0 is a whole number written with a fraction, and EF BB BF is a
    // byte order mark.
    EXPECT_EQ(exact.faults.empty(), c.valid) << c.input;
    EXPECT_FALSE(ReadValidApplyInput(input, files).has_value()) << c.input;
    // ReadApplyInput joins the two readings, so where the quick one gives nothing, its result must
    // be the exact one's, faults and bases alike.
    const ApplyInput read = ReadApplyInput(input, files);
    EXPECT_EQ(read.faults, exact.faults) << c.input;
    ExpectSameBases(read, exact, c.input);
  }
  // The groups changed in any way leave the input to the exact reading.
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"\"code\": 65", "\"code\": 66"}, {"\"record\": 1,", "\"record\": 1, \"x\": 1,"}}) {
    // The edit is the sole difference from a valid dump, so it alone must make the quick reading
    // give up and the exact one report a fault.
    const std::string input = Replaced(dump, from, to);
    EXPECT_FALSE(ReadValidApplyInput(input, files).has_value()) << to;
    EXPECT_FALSE(ReadApplyInputExactly(input, files).faults.empty()) << to;
  }
}

}  // namespace
}  // namespace brix::batch
