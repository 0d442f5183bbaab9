#pragma once

#include <optional>
#include <string>

#include "forms/application.hpp"
#include "journal/journal.hpp"
#include "mainwindow/main_window.hpp"
#include "mainwindow/startup_files.hpp"
#include "records/system_paths.hpp"

namespace brix::startup {

// The editor on one display: start-up, then the window's event loop. Start-up runs in the
// current directory, which must be the board's.
class Editor {
 public:
  // Every save goes through `journal`, whose unfinished entry Start undoes first.
  Editor(forms::Display& display, journal::Journal& journal);
  // The read-only view: it takes no lock and writes nothing of the board. Its working index is
  // a file of its own made in the host directory `indexDirectory`, removed when it ends.
  Editor(forms::Display& display, std::string indexDirectory);

  // Shows the busy notice, opens the board's files, reads the system paths and loads the main
  // window. Returns an exit code when the program already ended while doing so.
  std::optional<int> Start();

  // Processes events until no window is loaded or a routine ends the program.
  int Run();

  // Start, then Run.
  int StartAndRun();

  // Why start-up ended the program before the window, in one line (without the program's
  // name); empty when it did not.
  const std::string& StartupRefusal() const { return refusal_; }

  forms::Application& App() { return app_; }
  mainwindow::MainWindow& Main() { return main_; }
  const records::SystemPaths& Paths() const { return paths_; }

 private:
  // False when a definition file was refused and the program must end.
  bool OpenBoardFiles();
  Editor(forms::Display& display, journal::Journal* journal, std::string indexDirectory);
  // Undoes a save that was interrupted, before the board's files are read, and says so in a
  // message box before the window opens.
  void UndoInterruptedSave();
  // The view's share of that: it only says that a save was interrupted.
  void SayInterruptedSave();
  // Makes the working index new and empty: nettemp.dat, or the view's private file.
  void MakeIndex();

  forms::Application app_;
  journal::Journal* journal_;  // none in the read-only view
  std::string indexDirectory_;
  std::string privateIndex_;  // the view's index once made, its host path
  records::SystemPaths paths_;
  mainwindow::StartupFiles files_;
  mainwindow::MainWindow main_;
  std::string refusal_;
};

}  // namespace brix::startup
