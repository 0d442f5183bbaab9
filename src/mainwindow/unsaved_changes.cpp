// Unsaved changes: the boxes' texts as the base was shown, reverted or saved, held against
// what the window holds now.

#include "fileio/fixed_text.hpp"
#include "forms/application.hpp"
#include "mainwindow/field_bindings.hpp"
#include "mainwindow/form1_template.hpp"
#include "mainwindow/main_window.hpp"

namespace brix::mainwindow {

void MainWindow::RememberFields() { shown_.Remember(BoxTexts(Form())); }

bool MainWindow::FieldsChanged() {
  if (!shown_.Entry() || !app_.IsLoaded(kForm1)) return false;
  return shown_.Edited(BoxTexts(Form()));
}

bool MainWindow::EditsMayGo() {
  // The view holds no edits: its boxes take none.
  if (readOnly_ || !FieldsChanged()) return true;
  std::string fields;
  for (std::string_view caption : shown_.EditedFields(BoxTexts(Form()))) {
    fields += (fields.empty() ? "" : ", ") + std::string(caption);
  }
  const std::string base = fileio::Trim(shown_.Record().Text(records::BaseField::LongName));
  // No, the default, leaves the window as it was, the focus where it was.
  return app_.MessageBox("Discard the changes to " + base + " (" + fields + ")?",
                         forms::MessageBoxButtons::YesNo,
                         " Unsaved changes ") == forms::MessageBoxResult::Yes;
}

}  // namespace brix::mainwindow
