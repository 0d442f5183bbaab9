/*
 * Tests the search over the index of bases in two layers, each driven by a table of cases. The
 * first table checks Matches on single strings: letter case, whole words, accented bytes and empty
 * text. The second goes through Choose, which walks the entries in index order, reports the
 * selected position and each match to a HitChooser, and asks for the result once the walk is over.
 * The chooser, not the loop, settles direction and wrapping, so the walk runs forward even for an
 * upward search.
 */
#include "mainwindow/base_search.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileio/fixed_text.hpp"
#include "records/index_entry.hpp"

namespace brix::mainwindow {
namespace {

// The rows below fill this by position, so the order of the members matters: the searched field
// comes before the sought text, and swapping them would still compile.
struct MatchCase {
  std::string field;
  std::string text;
  bool matchCase;
  bool wholeWord;
  bool matches;
};
// GoogleTest prints a failing parameter through this operator; it has to stay in the type's
// namespace to be found.
std::ostream& operator<<(std::ostream& out, const MatchCase& c) {
  return out << '"' << c.text << "\" in \"" << c.field << "\" case " << c.matchCase << " word "
             << c.wholeWord;
}

class TextMatching : public ::testing::TestWithParam<MatchCase> {};

TEST_P(TextMatching, FindsTheTextByTheOptions) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(Matches(c.field, {.text = c.text, .matchCase = c.matchCase, .wholeWord = c.wholeWord}),
            c.matches);
}

// Whole word looks at the neighbours of each occurrence: in "Chatter Chat" the one at 0 is
// followed by 't' and rejected, the one at 8 ends the field and counts. Literals are split after a
// hex escape because the escape would otherwise swallow a following a, A or c as another hex
// digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextMatching,
    ::testing::Values(MatchCase{"General Chat", "chat", false, false, true},
                      MatchCase{"General Chat", "chat", true, false, false},
                      MatchCase{"General Chat", "Chat", true, false, true},
                      MatchCase{"General Chat", "ERAL", false, false, true},
                      MatchCase{"General Chat", "eral", false, true, false},
                      MatchCase{"General Chat", "general", false, true, true},
                      MatchCase{"General Chat", "General Chat", false, true, true},
                      MatchCase{"Chatter", "chat", false, true, false},
                      MatchCase{"Fido-Chat", "chat", false, true, true},  // '-' is no letter
                      MatchCase{"Chat2", "chat", false, true, false},     // a digit is
                      MatchCase{"Chat Chatter", "chatter", false, true, true},
                      MatchCase{"Chatter Chat", "chat", false, true, true},  // a later place
                      // The code page's accented letters: case pairs, and letters for words.
                      MatchCase{"\x80"
                                "a\x87",
                                "\x87"
                                "A\x80",
                                false, false, true},
                      MatchCase{"\x80"
                                "a\x87",
                                "\x87"
                                "A\x80",
                                true, false, false},
                      MatchCase{"caf\x82", "caf", false, true, false},
                      MatchCase{"\x9B"
                                "cash",
                                "cash", false, true, true},  // ¢ is no letter
                      MatchCase{"General", "", false, false, false},
                      MatchCase{"Gen", "General", false, false, false}));

// An index of four bases over two groups; file names by position.
std::vector<records::IndexEntry> Entries() {
  return {{.code = "A", .longName = "Alpha chat", .recordNumber = 1},
          {.code = "A", .longName = "Beta", .recordNumber = 2},
          {.code = "B", .longName = "Gamma Chat", .recordNumber = 3},
          {.code = "B", .longName = "Delta", .recordNumber = 4}};
}
// Runs parallel to Entries(): Choose indexes it unchecked, so it needs a name for every entry.
// Only the last entry matches "chat" by file name alone.
const std::vector<std::string> kFileNames = {"ALPHA", "BETA", "GAMMA", "CHATLOG "};

struct FindCase {
  const char* label;
  // Position of the selected entry; nullopt means nothing is selected.
  std::optional<std::size_t> from;
  SearchOptions options;
  std::optional<std::size_t> hit;
  // Compared only when a hit is expected.
  bool wrapped;
};
std::ostream& operator<<(std::ostream& out, const FindCase& c) { return out << c.label; }

class BaseFinding : public ::testing::TestWithParam<FindCase> {};

// The entries passed to the chooser in index order, as Find passes them.
std::optional<HitChooser<int>::Hit> Choose(const std::vector<records::IndexEntry>& entries,
                                           std::optional<std::size_t> from,
                                           const SearchOptions& options) {
  HitChooser<int> chooser(options.up);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Comes before the entry's own match, so that a hit on the selected entry counts as the last
    // resort: "beta" from 1 gives 1, wrapped. An empty or too large position equals no i, and From
    // is then not called.
    if (from == i) chooser.From(i);
    if (Matches(fileio::TrimRight(entries[i].longName), options) ||
        Matches(fileio::TrimRight(kFileNames[i]), options)) {
      // Ten times the index, so a payload mixed up with the entry number shows for every entry but
      // 0.
      chooser.Match(i, static_cast<int>(i) * 10);
    }
  }
  return chooser.Result();
}

TEST_P(BaseFinding, SearchesTheIndexInOrderAndWrapsOnce) {
  const FindCase& c = GetParam();
  const auto hit = Choose(Entries(), c.from, c.options);
  ASSERT_EQ(hit.has_value(), c.hit.has_value()) << c.label;
  // The assertion above has shown that both sides are empty here, so neither optional may be
  // dereferenced.
  if (!hit) return;
  EXPECT_EQ(hit->entry, *c.hit) << c.label;
  EXPECT_EQ(hit->found, static_cast<int>(*c.hit) * 10) << c.label;  // what was kept of it
  EXPECT_EQ(hit->wrapped, c.wrapped) << c.label;
}

// Whole word "chat" from 2 rejects CHATLOG at 3, wraps and finds "Alpha chat" at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BaseFinding,
    ::testing::Values(
        FindCase{"from the first entry", std::nullopt, {.text = "chat"}, 0, false},
        FindCase{"after the selected one", 0, {.text = "chat"}, 2, false},
        FindCase{"by file name", 2, {.text = "chatlog"}, 3, false},
        FindCase{"file name's trailing blanks are no part of it",
                 2,
                 {.text = "chatlog ", .wholeWord = false},
                 std::nullopt,
                 false},
        FindCase{"wrapping past the end", 3, {.text = "chat"}, 0, true},
        FindCase{"the selected one itself, last", 1, {.text = "beta"}, 1, true},
        FindCase{"match case skips the other case",
                 std::nullopt,
                 {.text = "Chat", .matchCase = true},
                 2,
                 false},
        FindCase{"whole word skips CHATLOG", 2, {.text = "chat", .wholeWord = true}, 0, true},
        FindCase{"up from the selected one", 3, {.text = "chat", .up = true}, 2, false},
        FindCase{
            "up passes the file name of the one selected", 2, {.text = "a", .up = true}, 1, false},
        FindCase{"up wraps past the start", 1, {.text = "gamma", .up = true}, 2, true},
        FindCase{"up with nothing selected starts at the last",
                 std::nullopt,
                 {.text = "chat", .up = true},
                 3,
                 false},
        FindCase{"no hit", 0, {.text = "omega"}, std::nullopt, false},
        FindCase{"a position past the index counts as none", 9, {.text = "chat"}, 0, false}));

// The loop body does not run, so Result is asked of a chooser that was told nothing.
TEST(BaseFindingEdges, EmptyIndexHasNoHit) {
  EXPECT_FALSE(Choose({}, std::nullopt, {.text = "x"}).has_value());
}

}  // namespace
}  // namespace brix::mainwindow
