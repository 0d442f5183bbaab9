/*
 * Checks how command-line words become either an Options or a UsageError, without starting the
 * program. Parse builds an argv from plain strings and hands it to ParseOptions; the tests then
 * look at which alternative of the variant came back and at its fields or its message. Accepted
 * forms come first, then the batch modes and the entry to undo, and last the refused command lines
 * with their exact wording. Most tests walk a table of cases, so a new spelling or rule usually
 * needs just another row.
 */
#include "startup/options.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace brix::startup {
namespace {

// Takes the words without the program name, by value, because ParseOptions wants writable char
// pointers. Those pointers refer to this function's own strings, so a result must not refer back
// to argv once Parse has returned.
std::variant<Options, UsageError> Parse(std::vector<std::string> args) {
  // The name goes in before any pointer is taken, since inserting moves the strings. The closing
  // null pointer ends argv as main's does and is not counted in argc.
  args.insert(args.begin(), "brixdbm");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return ParseOptions(static_cast<int>(args.size()), argv.data());
}

TEST(OptionsTest, NoArgumentsIsThePlainProgram) {
  auto result = Parse({});
  ASSERT_TRUE(std::holds_alternative<Options>(result));
  const auto& o = std::get<Options>(result);
  EXPECT_FALSE(o.help || o.version || o.dump);
  EXPECT_TRUE(o.directory.empty());
  EXPECT_TRUE(o.drives.empty());
}

// Help, version and dump are accepted together here, so help and version do not count as modes
// that exclude --dump.
TEST(OptionsTest, EveryOptionIsRead) {
  auto result = Parse({"-C", "/srv/board", "--drive", "c=/srv/c", "--drive=D=/mnt/d", "--dump",
                       "--help", "--version", "--no-mouse"});
  ASSERT_TRUE(std::holds_alternative<Options>(result));
  const auto& o = std::get<Options>(result);
  EXPECT_EQ(o.directory, "/srv/board");
  ASSERT_EQ(o.drives.size(), 2u);
  // The drive letter comes back in upper case, and the drives keep the order given. In
  // --drive=D=/mnt/d the first '=' ends the option's name and the second parts the letter from the
  // directory.
  EXPECT_EQ(o.drives[0], (std::pair<char, std::string>{'C', "/srv/c"}));
  EXPECT_EQ(o.drives[1], (std::pair<char, std::string>{'D', "/mnt/d"}));
  EXPECT_TRUE(o.dump && o.help && o.version);
  EXPECT_FALSE(o.mouse);
  EXPECT_TRUE(std::get<Options>(Parse({})).mouse);
  // Read-only is parsed on its own because it is refused beside --dump. The last spelling, --read,
  // is an abbreviation.
  for (const char* readOnly : {"-R", "--read-only", "--read"}) {
    EXPECT_TRUE(std::get<Options>(Parse({readOnly, "-C", "/srv/board"})).readOnly) << readOnly;
  }
  EXPECT_FALSE(std::get<Options>(Parse({})).readOnly);
}

TEST(OptionsTest, ShortAndLongFormsMeanTheSame) {
  struct Case {
    std::vector<std::string> args;
    bool help, version;
    std::string directory;
  };
  // -hV is two short options in one word, and -C/srv/b carries its value without a space. Each row
  // also states the fields that must stay unset.
  const Case cases[] = {
      {{"-h"}, true, false, ""},
      {{"-V"}, false, true, ""},
      {{"-hV"}, true, true, ""},
      {{"--directory", "/srv/b"}, false, false, "/srv/b"},
      {{"--directory=/srv/b"}, false, false, "/srv/b"},
      {{"--dir=/srv/b"}, false, false, "/srv/b"},  // an abbreviation of one option only
      {{"-C/srv/b"}, false, false, "/srv/b"},
  };
  for (const Case& c : cases) {
    auto result = Parse(c.args);
    ASSERT_TRUE(std::holds_alternative<Options>(result)) << c.args[0];
    const auto& o = std::get<Options>(result);
    EXPECT_EQ(o.help, c.help) << c.args[0];
    EXPECT_EQ(o.version, c.version) << c.args[0];
    EXPECT_EQ(o.directory, c.directory) << c.args[0];
  }
}

TEST(OptionsTest, TheBatchModes) {
  struct Case {
    std::vector<std::string> args;
    bool check;
    std::string apply;
    bool dryRun;
  };
  // A lone "-" counts as a plain word, not an option, so it can be the file. After "--" even
  // --dry-run is a file name: in the row with two of them, the first sets dryRun and the second
  // becomes apply.
  const Case cases[] = {
      {{"--check"}, true, "", false},
      {{"--apply", "-"}, false, "-", false},
      {{"--dry-run", "--apply=changes.json"}, false, "changes.json", true},
      // The file is the first word after --apply that is no option, in any order.
      {{"--apply", "--dry-run", "-"}, false, "-", true},
      {{"--apply", "-C", "/srv/b", "in.json", "--dry-run"}, false, "in.json", true},
      {{"--app", "in.json"}, false, "in.json", false},
      // A file whose name begins with '-': as ./-name, after "--", or joined by '='.
      {{"--apply", "./--dry-run"}, false, "./--dry-run", false},
      {{"--dry-run", "--apply", "--", "--dry-run"}, false, "--dry-run", true},
      {{"--apply=--dry-run"}, false, "--dry-run", false},
  };
  // The pass without the variable has to come first, because setenv stays in force for the rest of
  // the process until the unsetenv below.
  for (const bool posixlyCorrect : {false, true}) {
    // The order of the words is the operator's, whatever the environment asks of getopt.
    if (posixlyCorrect) ::setenv("POSIXLY_CORRECT", "1", 1);
    // POSIXLY_CORRECT makes getopt stop at the first plain word. The row with in.json before
    // --dry-run shows the difference: dryRun must be true in both passes.
    for (const Case& c : cases) {
      auto result = Parse(c.args);
      ASSERT_TRUE(std::holds_alternative<Options>(result)) << c.args[0] << posixlyCorrect;
      const auto& o = std::get<Options>(result);
      EXPECT_EQ(o.check, c.check) << c.args[0];
      EXPECT_EQ(o.apply, c.apply) << c.args[0];
      EXPECT_EQ(o.dryRun, c.dryRun) << c.args[0];
      EXPECT_FALSE(o.dump) << c.args[0];
    }
  }
  ::unsetenv("POSIXLY_CORRECT");
  const auto history = Parse({"-C", "/srv/b", "--history"});
  ASSERT_TRUE(std::holds_alternative<Options>(history));
  EXPECT_TRUE(std::get<Options>(history).history);
  EXPECT_FALSE(std::get<Options>(Parse({"--check"})).history);
}

// The entry of --undo, like the file of --apply, is the first word after it that is no option.
TEST(OptionsTest, TheEntryToUndo) {
  struct Case {
    std::vector<std::string> args;
    std::uint64_t undo;
    bool dryRun;
  };
  // The last row is 2^64 - 1, the largest value a uint64_t holds; one more is refused among the
  // bad command lines below.
  const Case cases[] = {
      {{"--undo", "17"}, 17, false},
      {{"--undo=3", "--dry-run"}, 3, true},
      {{"--undo", "--dry-run", "17"}, 17, true},
      {{"--undo", "-C", "/srv/b", "18446744073709551615"}, 18446744073709551615u, false},
  };
  for (const Case& c : cases) {
    auto result = Parse(c.args);
    ASSERT_TRUE(std::holds_alternative<Options>(result)) << c.args[1];
    const auto& o = std::get<Options>(result);
    // undo is an optional, so comparing it with a number also fails when it is empty.
    EXPECT_EQ(o.undo, c.undo) << c.args[1];
    EXPECT_EQ(o.dryRun, c.dryRun) << c.args[1];
    EXPECT_TRUE(o.apply.empty()) << c.args[1];
  }
  // Without --undo the field is empty rather than 0, so a missing entry cannot be confused with a
  // number.
  EXPECT_FALSE(std::get<Options>(Parse({"--history"})).undo.has_value());
}

// The message names the word as the operator typed it, short or long.
TEST(OptionsTest, BadCommandLinesAreUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // A bad letter in a cluster is named alone: -hx reports -x, since -h is valid. An option
  // followed only by other options lacks a value, whereas an empty word is a value and gets that
  // option's own message. An ambiguous abbreviation lists its candidates in a fixed order: --d
  // fits four options, --dr just --drive and --dry-run.
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--frobnicate=1"}, "unknown option --frobnicate"},
      {{"-x"}, "unknown option -x"},
      {{"-hx"}, "unknown option -x"},
      {{"--dump", "-Vx"}, "unknown option -x"},
      {{"--dump=yes"}, "option --dump takes no value"},
      {{"--help=1"}, "option --help takes no value"},
      {{"-C"}, "option -C needs a value"},
      {{"--directory"}, "option --directory needs a value"},
      {{"--drive"}, "option --drive needs a value"},
      {{"--drive", "C"}, "--drive needs X=DIR, for example --drive C=/srv/bbs"},
      {{"--drive", "1=/x"}, "--drive needs X=DIR, for example --drive C=/srv/bbs"},
      {{"--drive", "C="}, "--drive needs X=DIR, for example --drive C=/srv/bbs"},
      {{"stray"}, "unexpected argument stray"},
      {{"--dump", "extra"}, "unexpected argument extra"},
      {{"--dump", "--check"},
       "--dump, --check, --apply, --history and --undo are separate modes; give one"},
      {{"--apply", "x.json", "--dump"},
       "--dump, --check, --apply, --history and --undo are separate modes; give one"},
      {{"--check", "--apply=-"},
       "--dump, --check, --apply, --history and --undo are separate modes; give one"},
      {{"--history", "--check"},
       "--dump, --check, --apply, --history and --undo are separate modes; give one"},
      {{"--history", "--dry-run"}, "--dry-run goes with --apply or --undo"},
      {{"-R", "--dump"}, "--read-only opens the window; it goes with no other mode"},
      {{"--apply=-", "--read-only"}, "--read-only opens the window; it goes with no other mode"},
      {{"--read-only", "--undo", "2"}, "--read-only opens the window; it goes with no other mode"},
      {{"--read-only=1"}, "option --read-only takes no value"},
      {{"--history=3"}, "option --history takes no value"},
      {{"--undo"}, "option --undo needs a value"},
      {{"--undo", "--dry-run"}, "option --undo needs a value"},
      {{"--undo", "0"}, "--undo needs an entry number, as --history shows it"},
      {{"--undo", "x7"}, "--undo needs an entry number, as --history shows it"},
      {{"--undo=-1"}, "--undo needs an entry number, as --history shows it"},
      {{"--undo", ""}, "--undo needs an entry number, as --history shows it"},
      {{"--undo", "18446744073709551616"}, "--undo needs an entry number, as --history shows it"},
      {{"--undo", "3", "4"}, "unexpected argument 4"},
      {{"--undo", "3", "--apply", "-"},
       "--dump, --check, --apply, --history and --undo are separate modes; give one"},
      {{"--dry-run"}, "--dry-run goes with --apply or --undo"},
      {{"--dump", "--dry-run"}, "--dry-run goes with --apply or --undo"},
      {{"--apply", ""}, "--apply needs a file name, or - for standard input"},
      {{"--apply"}, "option --apply needs a value"},
      {{"--apply", "--dry-run"}, "option --apply needs a value"},
      {{"--app", "--", ""}, "--apply needs a file name, or - for standard input"},
      {{"--apply", "a.json", "b.json"}, "unexpected argument b.json"},
      {{"a.json", "--apply"}, "unexpected argument a.json"},  // the file follows its option
      {{"--d"}, "option --d is ambiguous: --dump, --drive, --directory, --dry-run"},
      {{"--dr=C=/x"}, "option --dr is ambiguous: --drive, --dry-run"},
  };
  for (const Case& c : cases) {
    // All the words are joined for the failure text, because many rows begin with the same option.
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    auto result = Parse(c.args);
    // The alternative is checked before std::get, which would throw if the command line had been
    // accepted.
    ASSERT_TRUE(std::holds_alternative<UsageError>(result)) << shown;
    EXPECT_EQ(std::get<UsageError>(result).message, c.message) << shown;
  }
}

}  // namespace
}  // namespace brix::startup
