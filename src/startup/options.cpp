#include "startup/options.hpp"

#include <getopt.h>

#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codepage/escaped_text.hpp"

namespace brix::startup {

namespace {

// Long options return values above any character, so that an error names the right form.
enum LongOnly {
  kHelp = 256,
  kVersion,
  kDirectory,
  kDump,
  kDrive,
  kCheck,
  kApply,
  kDryRun,
  kNoMouse,
  kHistory,
  kUndo,
  kJson,
  kReadOnly
};

const option kLongOptions[] = {
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"dump", no_argument, nullptr, kDump},
    {"drive", required_argument, nullptr, kDrive},
    {"directory", required_argument, nullptr, kDirectory},
    {"check", no_argument, nullptr, kCheck},
    // Optional so that a separate word after it is read as an operand (below), not taken
    // whatever it is: `--apply --dry-run -` is the dry run of standard input.
    {"apply", optional_argument, nullptr, kApply},
    {"dry-run", no_argument, nullptr, kDryRun},
    {"no-mouse", no_argument, nullptr, kNoMouse},
    {"history", no_argument, nullptr, kHistory},
    // Optional for the same reason: `--undo --dry-run 17`.
    {"undo", optional_argument, nullptr, kUndo},
    {"json", no_argument, nullptr, kJson},
    {"read-only", no_argument, nullptr, kReadOnly},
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

// The word getopt_long refused: a short option is named by optopt, which for a long option is
// 0 (unknown) or its value (given a value it takes none); getopt_long has then passed the word.
std::string RefusedOption(char** argv) {
  if (optopt > 0 && optopt < kHelp) return std::string("-") + static_cast<char>(optopt);
  const std::string word = argv[optind - 1];
  return word.substr(0, word.find('='));
}

// The long options that `word` ("--dr") abbreviates, when it is a long option's word at all.
std::vector<std::string> Abbreviated(const std::string& word) {
  std::vector<std::string> names;
  if (word.rfind("--", 0) != 0 || word.size() < 3) return names;
  for (const option* o = kLongOptions; o->name != nullptr; ++o) {
    if (std::string_view(o->name).starts_with(std::string_view(word).substr(2))) {
      names.push_back(std::string("--") + o->name);
    }
  }
  return names;
}

// What getopt_long refused: an option given a value it takes none, one it does not know, or
// an abbreviation of several (which it refuses as it does an unknown one).
UsageError Refusal(char** argv) {
  if (optopt >= kHelp) return UsageError{"option " + RefusedOption(argv) + " takes no value"};
  if (const std::vector<std::string> names = Abbreviated(RefusedOption(argv)); names.size() > 1) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return UsageError{"option " + RefusedOption(argv) + " is ambiguous: " + list};
  }
  return UsageError{"unknown option " + RefusedOption(argv)};
}

constexpr const char* kApplyNeedsName = "--apply needs a file name, or - for standard input";
constexpr const char* kUndoNeedsNumber = "--undo needs an entry number, as --history shows it";

// A scan of the command line. The file of --apply and the entry of --undo are the first operand
// after the option, so that options come in any order; a file whose name begins with '-' is
// given as ./-name, after "--", or as --apply=-name.
struct Scan {
  Options options;
  // The option as typed ("--app") and which it is, while its operand is due.
  std::optional<std::pair<std::string, int>> waiting;
};

// "17": digits only, not zero, within 64 bits.
std::optional<std::uint64_t> EntryNumber(std::string_view text) {
  std::uint64_t number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (number > (UINT64_MAX - digit) / 10) return std::nullopt;
    number = number * 10 + digit;
  }
  if (number == 0) return std::nullopt;
  return number;
}

std::optional<UsageError> TakeValue(int option, const char* value, Scan& scan) {
  scan.waiting.reset();
  if (option == kApply) {
    if (*value == '\0') return UsageError{kApplyNeedsName};
    scan.options.apply = value;
    return std::nullopt;
  }
  scan.options.undo = EntryNumber(value);
  if (!scan.options.undo) return UsageError{kUndoNeedsNumber};
  return std::nullopt;
}

// A word that is not an option: the operand of an option still waiting for one, else an error.
std::optional<UsageError> TakeOperand(const char* word, Scan& scan) {
  if (!scan.waiting) return UsageError{std::string("unexpected argument ") + word};
  return TakeValue(scan.waiting->second, word, scan);
}

// One answer of getopt_long: an option, an operand (1) or a refusal.
std::optional<UsageError> TakeOption(int c, char** argv, Scan& scan) {
  Options& options = scan.options;
  switch (c) {
    case 1:
      return TakeOperand(optarg, scan);
    case 'h':
    case kHelp:
      options.help = true;
      break;
    case 'V':
    case kVersion:
      options.version = true;
      break;
    case kDump:
      options.dump = true;
      break;
    case kCheck:
      options.check = true;
      break;
    case kApply:
    case kUndo:
      if (optarg != nullptr) return TakeValue(c, optarg, scan);
      scan.waiting.emplace(argv[optind - 1], c);
      break;
    case kHistory:
      options.history = true;
      break;
    case kDryRun:
      options.dryRun = true;
      break;
    case kJson:
      options.json = true;
      break;
    case kNoMouse:
      options.mouse = false;
      break;
    case 'R':
    case kReadOnly:
      options.readOnly = true;
      break;
    case 'C':
    case kDirectory:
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
      return UsageError{"option " + RefusedOption(argv) + " needs a value"};
    default:
      return Refusal(argv);
  }
  return std::nullopt;
}

}  // namespace

std::variant<Options, UsageError> ParseOptions(int argc, char** argv) {
  optind = 0;  // a fresh scan, also when called more than once in one process
  opterr = 0;  // the caller prints one usage message of its own
  Scan scan;
  int c = 0;
  // '-': operands come back in their place on the line, as 1, whatever POSIXLY_CORRECT says.
  while ((c = getopt_long(argc, argv, "-:C:hRV", kLongOptions, nullptr)) != -1) {
    if (auto error = TakeOption(c, argv, scan)) return *error;
  }
  for (int i = optind; i < argc; ++i) {  // after "--"
    if (auto error = TakeOperand(argv[i], scan)) return *error;
  }
  if (scan.waiting) return UsageError{"option " + scan.waiting->first + " needs a value"};
  const Options& options = scan.options;
  const int modes = int(options.dump) + int(options.check) + int(!options.apply.empty()) +
                    int(options.history) + int(options.undo.has_value());
  if (modes > 1) {
    return UsageError{
        "--dump, --check, --apply, --history and --undo are separate modes; give one"};
  }
  if (options.dryRun && options.apply.empty() && !options.undo) {
    return UsageError{"--dry-run goes with --apply or --undo"};
  }
  if (options.json && !options.check && options.apply.empty() && !options.history) {
    return UsageError{"--json goes with --check, --apply or --history"};
  }
  if (options.readOnly && modes > 0) {
    return UsageError{"--read-only opens the window; it goes with no other mode"};
  }
  return options;
}

std::string VersionText() {
  return std::string(kProgramName) + " " + BRIXDBM_VERSION + "\n" + BRIXDBM_COPYRIGHT + "\n";
}

std::string UsageLine(const std::string& problem) {
  // The problem may quote the arguments, which come from outside.
  return std::string(kProgramName) + ": " +
         codepage::EscapedText(problem, codepage::TextOrigin::Host) + "\nTry '" + kProgramName +
         " --help' for more information.\n";
}

// Every line within 79 columns, so that it fits an 80-column terminal without wrapping.
std::string UsageText() {
  return std::string("Usage: ") + kProgramName +
         " [-C DIR] [--drive X=DIR]... [--no-mouse]\n"
         "               [-R | --dump | --check | --history | --apply FILE [--dry-run]\n"
         "                | --undo N [--dry-run]] [--json]\n"
         "       " +
         kProgramName +
         " -h | --help | -V | --version\n"
         "Edits the message-base definitions of the board in the current directory.\n"
         "\n"
         "  -C DIR, --directory DIR  work in DIR as if started there\n"
         "  --drive X=DIR            resolve the board's paths on drive X: under DIR\n"
         "                           (repeatable)\n"
         "  -R, --read-only          open the window only to look, beside an editor of\n"
         "                           the board: no lock, nothing of the board written\n"
         "  --dump                   print the board's groups and bases as JSON and touch\n"
         "                           no file\n"
         "  --apply FILE             write the bases to match FILE, JSON as --dump\n"
         "                           prints it (- for standard input, -- before a FILE\n"
         "                           beginning with -); only what differs is written\n"
         "  --history                print the journal, oldest first: one line for each\n"
         "                           base a save, apply or undo wrote, with its entry\n"
         "                           number N; writes nothing\n"
         "  --undo N                 put back the fields and lists entry N changed, when\n"
         "                           they still hold what N wrote; journaled itself\n"
         "  --dry-run                with --apply or --undo: print the changes, write\n"
         "                           nothing\n"
         "  --check                  report what the board's files contradict; writes\n"
         "                           nothing\n"
         "  --json                   with --check, --apply or --history: one JSON\n"
         "                           object a line, a summary object last\n"
         "  --no-mouse               leave the mouse to the terminal, for its own\n"
         "                           selection and paste (also BRIXDBM_MOUSE=0)\n"
         "  -h, --help               show this text\n"
         "  -V, --version            show the version and the copyright\n"
         "\n"
         "A round trip, raising Read SL to 20 in group A (code 65):\n"
         "  brixdbm --dump \\\n"
         "    | jq '.bases |= map(if .group == 65 then .readSL = 20 else . end)' \\\n"
         "    | brixdbm --apply -\n"
         "Undoing a save: find its entry, then undo it:\n"
         "  brixdbm --history | grep 'General Chat'\n"
         "  brixdbm --undo 17\n"
         "\n"
         "Exit status: 0 done; 1 a board file, the --apply file, the lock or journal, or\n"
         "standard output failed; 2 a usage error or an unusable terminal; 3 no board, or\n"
         "another brixdbm has it; 4 an --apply input is invalid; 5 --check found\n"
         "something; 6 --undo refused: a base it would restore changed since; 128+N ended\n"
         "by signal N.\n";
}

}  // namespace brix::startup
