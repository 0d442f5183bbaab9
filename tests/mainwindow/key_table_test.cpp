/*
 * Checks the key table from two sides: the README must list the same bindings in the same order,
 * and ActionOf must turn sample input events into the expected action or none. ReadmeKeyRows reads
 * the document from the source tree and gives its rows the form that the first test builds from
 * KeyTable(). The second test runs once for each ActionCase.
 */
#include "mainwindow/key_table.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace brix::mainwindow {
namespace {

using forms::InputEvent;
using forms::Key;

// The rows of the README's key table, each as "keys|does".
std::vector<std::string> ReadmeKeyRows() {
  std::ifstream in(std::string(BRIX_SOURCE_DIR) + "/README.md");
  std::string line;
  // Without this heading the loop consumes the whole file, and the result is empty.
  while (std::getline(in, line) && line != "## Keys and mouse") {
  }
  std::vector<std::string> rows;
  bool inTable = false;
  while (std::getline(in, line)) {
    if (line.rfind("|", 0) != 0) {
      // Text between the heading and the table is skipped; the first other line after the table
      // ends it.
      if (inTable) break;
      continue;
    }
    inTable = true;
    const std::string inner = line.substr(2, line.size() - 4);  // "| a | b |" -> "a | b"
    const std::size_t bar = inner.find(" | ");
    // A rule row such as "|---|---|" is cut to "--|--", which has no " | ", so it drops out here
    // and only the header is left to erase.
    if (bar == std::string::npos) continue;
    rows.push_back(inner.substr(0, bar) + "|" + inner.substr(bar + 3));
  }
  // The header row and the rule below it.
  if (rows.size() >= 1) rows.erase(rows.begin());
  return rows;
}

TEST(KeyTableTest, ReadmeShowsTheTableAsItStands) {
  std::vector<std::string> expected;
  for (const KeyBinding& binding : KeyTable()) {
    expected.push_back(std::string(binding.keys) + "|" + std::string(binding.does));
  }
  EXPECT_EQ(ReadmeKeyRows(), expected);
}

struct ActionCase {
  const char* label;
  InputEvent event;
  // nullopt where the key must yield no action.
  std::optional<KeyAction> action;
};
std::ostream& operator<<(std::ostream& out, const ActionCase& c) { return out << c.label; }

// Control codes count letters from 1, so F is 6 and G is 7.
InputEvent Ctrl(std::uint8_t code) {
  InputEvent event = InputEvent::Char(code);
  event.ctrl = true;
  return event;
}

class KeyActions : public ::testing::TestWithParam<ActionCase> {};

TEST_P(KeyActions, TheTableDecidesWhatAKeyDoes) {
  const ActionCase& c = GetParam();
  EXPECT_EQ(ActionOf(c.event), c.action) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyActions,
    ::testing::Values(
        ActionCase{"Ctrl+F", Ctrl(6), KeyAction::Find},
        ActionCase{"F3", InputEvent::Special(Key::F3), KeyAction::FindNext},
        ActionCase{"F5", InputEvent::Special(Key::F5), KeyAction::Revert},
        ActionCase{"F1", InputEvent::Special(Key::F1), KeyAction::Help},
        ActionCase{"f typed", InputEvent::Char('f'), std::nullopt},
        ActionCase{"Alt+F", InputEvent::Char('f', true), std::nullopt},
        ActionCase{"Ctrl+G", Ctrl(7), std::nullopt},
        ActionCase{"F4 is the drop-down's", InputEvent::Special(Key::F4), std::nullopt},
        ActionCase{"a click", InputEvent::Mouse(forms::MouseAction::Click, 1, 1), std::nullopt}));

}  // namespace
}  // namespace brix::mainwindow
