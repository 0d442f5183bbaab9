#include "startup/options.hpp"

#include <getopt.h>

#include <cctype>

namespace brix::startup {

namespace {

enum LongOnly { kHelp = 256, kVersion, kDump, kDrive, kCheck };

const option kLongOptions[] = {
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"dump", no_argument, nullptr, kDump},
    {"drive", required_argument, nullptr, kDrive},
    {"directory", required_argument, nullptr, 'C'},
    {"check", no_argument, nullptr, kCheck},
    {nullptr, 0, nullptr, 0},
};

// "X=DIR" with X a letter and DIR not empty.
bool ParseDrive(const std::string& text, std::pair<char, std::string>& drive) {
  if (text.size() < 3 || text[1] != '=' || std::isalpha(static_cast<unsigned char>(text[0])) == 0) {
    return false;
  }
  drive = {static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))), text.substr(2)};
  return true;
}

}  // namespace

std::variant<Options, UsageError> ParseOptions(int argc, char** argv) {
  Options options;
  optind = 0;  // a fresh scan, also when called more than once in one process
  opterr = 0;  // the caller prints one usage message of its own
  int c = 0;
  while ((c = getopt_long(argc, argv, "+:C:", kLongOptions, nullptr)) != -1) {
    switch (c) {
      case kHelp:
        options.help = true;
        break;
      case kVersion:
        options.version = true;
        break;
      case kDump:
        options.dump = true;
        break;
      case kCheck:
        options.check = true;
        break;
      case 'C':
        options.directory = optarg;
        break;
      case kDrive: {
        std::pair<char, std::string> drive;
        if (!ParseDrive(optarg, drive)) {
          return UsageError{"--drive needs X=DIR, for example --drive C=/srv/bbs"};
        }
        options.drives.push_back(std::move(drive));
        break;
      }
      case ':':
        return UsageError{std::string("option ") + (optopt == 'C' ? "-C" : argv[optind - 1]) +
                          " needs a value"};
      default:
        return UsageError{std::string("unknown option ") +
                          (optopt != 0 ? std::string("-") + static_cast<char>(optopt)
                                       : std::string(argv[optind - 1]))};
    }
  }
  if (optind < argc) return UsageError{std::string("unexpected argument ") + argv[optind]};
  if (options.dump && options.check) {
    return UsageError{"--dump and --check are separate modes; give one"};
  }
  return options;
}

std::string UsageText(const char* programName) {
  return std::string("Usage: ") + programName +
         " [-C DIR] [--drive X=DIR]... [--dump | --check]\n"
         "       [--help] [--version]\n"
         "Edits the message-base definitions of the board in the current directory.\n"
         "\n"
         "  -C DIR, --directory DIR  work in DIR as if started there\n"
         "  --drive X=DIR            resolve the board's paths on drive X: under DIR"
         " (repeatable)\n"
         "  --dump                   print the board's groups and bases as JSON and touch"
         " no file\n"
         "  --check                  report what the board's files contradict; writes"
         " nothing\n"
         "  --help                   show this text\n"
         "  --version                show the version\n";
}

}  // namespace brix::startup
