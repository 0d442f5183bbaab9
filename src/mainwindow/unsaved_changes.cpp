// Unsaved changes: the fields' texts as the base was shown, reverted or saved, held against
// what the window holds now.

#include "forms/application.hpp"
#include "forms/window.hpp"
#include "mainwindow/form1_template.hpp"
#include "mainwindow/main_window.hpp"

namespace brix::mainwindow {

namespace {

// The boxes the operator edits: every text box and combo box but the group box, which only
// chooses what the list shows.
template <typename Visit>
void EachField(forms::Window& form, Visit visit) {
  for (const auto& control : form.Controls()) {
    const forms::ControlKind kind = control->Kind();
    if (kind != forms::ControlKind::TextBox && kind != forms::ControlKind::ComboBox) continue;
    if (control->Name() == kGroups.control) continue;
    visit(*control);
  }
}

}  // namespace

void MainWindow::RememberFields() {
  remembered_.clear();
  EachField(Form(), [&](const forms::Control& field) { remembered_.push_back(field.Text()); });
}

bool MainWindow::FieldsChanged() {
  if (!shown_ || !app_.IsLoaded(kForm1)) return false;
  std::size_t i = 0;
  bool changed = false;
  EachField(Form(), [&](const forms::Control& field) {
    changed = changed || i >= remembered_.size() || remembered_[i] != field.Text();
    ++i;
  });
  return changed;
}

}  // namespace brix::mainwindow
