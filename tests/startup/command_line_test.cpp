// The command line's conventions, seen from outside: what the real binary prints where, and
// with which exit status.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "batch/batch_support.hpp"
#include "test_support/temp_dir.hpp"

namespace brix::startup {
namespace {

using testing::RunShell;

constexpr const char* kTryHelp = "Try 'brixdbm --help' for more information.\n";

// A usage error is two lines on standard error, named by the program and not by the path it was
// started by, and touches nothing.
TEST(CommandLineTest, AUsageErrorIsTwoLinesOnStandardError) {
  struct Case {
    std::string args;
    std::string firstLine;
  };
  const Case cases[] = {
      {"--frobnicate", "brixdbm: unknown option --frobnicate\n"},
      {"-x", "brixdbm: unknown option -x\n"},
      {"--dump=1", "brixdbm: option --dump takes no value\n"},
      {"-C", "brixdbm: option -C needs a value\n"},
      {"stray", "brixdbm: unexpected argument stray\n"},
      {"--dump --check",
       "brixdbm: --dump, --check, --apply, --history and --undo are separate modes; give one\n"},
      {"-C nowhere", "brixdbm: cannot work in nowhere: No such file or directory\n"},
      {"--dry-run", "brixdbm: --dry-run goes with --apply or --undo\n"},
  };
  for (const Case& c : cases) {
    const test::TempDir board;
    // Started through a link of another name, so that argv[0] is neither "brixdbm" nor a path
    // ending in it.
    const auto run = RunShell(board.Path(), "ln -s BRIX ./other-name && ./other-name " + c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
    EXPECT_EQ(run.err, c.firstLine + kTryHelp) << c.args;
    EXPECT_EQ(board.Entries(), std::vector<std::string>{"other-name"}) << c.args;
  }
}

TEST(CommandLineTest, HelpAndVersionGoToStandardOutput) {
  const test::TempDir board;
  for (const char* args : {"-V", "--version"}) {
    const auto run = RunShell(board.Path(), std::string("BRIX ") + args);
    EXPECT_EQ(run.status, 0) << args;
    // The version line, then the copyright line, as GNU programs print them.
    EXPECT_EQ(run.out, "brixdbm " BRIX_PROJECT_VERSION "\nCopyright (C) 2026 the brixdbm authors\n")
        << args;
    EXPECT_EQ(run.err, "") << args;
  }
  for (const char* args : {"-h", "--help"}) {
    const auto run = RunShell(board.Path(), std::string("BRIX ") + args);
    EXPECT_EQ(run.status, 0) << args;
    EXPECT_EQ(run.out.rfind("Usage: brixdbm [-C DIR]", 0), 0u) << run.out;
    EXPECT_EQ(run.err, "") << args;
    // Within an 80-column terminal, without the last column that wraps on some.
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
    // It ends with the exit statuses, every one of them.
    const auto statuses = run.out.substr(run.out.rfind("\n\n") + 2);
    EXPECT_EQ(statuses.rfind("Exit status: 0 done;", 0), 0u) << statuses;
    for (const char* status : {" 1 ", " 2 ", " 3 ", " 4 ", " 5 ", " 128+N "}) {
      EXPECT_NE(statuses.find(status), std::string::npos) << status << " in " << statuses;
    }
  }
  EXPECT_TRUE(board.Entries().empty());
}

}  // namespace
}  // namespace brix::startup
