#include "mainwindow/status_help.hpp"

#include "forms/window.hpp"

namespace brix::mainwindow {

namespace {

struct FieldHelp {
  const char* control;
  const char* help;
};

constexpr FieldHelp kHelp[] = {
    {"Combo1", "Group: Up/Down or Alt+Down picks"},
    {"List1", "Bases: Enter or double click shows one"},
    {"Command2", "Quit: remove the working index and leave"},
    {"Command4", "Save: write the fields into the base shown"},
    {"Text6", "Group: code of the group the base belongs to (one character)"},
    {"Text5", "dbres: reserved number of the board software (number)"},
    {"Text2", "File Name: the base's file name, up to 8 characters, no extension"},
    {"Text3", "Path: directory of a File base (up to 32 characters)"},
    {"Text4", "Long Name: the base's display name (up to 32 characters)"},
    {"Text13", "Max No: maximum number of messages kept (number)"},
    {"Text7", "Read SL: security level needed to read this base (number)"},
    {"Text8", "Write SL: security level needed to write in this base (number)"},
    {"Text9", "Age: age needed to use this base (number)"},
    {"Text14", "Tag: tag number of the base (number)"},
    {"Combo5", "H/R/A: H, R or A"},
    {"Text1", "QWK Number: the base's number in QWK packets (number)"},
    {"Text16", "Co: Co setting of the base (number)"},
    {"Combo4", "Validate?: YES or NO"},
    {"Combo3", "Freq?: file requests allowed, YES or NO (File bases)"},
    {"Combo2", "HD/CD: the base lies on hard disk (HD) or CD-ROM (CD) (File bases)"},
    {"Text12", "Networks: the base's network list, one entry per line"},
};

}  // namespace

void AttachFieldHelp(forms::Window& form1) {
  for (const FieldHelp& field : kHelp) form1[field.control].SetHelp(field.help);
}

}  // namespace brix::mainwindow
