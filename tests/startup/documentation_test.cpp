// The manual page and the bash completion, held to what the program itself says: its key
// table, its --help text and its exit statuses. Each is rendered or run by the real tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_support.hpp"
#include "mainwindow/key_table.hpp"
#include "startup/options.hpp"
#include "test_support/temp_dir.hpp"

namespace brix::startup {
namespace {

using testing::RunShell;

const std::string kManualPage = std::string(BRIX_SOURCE_DIR) + "/doc/brixdbm.1";
const std::string kCompletion = std::string(BRIX_SOURCE_DIR) + "/doc/brixdbm.bash-completion";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of a section of the page, from its .SH to the next.
std::vector<std::string> SectionLines(const std::string& name) {
  std::istringstream page(ReadAll(kManualPage));
  std::vector<std::string> lines;
  std::string line;
  bool inside = false;
  while (std::getline(page, line)) {
    if (line.rfind(".SH", 0) == 0) {
      if (inside) break;
      inside = line == ".SH " + name || line == ".SH \"" + name + "\"";
      continue;
    }
    if (inside) lines.push_back(line);
  }
  EXPECT_FALSE(lines.empty()) << "no section " << name;
  return lines;
}

// Text as the reader sees it, for the few escapes the page uses in these places.
std::string Unroff(std::string text) {
  text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  text = std::regex_replace(text, std::regex(R"(^\.[A-Z]+ )"), "");
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  return text;
}

// The tag line of each .TP entry of a section with the text below it, as "tag|text", both as
// the reader sees them.
std::vector<std::string> TaggedEntries(const std::string& section) {
  const std::vector<std::string> lines = SectionLines(section);
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != ".TP" || i + 1 >= lines.size()) continue;
    std::string entry = Unroff(lines[++i]) + "|";
    bool first = true;
    while (i + 1 < lines.size() && lines[i + 1].rfind(".", 0) != 0) {
      entry += (first ? "" : " ") + Unroff(lines[++i]);
      first = false;
    }
    entries.push_back(entry);
  }
  return entries;
}

// Every option word ("-C", "--dry-run") in a text.
std::set<std::string> OptionWords(const std::string& text) {
  static const std::regex word(R"((?:^|[^A-Za-z0-9-])(--?[A-Za-z][A-Za-z-]*))");
  std::set<std::string> words;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator();
       ++it) {
    words.insert((*it)[1]);
  }
  return words;
}

TEST(ManualPageTest, RendersWithoutAWarning) {
  const test::TempDir scratch;
  const auto run = RunShell(scratch.Path(), "groff -man -ww -z '" + kManualPage + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

TEST(ManualPageTest, KeysAreTheWindowsKeyTable) {
  std::vector<std::string> expected;
  for (const mainwindow::KeyBinding& binding : mainwindow::KeyTable()) {
    expected.push_back(std::string(binding.keys) + "|" + std::string(binding.does));
  }
  EXPECT_EQ(TaggedEntries("KEYS"), expected);
}

TEST(ManualPageTest, OptionsAreThoseOfHelp) {
  std::string tags;
  for (const std::string& entry : TaggedEntries("OPTIONS"))
    tags += entry.substr(0, entry.find('|')) + "\n";
  EXPECT_EQ(OptionWords(tags), OptionWords(UsageText()));
}

TEST(ManualPageTest, ExitStatusesAreThoseOfHelp) {
  std::set<std::string> documented;
  for (const std::string& entry : TaggedEntries("EXIT STATUS")) {
    documented.insert(entry.substr(0, entry.find('|')));
  }
  const std::string help = UsageText();
  const std::string brief = help.substr(help.find("Exit status:"));
  std::set<std::string> shown;
  static const std::regex status(R"((?:: |; )([0-9]+(?:\+N)?) )");
  for (auto it = std::sregex_iterator(brief.begin(), brief.end(), status);
       it != std::sregex_iterator(); ++it) {
    shown.insert((*it)[1]);
  }
  EXPECT_EQ(documented, (std::set<std::string>{"0", "1", "2", "3", "4", "5", "6", "128+N"}));
  EXPECT_EQ(shown, documented);
}

// What keeps the board's files whole while the board software runs is what a sysop reads the
// notes for; each safeguard the program has must be told there.
TEST(ManualPageTest, NotesTellEverySafeguardOfASharedBoard) {
  std::string notes;
  for (const std::string& line : SectionLines("NOTES")) notes += Unroff(line) + " ";
  struct Case {
    const char* safeguard;
    const char* phrase;
  };
  const Case cases[] = {
      {"shared opening", "the files are opened shared"},
      {"record read afresh", "a record is read afresh just before it is rewritten"},
      {"Save's question about a change on disk", "Save asks before it overwrites it"},
      {"Merge writes nothing", "Merge (the default) writes nothing"},
      {"Cancel writes nothing", "Cancel (Esc) writes nothing and keeps the edits"},
      {"one editor per board", "is refused with status 3"},
      {"signals held during a save", "are held until the save is complete"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(notes.find(c.phrase), std::string::npos) << c.safeguard << ": " << c.phrase;
  }
}

TEST(CompletionTest, OffersTheOptionsOfHelp) {
  const std::string script = ReadAll(kCompletion);
  const std::size_t at = script.find("local options=$'");
  ASSERT_NE(at, std::string::npos);
  const std::size_t begin = at + std::string("local options=$'").size();
  std::string list = script.substr(begin, script.find('\'', begin) - begin);
  list = std::regex_replace(list, std::regex(R"(\\n)"), " ");
  EXPECT_EQ(OptionWords(list), OptionWords(UsageText()));
}

// The completion run by bash on a command line as bash splits it, in a directory of real
// files: "=" is a word of its own.
TEST(CompletionTest, CompletesWhatEachOptionTakes) {
  struct Case {
    std::vector<std::string> words;  // after "brixdbm"; the last is being completed
    std::string replies;             // sorted, one a line
  };
  const Case cases[] = {
      {{"--d"}, "--directory\n--drive\n--dry-run\n--dump\n"},
      {{"-"},
       "--apply\n--check\n--directory\n--drive\n--dry-run\n--dump\n--help\n--history\n--json\n"
       "--no-mouse\n--read-only\n--undo\n"
       "--version\n"
       "-C\n-R\n-V\n-h\n"},
      {{"-C", "bo"}, "boards\n"},
      {{"-C", "boards/"}, "boards/a\nboards/b\n"},
      {{"--directory", "=", "bo"}, "boards\n"},
      {{"--apply", "n"}, "new.json\n"},
      {{"--apply", "--dr"}, "--drive\n--dry-run\n"},  // an option may come before the file
      {{"--apply", ""}, "-\nboards\nnew.json\n"},
      {{"--apply", "=", "n"}, "new.json\n"},
      {{"--drive", ""}, ""},
      {{"--undo", ""}, ""},  // an entry number, which no file name completes
      {{"--undo", "--dr"}, "--drive\n--dry-run\n"},
      {{"--drive", "C", "="}, "boards\n"},
      {{"--drive", "C", "=", "boards/"}, "boards/a\nboards/b\n"},
      {{""}, ""},
  };
  for (const Case& c : cases) {
    const test::TempDir dir;
    dir.MakeDir("boards/a");
    dir.MakeDir("boards/b");
    dir.Write("new.json", "{}");
    std::string words = "brixdbm";
    for (const std::string& w : c.words) words += " '" + w + "'";
    const auto run = RunShell(dir.Path(), "bash --norc -c 'source \"$0\"; COMP_WORDS=(" +
                                              std::regex_replace(words, std::regex("'"), "\"") +
                                              "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _brixdbm; "
                                              "printf \"%s\\n\" \"${COMPREPLY[@]}\" | sed /^$/d | "
                                              "LC_ALL=C sort' '" +
                                              kCompletion + "'");
    EXPECT_EQ(run.status, 0) << words << "\n" << run.err;
    EXPECT_EQ(run.out, c.replies) << words;
  }
}

}  // namespace
}  // namespace brix::startup
