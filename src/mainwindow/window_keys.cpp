// The main window's own keys, as the key table binds them: find, find again, revert, help.

#include "forms/access_key.hpp"
#include "forms/application.hpp"
#include "forms/window.hpp"
#include "mainwindow/error_rule.hpp"
#include "mainwindow/form1_template.hpp"
#include "mainwindow/key_table.hpp"
#include "mainwindow/main_window.hpp"

namespace brix::mainwindow {

bool MainWindow::HandleWindowKey(const forms::InputEvent& event) {
  // Quit's key runs Quit where the focus is, without moving it to the button as an access key
  // would: should the operator keep the edits, the window is exactly as it was.
  forms::Control& quit = Form()[kQuit];
  if (event.kind == forms::InputEvent::Kind::Key && event.key == forms::Key::Char && event.alt &&
      quit.Visible() && quit.Enabled() && forms::FoldKey(event.ch) == quit.AccessKey()) {
    Guarded(app_, [this] { Quit(); })();
    return true;
  }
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
  if (!shown_.Entry() || !EditsMayGo()) return;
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
