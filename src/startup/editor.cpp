#include "startup/editor.hpp"

#include "fileio/attempt.hpp"
#include "fileio/dos_names.hpp"
#include "fileio/file_ops.hpp"
#include "fileio/fixed_text.hpp"
#include "fileio/termination_hold.hpp"
#include "journal/recovery.hpp"
#include "mainwindow/error_rule.hpp"
#include "mainwindow/form1_template.hpp"
#include "records/group_record.hpp"
#include "records/index_entry.hpp"
#include "records/message_base_record.hpp"
#include "records/network_list_file.hpp"
#include "records/system_paths.hpp"
#include "waiting/waiting_template.hpp"
#include "waiting/waiting_window.hpp"

namespace brix::startup {

using fileio::Access;
using fileio::Attempt;
using fileio::RecordFile;
using fileio::TextLineFile;

Editor::Editor(forms::Display& display, journal::Journal& journal)
    : app_(display), journal_(journal), main_(app_, paths_, files_, journal, waiting::kWaiting) {
  waiting::RegisterWaiting(app_);
  main_.Register();
}

// Every step that fails is passed over silently: the window's opening meets the consequences
// through its own file operations. A definition file that the write rule refuses is no such
// failure: the program must not go on with it, and ends.
bool Editor::OpenBoardFiles() {
  files_.basesError = Attempt([&] {
    files_.bases = RecordFile::Open(records::kBasesFileName, records::MessageBaseRecord::kSize,
                                    Access::ReadWrite);
  });
  files_.groupsError = Attempt([&] {
    files_.groups =
        RecordFile::Open(records::kGroupsFileName, records::GroupRecord::kSize, Access::ReadWrite);
  });
  for (const auto& error : {files_.basesError, files_.groupsError}) {
    if (error && !error->Refusal().empty()) {
      refusal_ = error->FileName() + " " + error->Refusal() + " (error " +
                 std::to_string(static_cast<int>(error->Code())) + ")";
      return false;
    }
  }
  {
    // A signal that ends the program removes the index as Quit does: from the moment it is
    // made, never one left from before.
    const fileio::TerminationHold hold;
    Attempt([] { fileio::DeleteFile(records::kIndexFileName); });
    // Made new, so that nothing planted under its name after the delete is ever written.
    files_.indexError =
        Attempt([&] { files_.index = TextLineFile::CreateOutput(records::kIndexFileName); });
    if (!files_.indexError) {
      Attempt([] {
        fileio::RemoveOnTermination(fileio::BoardNames().Resolve(records::kIndexFileName));
      });
    }
  }
  Attempt([&] {
    RecordFile systemPaths = RecordFile::Open(records::kSystemPathsFileName,
                                              records::SystemPaths::kSize, Access::ReadOnly);
    paths_.ReadFrom(systemPaths);
  });
  // A save killed between writing a list's temporary file (or the index's, in the board's
  // own directory) and renaming it left that file behind; the board lock makes this editor the
  // only one that could be writing one now.
  Attempt([&] {
    if (!fileio::Trim(paths_.NetworkListDir()).empty()) {
      fileio::RemoveTemporaryFiles(
          records::NetworkListFile::OpenDirectory(paths_.NetworkListDir()));
    }
  });
  Attempt([] { fileio::RemoveTemporaryFiles("."); });
  return true;
}

void Editor::UndoInterruptedSave() {
  std::vector<std::string> lines;
  if (auto error = fileio::Attempt([&] {
        if (const auto recovery = journal::RecoverUnfinished(journal_)) {
          // The box shows every byte as its glyph, as the window shows the board's texts.
          lines = journal::RecoveryLines(*recovery,
                                         [](std::string_view text) { return std::string(text); });
        }
      })) {
    lines = {"The journal could not be used: " + mainwindow::DescribeError(*error)};
  }
  if (lines.empty()) return;
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  app_.MessageBox(text, forms::MessageBoxButtons::Ok, " Interrupted save ");
}

std::optional<int> Editor::Start() {
  UndoInterruptedSave();
  app_.Show(waiting::kWaiting);
  if (!OpenBoardFiles()) {
    files_.CloseAll();
    return 1;
  }
  try {
    try {
      app_.Load(mainwindow::kForm1);
    } catch (const std::exception& error) {
      mainwindow::ReportAndEnd(app_, error);
    }
  } catch (const forms::ProgramEnd& end) {
    return end.exitCode;
  }
  return std::nullopt;
}

int Editor::Run() { return app_.Run(); }

int Editor::StartAndRun() {
  const std::optional<int> ended = Start();
  const int exitCode = ended ? *ended : Run();
  // The index is removed or left as the end chose; the board lock goes before the process
  // does, and a file of the index's name may then be the next editor's: a signal from now on
  // removes nothing.
  fileio::RemoveOnTermination("");
  return exitCode;
}

}  // namespace brix::startup
