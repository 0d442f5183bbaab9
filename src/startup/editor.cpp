#include "startup/editor.hpp"

#include "fileio/attempt.hpp"
#include "fileio/dos_names.hpp"
#include "fileio/file_ops.hpp"
#include "fileio/fixed_text.hpp"
#include "fileio/termination_hold.hpp"
#include "journal/journal_history.hpp"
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
using fileio::Missing;
using fileio::RecordFile;
using fileio::TextLineFile;

Editor::Editor(forms::Display& display, journal::Journal& journal)
    : Editor(display, &journal, "") {}

Editor::Editor(forms::Display& display, std::string indexDirectory)
    : Editor(display, nullptr, std::move(indexDirectory)) {}

Editor::Editor(forms::Display& display, journal::Journal* journal, std::string indexDirectory)
    : app_(display),
      journal_(journal),
      indexDirectory_(std::move(indexDirectory)),
      main_(app_, paths_, files_, journal, waiting::kWaiting) {
  waiting::RegisterWaiting(app_);
  main_.Register();
}

// Every step that fails is passed over silently: the window's opening meets the consequences
// through its own file operations. A definition file that the write rule refuses is no such
// failure: the program must not go on with it, and ends.
bool Editor::OpenBoardFiles() {
  const Access access = journal_ != nullptr ? Access::ReadWrite : Access::ReadOnly;
  // The view makes nothing in the board, not even a missing definition file.
  const Missing missing = journal_ != nullptr ? Missing::Create : Missing::Refuse;
  files_.basesError = Attempt([&] {
    files_.bases = RecordFile::Open(records::kBasesFileName, records::MessageBaseRecord::kSize,
                                    access, missing);
  });
  files_.groupsError = Attempt([&] {
    files_.groups =
        RecordFile::Open(records::kGroupsFileName, records::GroupRecord::kSize, access, missing);
  });
  for (const auto& error : {files_.basesError, files_.groupsError}) {
    if (error && !error->Refusal().empty()) {
      refusal_ = error->FileName() + " " + error->Refusal() + " (error " +
                 std::to_string(static_cast<int>(error->Code())) + ")";
      return false;
    }
  }
  MakeIndex();
  Attempt([&] {
    RecordFile systemPaths = RecordFile::Open(
        records::kSystemPathsFileName, records::SystemPaths::kSize, Access::ReadOnly, missing);
    paths_.ReadFrom(systemPaths);
  });
  // A save killed between writing a list's temporary file (or the index's, in the board's
  // own directory) and renaming it left that file behind; the board lock makes this editor the
  // only one that could be writing one now. The view holds no lock: they may be the editor's.
  if (journal_ == nullptr) return true;
  Attempt([&] {
    if (!fileio::Trim(paths_.NetworkListDir()).empty()) {
      fileio::RemoveTemporaryFiles(
          records::NetworkListFile::OpenDirectory(paths_.NetworkListDir()));
    }
  });
  Attempt([] { fileio::RemoveTemporaryFiles("."); });
  return true;
}

void Editor::MakeIndex() {
  // A signal that ends the program removes the index as Quit does: from the moment it is
  // made, never one left from before.
  const fileio::TerminationHold hold;
  if (journal_ != nullptr) {
    Attempt([] { fileio::DeleteFile(records::kIndexFileName); });
    // Made new, so that nothing planted under its name after the delete is ever written.
    files_.indexError =
        Attempt([&] { files_.index = TextLineFile::CreateOutput(records::kIndexFileName); });
  } else {
    // No name of the board's ever stands for the view's index, even when it cannot be made.
    files_.indexName.clear();
    files_.indexError = Attempt([&] {
      privateIndex_ = fileio::MakePrivateFile(indexDirectory_, "brixdbm-view-");
      files_.indexName = privateIndex_;
      files_.index = TextLineFile::OpenOutput(files_.indexName);
    });
  }
  if (!files_.indexError) {
    Attempt([&] { fileio::RemoveOnTermination(fileio::BoardNames().Resolve(files_.indexName)); });
  }
}

void Editor::SayInterruptedSave() {
  std::string line;
  bool unfinished = false;
  if (auto error = fileio::Attempt([&] {
        if (const auto directory = fileio::OwnDirectory::OpenExisting()) {
          unfinished = journal::EndsUnfinished(*directory);
        }
      })) {
    line = "The journal could not be read: " + mainwindow::DescribeError(*error);
  } else if (unfinished) {
    line = "a save was interrupted; the editor will undo it when it next opens";
  }
  if (!line.empty()) app_.MessageBox(line, forms::MessageBoxButtons::Ok, " Interrupted save ");
}

void Editor::UndoInterruptedSave() {
  std::vector<std::string> lines;
  if (auto error = fileio::Attempt([&] {
        if (const auto recovery = journal::RecoverUnfinished(*journal_)) {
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
  if (journal_ != nullptr) {
    UndoInterruptedSave();
  } else {
    SayInterruptedSave();
  }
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
  // The view's index is its own alone, however the window ended.
  if (!privateIndex_.empty()) Attempt([&] { fileio::DeleteFile(privateIndex_); });
  return exitCode;
}

}  // namespace brix::startup
