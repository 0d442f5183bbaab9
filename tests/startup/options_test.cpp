#include "startup/options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brix::startup {
namespace {

std::variant<Options, UsageError> Parse(std::vector<std::string> args) {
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

TEST(OptionsTest, EveryOptionIsRead) {
  auto result = Parse({"-C", "/srv/board", "--drive", "c=/srv/c", "--drive=D=/mnt/d", "--dump",
                       "--help", "--version"});
  ASSERT_TRUE(std::holds_alternative<Options>(result));
  const auto& o = std::get<Options>(result);
  EXPECT_EQ(o.directory, "/srv/board");
  ASSERT_EQ(o.drives.size(), 2u);
  EXPECT_EQ(o.drives[0], (std::pair<char, std::string>{'C', "/srv/c"}));
  EXPECT_EQ(o.drives[1], (std::pair<char, std::string>{'D', "/mnt/d"}));
  EXPECT_TRUE(o.dump && o.help && o.version);
}

TEST(OptionsTest, BadCommandLinesAreUsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"--frobnicate"},      {"-x"},           {"-C"},
      {"--drive"},           {"--drive", "C"}, {"--drive", "1=/x"},
      {"--drive", "C="},     {"stray"},        {"--dump", "extra"},
      {"--dump", "--check"},
  };
  for (const auto& args : cases) {
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    auto result = Parse(args);
    ASSERT_TRUE(std::holds_alternative<UsageError>(result)) << shown;
    EXPECT_FALSE(std::get<UsageError>(result).message.empty()) << shown;
  }
}

}  // namespace
}  // namespace brix::startup
