#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace brix::startup {

struct Options {
  bool help = false;
  bool version = false;
  bool dump = false;
  bool check = false;
  std::string directory;                             // -C: work there as if started there
  std::vector<std::pair<char, std::string>> drives;  // --drive X=DIR, drive letters upper-case
};

struct UsageError {
  std::string message;
};

// Reads the command line without touching any file.
std::variant<Options, UsageError> ParseOptions(int argc, char** argv);

// The usage text, for --help (standard output) and for a usage error (standard error).
std::string UsageText(const char* programName);

}  // namespace brix::startup
