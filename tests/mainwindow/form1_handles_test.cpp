/*
 * Walks a table of control handles and names side by side with the controls of Form1's template.
 * The table stands in the template's order, so one index serves both sides, and the sizes are
 * compared before the walk begins. Each row then checks the handle's window, the handle's control
 * name, the template's name at that place, and that the name has not come up before.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "mainwindow/form1_template.hpp"

namespace brix::mainwindow {
namespace {

// Every other test reaches Form1's controls by handle only; this table is where the tests tie
// each handle to the control's own name, so that two handles swapped or one renamed in the
// header shows here instead of passing everywhere unseen.
TEST(Form1HandlesTest, EachHandleNamesItsControlInTheTemplatesOrder) {
  struct Case {
    forms::ControlRef handle;
    const char* name;
  };
  // A control added to the template needs its row at the same place here, because cases[i] is held
  // against design.controls[i].
  const std::vector<Case> cases = {
      {kGroups, "Combo1"},
      {kQuit, "Command2"},
      {kSave, "Command4"},
      {kQwkNumber, "Text1"},
      {kBases, "List1"},
      {kQwkNumberLabel, "Label1"},
      {kOptionMenu, "mnuOption"},
      {kHiddenList, "List2"},
      {kFileName, "Text2"},
      {kPath, "Text3"},
      {kLongName, "Text4"},
      {kDbRes, "Text5"},
      {kGroupCode, "Text6"},
      {kReadSL, "Text7"},
      {kWriteSL, "Text8"},
      {kAge, "Text9"},
      {kHra, "Combo5"},
      {kFileNameLabel, "Label2"},
      {kPathLabel, "Label3"},
      {kLongNameLabel, "Label4"},
      {kDbResLabel, "Label5"},
      {kGroupCodeLabel, "Label6"},
      {kReadSLLabel, "Label7"},
      {kWriteSLLabel, "Label8"},
      {kAgeLabel, "Label9"},
      {kValidateLabel, "Label10"},
      {kDbType, "Text11"},
      {kDbTypeLabel, "Label11"},
      {kNetworksLabel, "Label12"},
      {kNetworks, "Text12"},
      {kMaxNoLabel, "Label13"},
      {kMaxNo, "Text13"},
      {kTagLabel, "Label14"},
      {kTag, "Text14"},
      {kHraLabel, "Label15"},
      {kCoLabel, "Label16"},
      {kFreqLabel, "Label17"},
      {kHdCdLabel, "Label18"},
      {kHdCd, "Combo2"},
      {kFreq, "Combo3"},
      {kValidate, "Combo4"},
      {kCo, "Text16"},
      {kBlankRow36, "Label19"},
      {kBlankRow39, "Label20"},
      {kBlankRow40, "Label21"},
      {kSpareBox, "Text10"},
  };
  const forms::WindowTemplate& design = Form1Template();
  EXPECT_EQ(design.name, "Form1");
  // Has to end the test on a mismatch: the loop runs to the length of cases and would read past
  // the end of a shorter template.
  ASSERT_EQ(design.controls.size(), cases.size()) << "a control without a handle here";
  std::set<std::string> names;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(c.handle.window, "Form1") << c.name;
    EXPECT_EQ(c.handle.control, c.name);
    EXPECT_EQ(design.controls[i].name, c.name) << "row " << i;
    // insert gives false for a name already in the set, so a repeated name fails even where table
    // and template agree on it.
    EXPECT_TRUE(names.insert(c.name).second) << c.name << " twice";
  }
}

}  // namespace
}  // namespace brix::mainwindow
