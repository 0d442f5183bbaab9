#include "mainwindow/status_help.hpp"

#include "forms/window.hpp"
#include "mainwindow/form1_template.hpp"

namespace brix::mainwindow {

namespace {

// Short enough to stand beside the key hints; F1 shows the same help with the keys.
constexpr ControlHelp kHelp[] = {
    {kGroups, "Group: Up/Down or Alt+Down picks"},
    {kBases, "Bases: Enter or double click shows one"},
    {kQuit, "Quit: drop the working index, leave"},
    {kSave, "Save: write the base shown"},
    {kGroupCode, "Group: the base's group code"},
    {kDbRes, "dbres: a reserved number"},
    {kFileName, "File Name: up to 8 characters"},
    {kPath, "Path: a File base's directory"},
    {kLongName, "Long Name: the name callers see"},
    {kMaxNo, "Max No: most messages kept"},
    {kReadSL, "Read SL: security level to read"},
    {kWriteSL, "Write SL: security level to write"},
    {kAge, "Age: age needed to use the base"},
    {kTag, "Tag: the base's tag number"},
    {kHra, "H/R/A: H, R or A"},
    {kQwkNumber, "QWK Number: number in QWK packets"},
    {kCo, "Co: the base's Co number"},
    {kValidate, "Validate?: YES or NO"},
    {kFreq, "Freq?: file requests, YES or NO"},
    {kHdCd, "HD/CD: hard disk or CD-ROM"},
    {kNetworks, "Networks: one entry per line"},
};

}  // namespace

void AttachHelp(forms::Window& window, std::span<const ControlHelp> help) {
  for (const ControlHelp& entry : help) window[entry.control].SetHelp(entry.help);
}

void AttachFieldHelp(forms::Window& form1) { AttachHelp(form1, kHelp); }

}  // namespace brix::mainwindow
