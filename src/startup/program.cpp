#include "startup/program.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <new>
#include <string_view>

#include "batch/apply.hpp"
#include "batch/check.hpp"
#include "batch/exit_status.hpp"
#include "batch/history.hpp"
#include "batch/report.hpp"
#include "batch/shown_text.hpp"
#include "batch/undo.hpp"
#include "codepage/escaped_text.hpp"
#include "fileio/dos_names.hpp"
#include "fileio/termination_hold.hpp"
#include "forms/terminal/curses_display.hpp"
#include "forms/terminal/terminal_guard.hpp"
#include "journal/journal.hpp"
#include "records/board_directory.hpp"
#include "startup/editor.hpp"
#include "startup/options.hpp"
#include "startup/report_output.hpp"

namespace brix::startup {

namespace {

constexpr int kUsageExit = 2;

// The signals a save holds back are those that end the program as Quit does.
static_assert(std::ranges::equal(fileio::kTerminationSignals, forms::terminal::kEndSignals));

using forms::terminal::CursesDisplay;

// Drive directories are taken relative to where the program was started, before -C.
int ApplyDirectoryOptions(const Options& options) {
  std::error_code error;
  for (const auto& [letter, dir] : options.drives) {
    std::filesystem::path absolute = std::filesystem::absolute(dir, error);
    if (error) absolute = dir;
    fileio::BoardNames().MapDrive(letter, absolute.string());
  }
  if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) {
    std::cerr << UsageLine("cannot work in " + options.directory + ": " + std::strerror(errno));
    return kUsageExit;
  }
  return 0;
}

// --no-mouse, or BRIXDBM_MOUSE=0 for those who want it so every time.
bool MouseWanted(const Options& options) {
  const char* setting = std::getenv("BRIXDBM_MOUSE");
  return options.mouse && (setting == nullptr || std::string_view(setting) != "0");
}

// A board within the files' bounds may still need more memory than the host gives (a report
// of a million bases): the run then ends with its message, not an abort.
template <typename Mode>
int WithMemoryRefusal(Mode mode) {
  try {
    return mode();
  } catch (const std::bad_alloc&) {
    std::cout.flush();
    std::cerr << kProgramName << ": out of memory (error 7)\n";
    return batch::kFileFailed;
  }
}

// A mode whose product is a report on standard output: a report that could not be written
// whole (a full disk, a reader gone) fails the run, with the reason. Files the mode wrote
// before stay written: an apply prints its lines only once its writes are done and marked so.
template <typename Mode>
int Reported(Mode mode) {
  std::signal(SIGPIPE, SIG_IGN);  // a reader gone is a write that fails, said as such
  ReportOutput report(std::cout);
  const int status = WithMemoryRefusal(mode);
  return report.Finish(status, std::cerr);
}

// The window on the terminal: the editor with `journal`, or without one the read-only view,
// whose index goes to `indexDirectory`.
int RunWindow(const char* program, bool mouse, journal::Journal* journal,
              const std::string& indexDirectory) {
  forms::terminal::CursesOptions curses;
  curses.mouse = mouse;
  std::unique_ptr<CursesDisplay> display = CursesDisplay::Open(curses);
  if (!display) {
    std::cerr << program << ": cannot use this terminal (is TERM set?)\n";
    return kUsageExit;
  }
  forms::terminal::SetEndSignalHook(fileio::RemoveTerminationFile);
  // The view's index is a file of its own outside the board, which nothing would ever remove.
  if (journal == nullptr) forms::terminal::SetCrashSignalHook(fileio::RemoveTerminationFile);
  int status = 0;
  std::string refusal;
  {
    std::optional<Editor> editor;
    if (journal != nullptr) {
      editor.emplace(*display, *journal);
    } else {
      editor.emplace(*display, indexDirectory);
    }
    status = editor->StartAndRun();
    refusal = editor->StartupRefusal();
  }
  // Said once the terminal is given back, where the operator will read it.
  display.reset();
  if (!refusal.empty()) {
    std::cerr << program << ": " << codepage::EscapedText(refusal, codepage::TextOrigin::Host)
              << "\n";
  }
  return status;
}

// The view takes no lock and makes nothing in the board: it only asks whether there is one.
int RunView(const char* program, bool mouse, const std::string& indexDirectory) {
  if (!records::HoldsBoard()) {
    std::cerr << program << ": "
              << codepage::EscapedText(records::NoBoardRefusal(), codepage::TextOrigin::Host)
              << "\n";
    return batch::kRefused;
  }
  return RunWindow(program, mouse, nullptr, indexDirectory);
}

int RunInTerminal(const char* program, bool mouse, const std::optional<std::string>& view) {
  // Asked before curses takes the terminal, so that one too small is refused before any file
  // is touched.
  const auto [columns, rows] = forms::terminal::TerminalSize();
  // The keys come from standard input and the screen goes to standard output: a file or pipe
  // in place of either is no terminal, even while standard error still is one.
  if (columns == 0 || ::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
    std::cerr << program << ": needs a terminal (use --dump for a report without one)\n";
    return kUsageExit;
  }
  // TERM=dumb and its kind would get a garbled screen: refused before curses writes a byte.
  if (const std::optional<std::string> problem = forms::terminal::TerminalTypeProblem()) {
    // The problem names TERM's value, which comes from outside.
    std::cerr << program << ": " << codepage::EscapedText(*problem, codepage::TextOrigin::Host)
              << "; it needs a terminal that can move the cursor, such as xterm\n";
    return kUsageExit;
  }
  if (columns < CursesDisplay::kMinColumns || rows < CursesDisplay::kMinRows) {
    std::cerr << program << ": the terminal is " << columns << " x " << rows
              << "; it needs at least " << CursesDisplay::kMinColumns << " columns and "
              << CursesDisplay::kMinRows << " rows\n";
    return kUsageExit;
  }
  if (view) return RunView(program, mouse, *view);
  // Before the first board file is touched, and held until the process ends, when the kernel
  // drops it.
  auto claim = records::ClaimBoard();
  if (const auto* refusal = std::get_if<records::BoardRefusal>(&claim)) {
    // The refusal names the directory, a host name.
    std::cerr << program << ": " << codepage::EscapedText(refusal->line, codepage::TextOrigin::Host)
              << "\n";
    return refusal->ownFileFailed ? batch::kFileFailed : batch::kRefused;
  }
  // Opened with the lock, before the terminal is taken: a journal that cannot be used is said
  // where the operator reads it, and nothing of the board is touched.
  std::optional<journal::Journal> journal;
  try {
    journal.emplace(journal::Journal::Open(std::get<records::ClaimedBoard>(claim).directory));
  } catch (const fileio::FileError& error) {
    std::cerr << program << ": cannot use the journal: " << batch::FileErrorText(error)
              << "; nothing was written\n";
    return batch::kFileFailed;
  }
  return RunWindow(program, mouse, &*journal, "");
}

// $TMPDIR, or the system's temporary directory, named from where the program was started.
std::string TemporaryDirectory() {
  const char* set = std::getenv("TMPDIR");
  const std::string dir = set != nullptr && *set != '\0' ? set : "/tmp";
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(dir, error);
  return error ? dir : absolute.string();
}

}  // namespace

int Main(int argc, char** argv) {
  // A file-size limit then fails the write that crosses it (error 61), which the program
  // reports, instead of killing it between two writes of one save.
  ::signal(SIGXFSZ, SIG_IGN);
  const char* program = kProgramName;
  auto parsed = ParseOptions(argc, argv);
  if (const auto* usage = std::get_if<UsageError>(&parsed)) {
    std::cerr << UsageLine(usage->message);
    return kUsageExit;
  }
  const Options& options = std::get<Options>(parsed);
  if (options.help)
    return Reported([] {
      std::cout << UsageText();
      return 0;
    });
  if (options.version)
    return Reported([] {
      std::cout << VersionText();
      return 0;
    });
  // The input file, like the drive directories, is named from where the program was started.
  std::string applyInput = options.apply;
  if (!applyInput.empty() && applyInput != "-") {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(applyInput, error);
    if (!error) applyInput = absolute.string();
  }
  std::optional<std::string> view;
  if (options.readOnly) view = TemporaryDirectory();
  if (int failed = ApplyDirectoryOptions(options); failed != 0) return failed;
  // The reports only read: another editor on the board does not stop them.
  if (options.dump) return Reported([] { return batch::DumpBoard(std::cout); });
  const batch::ReportForm form =
      options.json ? batch::ReportForm::JsonLines : batch::ReportForm::Text;
  if (options.check) {
    return Reported([form] { return batch::CheckBoard(std::cout, std::cerr, form); });
  }
  if (options.history) {
    return Reported([form] { return batch::PrintHistory(std::cout, std::cerr, form); });
  }
  if (options.undo) {
    return Reported([&] { return batch::UndoEntry(*options.undo, options.dryRun, std::cout); });
  }
  if (!options.apply.empty()) {
    return Reported([&] {
      return batch::ApplyToBoard(applyInput, options.dryRun, std::cin, std::cout, std::cerr, form);
    });
  }
  return RunInTerminal(program, MouseWanted(options), view);
}

}  // namespace brix::startup
