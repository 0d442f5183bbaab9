// The main window's own keys, as the key table binds them: find, find again, revert, help.

#include "forms/application.hpp"
#include "forms/window.hpp"
#include "mainwindow/error_rule.hpp"
#include "mainwindow/form1_template.hpp"
#include "mainwindow/key_table.hpp"
#include "mainwindow/main_window.hpp"

namespace brix::mainwindow {

bool MainWindow::HandleWindowKey(const forms::InputEvent& event) {
  const std::optional<KeyAction> action = ActionOf(event);
  if (!action) return false;
  std::function<void()> routine;
  switch (*action) {
    case KeyAction::Find:
      routine = [this] { find_.Open(); };
      break;
    case KeyAction::FindNext:
      routine = [this] { find_.FindAgain(); };
      break;
    case KeyAction::Revert:
      routine = [this] { Revert(); };
      break;
    case KeyAction::Help:
      routine = [this] { Help(); };
      break;
  }
  Guarded(app_, routine)();
  return true;
}

void MainWindow::Revert() {
  if (!shown_.Entry()) return;
  // The base shown, whatever the list's selection is now.
  const records::IndexEntry entry = *shown_.Entry();
  ShowEntry(entry);
  if (!shown_.Entry()) {
    app_.SetStatusMessage("Not reloaded: the base is no longer in the index or cannot be read");
    return;
  }
  const std::string also = app_.StatusMessage();
  app_.SetStatusMessage(also.empty() ? "Reloaded from disk" : "Reloaded from disk; " + also);
}

void MainWindow::Help() {
  forms::Control* focused = Form().Focused();
  help_.Open(focused != nullptr ? focused->Help() : std::string());
}

}  // namespace brix::mainwindow
