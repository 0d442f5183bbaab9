#pragma once

#include <string_view>

#include "forms/control_ref.hpp"
#include "forms/window_template.hpp"

namespace brix::mainwindow {

// The main window's design, one row per control in creation order. The lower block's rows are
// those of a 51-row screen; opening the window moves it to the foot of the real screen.
const forms::WindowTemplate& Form1Template();

inline constexpr std::string_view kForm1 = "Form1";

// One handle per control of Form1, in the order of the template's rows. The rows take their
// names from these, so each control's name is written here and nowhere else.
inline constexpr forms::ControlRef kGroups{kForm1, "Combo1"};  // the group box
inline constexpr forms::ControlRef kQuit{kForm1, "Command2"};  // "&Quit"
inline constexpr forms::ControlRef kSave{kForm1, "Command4"};  // "Sa&ve"
inline constexpr forms::ControlRef kQwkNumber{kForm1, "Text1"};
inline constexpr forms::ControlRef kBases{kForm1, "List1"};  // the bases of the chosen group
inline constexpr forms::ControlRef kQwkNumberLabel{kForm1, "Label1"};
inline constexpr forms::ControlRef kOptionMenu{kForm1, "mnuOption"};
inline constexpr forms::ControlRef kHiddenList{kForm1, "List2"};  // never shown
inline constexpr forms::ControlRef kFileName{kForm1, "Text2"};
inline constexpr forms::ControlRef kPath{kForm1, "Text3"};
inline constexpr forms::ControlRef kLongName{kForm1, "Text4"};
inline constexpr forms::ControlRef kDbRes{kForm1, "Text5"};
inline constexpr forms::ControlRef kGroupCode{kForm1, "Text6"};
inline constexpr forms::ControlRef kReadSL{kForm1, "Text7"};
inline constexpr forms::ControlRef kWriteSL{kForm1, "Text8"};
inline constexpr forms::ControlRef kAge{kForm1, "Text9"};
inline constexpr forms::ControlRef kHra{kForm1, "Combo5"};
inline constexpr forms::ControlRef kFileNameLabel{kForm1, "Label2"};
inline constexpr forms::ControlRef kPathLabel{kForm1, "Label3"};
inline constexpr forms::ControlRef kLongNameLabel{kForm1, "Label4"};
inline constexpr forms::ControlRef kDbResLabel{kForm1, "Label5"};
inline constexpr forms::ControlRef kGroupCodeLabel{kForm1, "Label6"};
inline constexpr forms::ControlRef kReadSLLabel{kForm1, "Label7"};
inline constexpr forms::ControlRef kWriteSLLabel{kForm1, "Label8"};
inline constexpr forms::ControlRef kAgeLabel{kForm1, "Label9"};
inline constexpr forms::ControlRef kValidateLabel{kForm1, "Label10"};
inline constexpr forms::ControlRef kDbType{kForm1, "Text11"};
inline constexpr forms::ControlRef kDbTypeLabel{kForm1, "Label11"};
inline constexpr forms::ControlRef kNetworksLabel{kForm1, "Label12"};
inline constexpr forms::ControlRef kNetworks{kForm1, "Text12"};
inline constexpr forms::ControlRef kMaxNoLabel{kForm1, "Label13"};
inline constexpr forms::ControlRef kMaxNo{kForm1, "Text13"};
inline constexpr forms::ControlRef kTagLabel{kForm1, "Label14"};
inline constexpr forms::ControlRef kTag{kForm1, "Text14"};
inline constexpr forms::ControlRef kHraLabel{kForm1, "Label15"};
inline constexpr forms::ControlRef kCoLabel{kForm1, "Label16"};
inline constexpr forms::ControlRef kFreqLabel{kForm1, "Label17"};
inline constexpr forms::ControlRef kHdCdLabel{kForm1, "Label18"};
inline constexpr forms::ControlRef kHdCd{kForm1, "Combo2"};
inline constexpr forms::ControlRef kFreq{kForm1, "Combo3"};
inline constexpr forms::ControlRef kValidate{kForm1, "Combo4"};
inline constexpr forms::ControlRef kCo{kForm1, "Text16"};
// Labels without a caption and a disabled box, in the template rows 36, 39, 40 and 42 to 44.
inline constexpr forms::ControlRef kBlankRow36{kForm1, "Label19"};
inline constexpr forms::ControlRef kBlankRow39{kForm1, "Label20"};
inline constexpr forms::ControlRef kBlankRow40{kForm1, "Label21"};
inline constexpr forms::ControlRef kSpareBox{kForm1, "Text10"};

}  // namespace brix::mainwindow
