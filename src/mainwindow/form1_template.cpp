#include "mainwindow/form1_template.hpp"

namespace brix::mainwindow {

namespace {

using forms::Alignment;
using forms::ControlKind;

constexpr ControlKind kLabel = ControlKind::Label;
constexpr ControlKind kText = ControlKind::TextBox;
constexpr ControlKind kCombo = ControlKind::ComboBox;
constexpr ControlKind kList = ControlKind::ListBox;
constexpr ControlKind kButton = ControlKind::CommandButton;
constexpr ControlKind kMenu = ControlKind::Menu;

constexpr Alignment L = Alignment::Left;
constexpr Alignment R = Alignment::Right;

// Options of a row, beside the columns every control has.
constexpr int kFrame = 1;  // single-line frame
constexpr int kMulti = 2;  // multi-line text box

struct Row {
  forms::ControlRef control;
  ControlKind kind;
  const char* caption;
  int left, top, width, height, tab;
  bool visible, enabled;
  int back, fore;
  int options;
  Alignment align;
};

// Columns: handle (its template name beside it in form1_template.hpp), kind, caption, left,
// top, width, height, tab index, visible, enabled, background, text colour, options, alignment.
// Buttons have no text colour of their own (0).
// clang-format off
constexpr Row kRows[] = {
    {kGroups, kCombo, "", 2, 0, 42, 1, 0, true, true, 7, 15, 0, L},
    {kQuit, kButton, "&Quit", 44, 0, 13, 3, 4, true, true, 7, 0, 0, L},
    {kSave, kButton, "Sa&ve", 44, 3, 13, 3, 3, true, false, 7, 0, 0, L},
    {kQwkNumber, kText, "", 41, 38, 6, 1, 2, false, true, 5, 0, kFrame | kMulti, L},
    {kBases, kList, "", 2, 1, 41, 9, 1, true, true, 7, 0, 0, L},
    {kQwkNumberLabel, kLabel, "QWK Number:", 29, 38, 12, 1, 5, true, true, 5, 0, 0, R},
    {kOptionMenu, kMenu, "", 0, 0, 0, 0, 0, true, true, 7, 0, 0, L},
    {kHiddenList, kList, "", 18, 2, 9, 4, 6, false, true, 7, 0, 0, L},
    {kFileName, kText, "", 10, 35, 10, 1, 7, true, true, 5, 0, kFrame, L},
    {kPath, kText, "", 26, 35, 31, 1, 8, true, true, 5, 0, kFrame, L},
    {kLongName, kText, "", 10, 36, 34, 1, 9, true, true, 5, 0, kFrame, L},
    {kDbRes, kText, "", 52, 34, 5, 1, 10, true, true, 5, 5, kFrame, L},
    {kGroupCode, kText, "", 10, 34, 5, 1, 11, true, true, 5, 0, kFrame, L},
    {kReadSL, kText, "", 26, 37, 5, 1, 12, true, true, 5, 0, kFrame, L},
    {kWriteSL, kText, "", 41, 37, 5, 1, 13, true, true, 5, 0, kFrame, L},
    {kAge, kText, "", 52, 37, 5, 1, 14, true, true, 5, 0, kFrame, L},
    {kHra, kCombo, "", 24, 38, 5, 1, 39, true, true, 5, 0, 0, L},
    {kFileNameLabel, kLabel, "File Name:", 0, 35, 10, 1, 15, true, true, 5, 0, 0, L},
    {kPathLabel, kLabel, "Path:", 20, 35, 6, 1, 16, true, true, 5, 0, 0, R},
    {kLongNameLabel, kLabel, "Long Name:", 0, 36, 10, 1, 17, true, true, 5, 0, 0, L},
    {kDbResLabel, kLabel, "dbres", 42, 34, 10, 1, 18, true, true, 5, 5, 0, R},
    {kGroupCodeLabel, kLabel, "Group:", 0, 34, 10, 1, 19, true, true, 5, 0, 0, R},
    {kReadSLLabel, kLabel, "Read SL:", 17, 37, 9, 1, 20, true, true, 5, 0, 0, R},
    {kWriteSLLabel, kLabel, "Write SL:", 31, 37, 10, 1, 21, true, true, 5, 0, 0, R},
    {kAgeLabel, kLabel, "Age:", 46, 37, 6, 1, 22, true, true, 5, 0, 0, R},
    {kValidateLabel, kLabel, "Validate?:", 0, 39, 10, 1, 23, true, true, 5, 0, 0, L},
    {kDbType, kText, "", 24, 34, 18, 1, 24, true, true, 5, 15, kFrame, L},
    {kDbTypeLabel, kLabel, "DB Type:", 15, 34, 9, 1, 25, true, true, 5, 0, 0, R},
    {kNetworksLabel, kLabel, "Networks:", 0, 41, 10, 1, 26, true, true, 5, 0, 0, R},
    {kNetworks, kText, "", 10, 40, 47, 5, 27, true, true, 5, 0, kFrame | kMulti, L},
    {kMaxNoLabel, kLabel, "Max No:", 0, 37, 10, 1, 28, true, true, 5, 0, 0, R},
    {kMaxNo, kText, "", 10, 37, 7, 1, 29, true, true, 5, 0, kFrame, L},
    {kTagLabel, kLabel, "Tag:", 0, 38, 10, 1, 30, true, true, 5, 0, 0, R},
    {kTag, kText, "", 10, 38, 6, 1, 31, true, true, 5, 0, kFrame, L},
    {kHraLabel, kLabel, "H/R/A:", 16, 38, 8, 1, 32, true, true, 5, 0, 0, R},
    {kCoLabel, kLabel, "Co:", 47, 38, 5, 1, 33, true, true, 5, 0, 0, R},
    {kFreqLabel, kLabel, "Freq?:", 17, 39, 7, 1, 34, true, true, 5, 0, 0, R},
    {kHdCdLabel, kLabel, "HD/CD:", 31, 39, 7, 1, 35, true, true, 5, 0, 0, R},
    {kHdCd, kCombo, "", 38, 39, 6, 1, 36, true, true, 5, 0, 0, L},
    {kFreq, kCombo, "", 24, 39, 7, 1, 37, true, true, 5, 0, 0, L},
    {kValidate, kCombo, "", 10, 39, 7, 1, 38, true, true, 5, 0, 0, L},
    {kCo, kText, "", 52, 38, 5, 1, 40, true, true, 5, 0, kFrame, L},
    {kBlankRow36, kLabel, "", 44, 36, 13, 1, 41, true, true, 5, 0, 0, L},
    {kBlankRow39, kLabel, "", 44, 39, 13, 1, 42, true, true, 5, 0, 0, L},
    {kBlankRow40, kLabel, "", 0, 40, 10, 1, 43, true, true, 5, 0, 0, L},
    {kSpareBox, kText, "", 0, 42, 10, 3, 44, true, false, 5, 0, 0, L},
};
// clang-format on

forms::ControlTemplate ToControl(const Row& row) {
  forms::ControlTemplate c;
  c.name = row.control.control;
  c.kind = row.kind;
  c.caption = row.caption;
  c.left = row.left;
  c.top = row.top;
  c.width = row.width;
  c.height = row.height;
  c.tabIndex = row.tab;
  c.visible = row.visible;
  c.enabled = row.enabled;
  c.tabStop = row.kind != kLabel && row.kind != kMenu;
  c.backColor = static_cast<forms::Color>(row.back);
  c.foreColor = static_cast<forms::Color>(row.fore);
  c.borderStyle = (row.options & kFrame) != 0 ? forms::kBorderSingle : forms::kBorderNone;
  c.multiLine = (row.options & kMulti) != 0;
  c.alignment = row.align;
  return c;
}

}  // namespace

const forms::WindowTemplate& Form1Template() {
  static const forms::WindowTemplate kTemplate = [] {
    forms::WindowTemplate w;
    w.name = kForm1;
    w.caption = " Brix Database Manager ";
    w.left = 6;
    w.top = 2;
    w.width = 60;
    w.height = 48;
    w.borderStyle = forms::kBorderDouble;
    w.hasMenuBar = true;
    w.backColor = 7;
    w.foreColor = 0;
    for (const Row& row : kRows) w.controls.push_back(ToControl(row));
    return w;
  }();
  return kTemplate;
}

}  // namespace brix::mainwindow
