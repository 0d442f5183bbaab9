// Saving the fields of the window into the base shown.

#include "fileio/error_code.hpp"
#include "forms/application.hpp"
#include "forms/window.hpp"
#include "mainwindow/disk_changes.hpp"
#include "mainwindow/error_rule.hpp"
#include "mainwindow/form1_template.hpp"
#include "mainwindow/main_window.hpp"

namespace brix::mainwindow {

namespace {

// Where a failed save left the base and its list, in the operator's words.
const char* WhatIsNotWritten(const fileio::FileError& error, const SaveProgress& progress) {
  // A full disk may cut the record's one write short.
  if (progress.recordWriting && error.Code() == fileio::ErrorCode::DiskFull) {
    return progress.listWritten
               ? "The network list was saved; the base's record may be only partly written."
               : "The base's record may be only partly written.";
  }
  return progress.listWritten ? "The network list was saved; the base was not."
                              : "Nothing was saved: the base and its network list are as before.";
}

}  // namespace

void MainWindow::SaveBase() {
  if (!shown_.Entry()) {
    app_.MessageBox(
        "No base is shown, so nothing was saved.\r\nChoose a base in the list and "
        "press Enter first.");
    return;
  }
  SaveProgress progress;
  const auto saveOver = [this](const std::vector<std::string>& changes) {
    return app_.MessageBox(ChangesQuestion(changes), forms::MessageBoxButtons::YesNo,
                           " Changed on disk ") == forms::MessageBoxResult::Yes;
  };
  try {
    if (!shown_.Save(Form(), saveOver, progress)) {
      app_.SetStatusMessage("Not saved: the base changed on disk");
      return;
    }
  } catch (const fileio::FileError& error) {
    app_.MessageBox(DescribeError(error) + "\r\n" + WhatIsNotWritten(error, progress) +
                        "\r\nYour changes are still in the window.",
                    forms::MessageBoxButtons::Ok, " Not saved ");
    // The box had the code; the line keeps what failed in words until the next key.
    std::string why(fileio::ErrorMeaning(error.Code()));
    if (!error.FileName().empty()) why += " (" + error.FileName() + ")";
    if (!error.Refusal().empty()) why = error.FileName() + " " + error.Refusal();
    app_.SetStatusMessage("Not saved: " + why);
    return;
  }
  RememberFields();
  app_.MessageBox("Database updated.");
}

}  // namespace brix::mainwindow
