#pragma once

#include <cstdint>
#include <optional>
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
  std::string apply;  // --apply FILE, "-" for standard input; empty when not given
  bool history = false;
  std::optional<std::uint64_t> undo;  // --undo N: the journal entry to undo
  bool dryRun = false;
  bool json = false;      // --json: --check, --apply and --history print JSON lines
  bool readOnly = false;  // -R: the window to look, beside an editor
  bool mouse = true;      // --no-mouse: the terminal keeps the mouse
  std::string directory;  // -C: work there as if started there
  std::vector<std::pair<char, std::string>> drives;  // --drive X=DIR, drive letters upper-case
};

struct UsageError {
  std::string message;
};

// Reads the command line without touching any file.
std::variant<Options, UsageError> ParseOptions(int argc, char** argv);

// The name messages start with, whatever path the program was started by.
inline constexpr const char* kProgramName = "brixdbm";

// "brixdbm 1.2.3" and a line break, for --version.
std::string VersionText();

// The --help text, ending with the exit statuses in brief.
std::string UsageText();

// What a usage error prints on standard error: the problem, then where to read more.
std::string UsageLine(const std::string& problem);

}  // namespace brix::startup
