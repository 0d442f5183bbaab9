// Unsaved changes: the boxes' texts as the base was shown, reverted or saved, held against
// what the window holds now.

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

}  // namespace brix::mainwindow
