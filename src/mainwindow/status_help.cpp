#include "mainwindow/status_help.hpp"

#include "forms/window.hpp"
#include "mainwindow/field_bindings.hpp"
#include "mainwindow/form1_template.hpp"

namespace brix::mainwindow {

namespace {

// The controls that show no base field; the fields' help is in their bindings. Short enough
// to stand beside the key hints; F1 shows the same help with the keys.
constexpr ControlHelp kHelp[] = {
    {kGroups, "Group: Up/Down or Alt+Down picks"},
    {kBases, "Bases: Enter or double click shows one"},
    {kQuit, "Quit: drop the working index, leave"},
    {kSave, "Save: write the base shown"},
};

}  // namespace

void AttachHelp(forms::Window& window, std::span<const ControlHelp> help) {
  for (const ControlHelp& entry : help) window[entry.control].SetHelp(entry.help);
}

void AttachFieldHelp(forms::Window& form1) {
  AttachHelp(form1, kHelp);
  for (const FieldBinding& b : FieldBindings()) {
    if (!b.help.empty()) form1[b.box].SetHelp(HelpLine(b));
  }
}

}  // namespace brix::mainwindow
