// Every byte from 1 to 255, the C1 controls in UTF-8 and malformed UTF-8, in each word of the
// command line that a usage error quotes: the line on standard error holds no control.

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "startup/options.hpp"
#include "startup/program.hpp"
#include "test_support/control_free.hpp"
#include "test_support/temp_board.hpp"

namespace brix::startup {
namespace {

using testing::FirstControl;
using testing::Visible;

std::vector<char*> Argv(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

// The pieces a command-line word can hold: every byte but the zero byte, one at a time, then
// the C1 controls in UTF-8 and malformed UTF-8.
std::vector<std::string> Pieces() {
  std::vector<std::string> pieces;
  for (int b = 1; b < 256; ++b) pieces.emplace_back(1, static_cast<char>(b));
  const std::string rest = testing::HostileBytes().substr(256);
  for (std::size_t at = 0; at < 64; at += 2) pieces.push_back(rest.substr(at, 2));
  pieces.push_back(rest.substr(64));
  return pieces;
}

TEST(HostileArgumentsTest, AUsageErrorQuotesNoControl) {
  for (const std::string& p : Pieces()) {
    for (const std::string& word : {p, "--" + p, "-" + p, "--dump=" + p, "--dr" + p}) {
      std::vector<std::string> args = {"brixdbm", "--dump", word};
      std::vector<char*> argv = Argv(args);
      const auto parsed = ParseOptions(static_cast<int>(args.size()), argv.data());
      const auto* usage = std::get_if<UsageError>(&parsed);
      if (usage == nullptr) continue;  // a word that is an option after all ("-h", "--h")
      const std::string line = UsageLine(usage->message);
      EXPECT_EQ(FirstControl(line), "") << Visible(word) << ": " << Visible(line);
    }
  }
}

// The directory of -C is tried by the program itself: its failure names it.
TEST(HostileArgumentsTest, ADirectoryThatCannotBeEnteredIsNamedEscaped) {
  for (const std::string& p : Pieces()) {
    std::vector<std::string> args = {"brixdbm", "-C", "/nonexistent/" + p, "--dump"};
    std::vector<char*> argv = Argv(args);
    std::ostringstream err;
    std::streambuf* const previous = std::cerr.rdbuf(err.rdbuf());
    const int status = Main(static_cast<int>(args.size()), argv.data());
    std::cerr.rdbuf(previous);
    EXPECT_EQ(status, 2) << Visible(p);
    EXPECT_NE(err.str().find("cannot work in /nonexistent/"), std::string::npos) << err.str();
    EXPECT_EQ(FirstControl(err.str()), "") << Visible(p) << ": " << Visible(err.str());
  }
}

}  // namespace
}  // namespace brix::startup
