/*
 * Holds the main window's design as data: a vector with one row per control, and a function that
 * joins it to the window's own caption, place, border and colours. Names come from the handles in
 * the header, so a lookup by handle and the row it means cannot drift apart. Positions are those
 * of a 51-row screen; LayOutForm1 later overwrites the window's height, the base list's height and
 * the tops of the lower block, while columns and widths stay as given here. Moving a lower row for
 * good therefore means changing its offset for the layout as well.
 */
#include "mainwindow/form1_template.hpp"

namespace brix::mainwindow {

namespace {

using forms::Alignment;
using forms::ControlKind;
using forms::NameOf;

// These short names keep each control on one line of the table. A label row without a caption
// shows only its background: kBlankRow36, kBlankRow39 and kBlankRow40 fill the cells that the
// fields in their rows leave over.
constexpr ControlKind kLabel = ControlKind::Label;
constexpr ControlKind kText = ControlKind::TextBox;
// The combo rows are one cell high because that is the closed box; the list that drops down has no
// size of its own in the design.
constexpr ControlKind kCombo = ControlKind::ComboBox;
// The base list's height of 9 is only a starting value: the layout sets it to the screen height
// less 19, so 32 on 51 rows, which ends it at row 32, above the lower block's first row, 34.
// kHiddenList lies over the same cells, which does not matter as long as it stays invisible.
constexpr ControlKind kList = ControlKind::ListBox;
// The letter after & in a button's caption is its Alt key: "&Quit" gives Alt+Q and "Sa&ve" gives
// Alt+V, the two listed in the key table, so a changed caption needs the table's row changed too.
// The Save row starts disabled and has to be enabled at run time before it can be pressed.
constexpr ControlKind kButton = ControlKind::CommandButton;
// The one menu row has width and height 0, so it covers no cell. Its tab index 0 repeats the group
// box's without a clash, since a menu takes no focus; among the other rows each tab index occurs
// once.
constexpr ControlKind kMenu = ControlKind::Menu;

// Right alignment puts a caption against the box that follows it: "Path:" sits in columns 20 to 25
// and its box starts at 26. "File Name:", "Long Name:" and "Validate?:" go without it because
// their ten characters fill their ten columns anyway.
constexpr Alignment R = Alignment::Right;

// Given to the text boxes except kSpareBox, which stays plain like the blank labels near it. The
// dbres box and its label are visible, but text and background are both colour 5, so what they
// hold cannot be read on the screen.
constexpr int kFrame = forms::kBorderSingle;

// One row per control, in creation order, named by its handle (its template name beside it in
// form1_template.hpp). Left out of a row: visible, enabled, no frame, one line, left-aligned.
// Labels and the menu never take the focus; buttons have no text colour of their own (0).
// clang-format off
const std::vector<forms::ControlTemplate> kControls = {
    {.name = NameOf(kGroups), .kind = kCombo, .left = 2, .top = 0, .width = 42, .height = 1, .tabIndex = 0, .backColor = 7, .foreColor = 15},
    {.name = NameOf(kQuit), .kind = kButton, .caption = "&Quit", .left = 44, .top = 0, .width = 13, .height = 3, .tabIndex = 4, .backColor = 7, .foreColor = 0},
    {.name = NameOf(kSave), .kind = kButton, .caption = "Sa&ve", .left = 44, .top = 3, .width = 13, .height = 3, .tabIndex = 3, .enabled = false, .backColor = 7, .foreColor = 0},
    {.name = NameOf(kQwkNumber), .kind = kText, .left = 41, .top = 38, .width = 6, .height = 1, .tabIndex = 2, .visible = false, .backColor = 5, .foreColor = 0, .borderStyle = kFrame, .multiLine = true},
    {.name = NameOf(kBases), .kind = kList, .left = 2, .top = 1, .width = 41, .height = 9, .tabIndex = 1, .backColor = 7, .foreColor = 0},
    {.name = NameOf(kQwkNumberLabel), .kind = kLabel, .caption = "QWK Number:", .left = 29, .top = 38, .width = 12, .height = 1, .tabIndex = 5, .backColor = 5, .foreColor = 0, .alignment = R},
    {.name = NameOf(kOptionMenu), .kind = kMenu, .left = 0, .top = 0, .width = 0, .height = 0, .tabIndex = 0, .backColor = 7, .foreColor = 0},
    {.name = NameOf(kHiddenList), .kind = kList, .left = 18, .top = 2, .width = 9, .height = 4, .tabIndex = 6, .visible = false, .backColor = 7, .foreColor = 0},
    {.name = NameOf(kFileName), .kind = kText, .left = 10, .top = 35, .width = 10, .height = 1, .tabIndex = 7, .backColor = 5, .foreColor = 0, .borderStyle = kFrame},
    {.name = NameOf(kPath), .kind = kText, .left = 26, .top = 35, .width = 31, .height = 1, .tabIndex = 8, .backColor = 5, .foreColor = 0, .borderStyle = kFrame},
    {.name = NameOf(kLongName), .kind = kText, .left = 10, .top = 36, .width = 34, .height = 1, .tabIndex = 9, .backColor = 5, .foreColor = 0, .borderStyle = kFrame},
    {.name = NameOf(kDbRes), .kind = kText, .left = 52, .top = 34, .width = 5, .height = 1, .tabIndex = 10, .backColor = 5, .foreColor = 5, .borderStyle = kFrame},
    {.name = NameOf(kGroupCode), .kind = kText, .left = 10, .top = 34, .width = 5, .height = 1, .tabIndex = 11, .backColor = 5, .foreColor = 0, .borderStyle = kFrame},
    {.name = NameOf(kReadSL), .kind = kText, .left = 26, .top = 37, .width = 5, .height = 1, .tabIndex = 12, .backColor = 5, .foreColor = 0, .borderStyle = kFrame},
    {.name = NameOf(kWriteSL), .kind = kText, .left = 41, .top = 37, .width = 5, .height = 1, .tabIndex = 13, .backColor = 5, .foreColor = 0, .borderStyle = kFrame},
    {.name = NameOf(kAge), .kind = kText, .left = 52, .top = 37, .width = 5, .height = 1, .tabIndex = 14, .backColor = 5, .foreColor = 0, .borderStyle = kFrame},
    {.name = NameOf(kHra), .kind = kCombo, .left = 24, .top = 38, .width = 5, .height = 1, .tabIndex = 39, .backColor = 5, .foreColor = 0},
    {.name = NameOf(kFileNameLabel), .kind = kLabel, .caption = "File Name:", .left = 0, .top = 35, .width = 10, .height = 1, .tabIndex = 15, .backColor = 5, .foreColor = 0},
    {.name = NameOf(kPathLabel), .kind = kLabel, .caption = "Path:", .left = 20, .top = 35, .width = 6, .height = 1, .tabIndex = 16, .backColor = 5, .foreColor = 0, .alignment = R},
    {.name = NameOf(kLongNameLabel), .kind = kLabel, .caption = "Long Name:", .left = 0, .top = 36, .width = 10, .height = 1, .tabIndex = 17, .backColor = 5, .foreColor = 0},
    {.name = NameOf(kDbResLabel), .kind = kLabel, .caption = "dbres", .left = 42, .top = 34, .width = 10, .height = 1, .tabIndex = 18, .backColor = 5, .foreColor = 5, .alignment = R},
    {.name = NameOf(kGroupCodeLabel), .kind = kLabel, .caption = "Group:", .left = 0, .top = 34, .width = 10, .height = 1, .tabIndex = 19, .backColor = 5, .foreColor = 0, .alignment = R},
    {.name = NameOf(kReadSLLabel), .kind = kLabel, .caption = "Read SL:", .left = 17, .top = 37, .width = 9, .height = 1, .tabIndex = 20, .backColor = 5, .foreColor = 0, .alignment = R},
    {.name = NameOf(kWriteSLLabel), .kind = kLabel, .caption = "Write SL:", .left = 31, .top = 37, .width = 10, .height = 1, .tabIndex = 21, .backColor = 5, .foreColor = 0, .alignment = R},
    {.name = NameOf(kAgeLabel), .kind = kLabel, .caption = "Age:", .left = 46, .top = 37, .width = 6, .height = 1, .tabIndex = 22, .backColor = 5, .foreColor = 0, .alignment = R},
    {.name = NameOf(kValidateLabel), .kind = kLabel, .caption = "Validate?:", .left = 0, .top = 39, .width = 10, .height = 1, .tabIndex = 23, .backColor = 5, .foreColor = 0},
    {.name = NameOf(kDbType), .kind = kText, .left = 24, .top = 34, .width = 18, .height = 1, .tabIndex = 24, .backColor = 5, .foreColor = 15, .borderStyle = kFrame},
    {.name = NameOf(kDbTypeLabel), .kind = kLabel, .caption = "DB Type:", .left = 15, .top = 34, .width = 9, .height = 1, .tabIndex = 25, .backColor = 5, .foreColor = 0, .alignment = R},
    {.name = NameOf(kNetworksLabel), .kind = kLabel, .caption = "Networks:", .left = 0, .top = 41, .width = 10, .height = 1, .tabIndex = 26, .backColor = 5, .foreColor = 0, .alignment = R},
    {.name = NameOf(kNetworks), .kind = kText, .left = 10, .top = 40, .width = 47, .height = 5, .tabIndex = 27, .backColor = 5, .foreColor = 0, .borderStyle = kFrame, .multiLine = true},
    {.name = NameOf(kMaxNoLabel), .kind = kLabel, .caption = "Max No:", .left = 0, .top = 37, .width = 10, .height = 1, .tabIndex = 28, .backColor = 5, .foreColor = 0, .alignment = R},
    {.name = NameOf(kMaxNo), .kind = kText, .left = 10, .top = 37, .width = 7, .height = 1, .tabIndex = 29, .backColor = 5, .foreColor = 0, .borderStyle = kFrame},
    {.name = NameOf(kTagLabel), .kind = kLabel, .caption = "Tag:", .left = 0, .top = 38, .width = 10, .height = 1, .tabIndex = 30, .backColor = 5, .foreColor = 0, .alignment = R},
    {.name = NameOf(kTag), .kind = kText, .left = 10, .top = 38, .width = 6, .height = 1, .tabIndex = 31, .backColor = 5, .foreColor = 0, .borderStyle = kFrame},
    {.name = NameOf(kHraLabel), .kind = kLabel, .caption = "H/R/A:", .left = 16, .top = 38, .width = 8, .height = 1, .tabIndex = 32, .backColor = 5, .foreColor = 0, .alignment = R},
    {.name = NameOf(kCoLabel), .kind = kLabel, .caption = "Co:", .left = 47, .top = 38, .width = 5, .height = 1, .tabIndex = 33, .backColor = 5, .foreColor = 0, .alignment = R},
    {.name = NameOf(kFreqLabel), .kind = kLabel, .caption = "Freq?:", .left = 17, .top = 39, .width = 7, .height = 1, .tabIndex = 34, .backColor = 5, .foreColor = 0, .alignment = R},
    {.name = NameOf(kHdCdLabel), .kind = kLabel, .caption = "HD/CD:", .left = 31, .top = 39, .width = 7, .height = 1, .tabIndex = 35, .backColor = 5, .foreColor = 0, .alignment = R},
    {.name = NameOf(kHdCd), .kind = kCombo, .left = 38, .top = 39, .width = 6, .height = 1, .tabIndex = 36, .backColor = 5, .foreColor = 0},
    {.name = NameOf(kFreq), .kind = kCombo, .left = 24, .top = 39, .width = 7, .height = 1, .tabIndex = 37, .backColor = 5, .foreColor = 0},
    {.name = NameOf(kValidate), .kind = kCombo, .left = 10, .top = 39, .width = 7, .height = 1, .tabIndex = 38, .backColor = 5, .foreColor = 0},
    {.name = NameOf(kCo), .kind = kText, .left = 52, .top = 38, .width = 5, .height = 1, .tabIndex = 40, .backColor = 5, .foreColor = 0, .borderStyle = kFrame},
    {.name = NameOf(kBlankRow36), .kind = kLabel, .left = 44, .top = 36, .width = 13, .height = 1, .tabIndex = 41, .backColor = 5, .foreColor = 0},
    {.name = NameOf(kBlankRow39), .kind = kLabel, .left = 44, .top = 39, .width = 13, .height = 1, .tabIndex = 42, .backColor = 5, .foreColor = 0},
    {.name = NameOf(kBlankRow40), .kind = kLabel, .left = 0, .top = 40, .width = 10, .height = 1, .tabIndex = 43, .backColor = 5, .foreColor = 0},
    {.name = NameOf(kSpareBox), .kind = kText, .left = 0, .top = 42, .width = 10, .height = 3, .tabIndex = 44, .enabled = false, .backColor = 5, .foreColor = 0},
};
// clang-format on

}  // namespace

// The lower block, rows 34 to 44, is tiled without gaps over columns 0 to 56, so widening one
// control means narrowing or moving its neighbours. Row 38, for example, runs Tag label 0 to 9,
// box 10 to 15, H/R/A label 16 to 23, combo 24 to 28, QWK label 29 to 40, box 41 to 46, Co label
// 47 to 51, box 52 to 56. With top 2 and height 48 the window ends at row 49, which leaves the
// last row of a 51-row screen free.
const forms::WindowTemplate& Form1Template() {
  // Built on the first call, with its own copy of kControls, and shared by later calls. Call it
  // only once main has started: kControls is filled during this file's static initialisation, and
  // a static initialiser in another file might run before that.
  static const forms::WindowTemplate kTemplate{.name = std::string(kForm1),
                                               .caption = " Brix Database Manager ",
                                               .left = 6,
                                               .top = 2,
                                               .width = 60,
                                               .height = 48,
                                               .borderStyle = forms::kBorderDouble,
                                               .hasMenuBar = true,
                                               .backColor = 7,
                                               .foreColor = 0,
                                               .controls = kControls};
  return kTemplate;
}

}  // namespace brix::mainwindow
