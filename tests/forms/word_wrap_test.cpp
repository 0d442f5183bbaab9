#include "forms/word_wrap.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brix::forms {
namespace {

struct WrapCase {
  const char* text;
  int room;
  std::vector<std::string> pieces;
};

TEST(WrapAtBlanks, BreaksAtTheLastBlankThatFitsOrCutsHard) {
  const WrapCase cases[] = {
      {"", 10, {""}},
      {"fits exactly", 12, {"fits exactly"}},
      {"one two three", 7, {"one two", "three"}},
      {"one two three", 6, {"one", "two", "three"}},
      {"one two", 3, {"one", "two"}},             // the blank the break falls on is dropped
      {"one  two", 4, {"one ", "two"}},           // only that one blank
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},  // no blank: cut hard
      {" lead", 3, {" le", "ad"}},                // a blank at the very start is no break
      {"a b", 0, {"a", "b"}},                     // no room is one cell
  };
  for (const WrapCase& c : cases) {
    EXPECT_EQ(WrapAtBlanks(c.text, c.room), c.pieces) << '"' << c.text << "\" in " << c.room;
  }
}

}  // namespace
}  // namespace brix::forms
