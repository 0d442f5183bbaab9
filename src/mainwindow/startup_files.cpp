#include "mainwindow/startup_files.hpp"

namespace brix::mainwindow {

void StartupFiles::CloseAll() {
  // Closing the index writes out what is pending; its failure is the caller's to report.
  if (index) index->Close();
  if (bases) bases->Close();
  if (groups) groups->Close();
}

}  // namespace brix::mainwindow
