#include "mainwindow/status_help.hpp"

#include "forms/window.hpp"

namespace brix::mainwindow {

namespace {

struct FieldHelp {
  const char* control;
  const char* help;
};

// Short enough to stand beside the key hints; F1 shows the same help with the keys.
constexpr FieldHelp kHelp[] = {
    {"Combo1", "Group: Up/Down or Alt+Down picks"},
    {"List1", "Bases: Enter or double click shows one"},
    {"Command2", "Quit: drop the working index, leave"},
    {"Command4", "Save: write the base shown"},
    {"Text6", "Group: the base's group code"},
    {"Text5", "dbres: a reserved number"},
    {"Text2", "File Name: up to 8 characters"},
    {"Text3", "Path: a File base's directory"},
    {"Text4", "Long Name: the name callers see"},
    {"Text13", "Max No: most messages kept"},
    {"Text7", "Read SL: security level to read"},
    {"Text8", "Write SL: security level to write"},
    {"Text9", "Age: age needed to use the base"},
    {"Text14", "Tag: the base's tag number"},
    {"Combo5", "H/R/A: H, R or A"},
    {"Text1", "QWK Number: number in QWK packets"},
    {"Text16", "Co: the base's Co number"},
    {"Combo4", "Validate?: YES or NO"},
    {"Combo3", "Freq?: file requests, YES or NO"},
    {"Combo2", "HD/CD: hard disk or CD-ROM"},
    {"Text12", "Networks: one entry per line"},
};

}  // namespace

void AttachFieldHelp(forms::Window& form1) {
  for (const FieldHelp& field : kHelp) form1[field.control].SetHelp(field.help);
}

}  // namespace brix::mainwindow
