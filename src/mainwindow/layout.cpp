#include "mainwindow/layout.hpp"

#include "fileio/number_text.hpp"
#include "forms/window.hpp"
#include "mainwindow/form1_template.hpp"

namespace brix::mainwindow {

namespace {

struct Placement {
  forms::ControlRef control;
  int rowsAboveFoot;  // Top := H - k, with H the screen height less 5
};

// The lower block, row by row from its top; columns and sizes never change.
// clang-format off
constexpr Placement kLowerBlock[] = {
    {kGroupCodeLabel, 12}, {kGroupCode, 12}, {kDbTypeLabel, 12}, {kDbType, 12}, {kDbResLabel, 12},
    {kDbRes, 12},
    {kFileNameLabel, 11}, {kFileName, 11}, {kPathLabel, 11}, {kPath, 11},
    {kLongNameLabel, 10}, {kLongName, 10}, {kBlankRow36, 10},
    {kMaxNoLabel, 9}, {kMaxNo, 9}, {kReadSLLabel, 9}, {kReadSL, 9}, {kWriteSLLabel, 9},
    {kWriteSL, 9}, {kAgeLabel, 9}, {kAge, 9},
    {kTagLabel, 8}, {kTag, 8}, {kHraLabel, 8}, {kHra, 8}, {kQwkNumberLabel, 8}, {kQwkNumber, 8},
    {kCoLabel, 8}, {kCo, 8},
    {kValidateLabel, 7}, {kValidate, 7}, {kFreqLabel, 7}, {kFreq, 7}, {kHdCdLabel, 7}, {kHdCd, 7},
    {kBlankRow39, 7},
    {kBlankRow40, 6}, {kNetworks, 6},
    {kNetworksLabel, 5},
    {kSpareBox, 4},
};
// clang-format on

// The differences are taken in floating point, as the window's design computes them, and
// rounded half to even; for whole screen heights the result is exact.
int Rounded(double value) { return static_cast<int>(fileio::RoundHalfEven(value)); }

}  // namespace

void LayOutForm1(forms::Window& form1, int screenRows) {
  const double s = screenRows;
  const double h = s - 5.0;
  form1.SetHeight(Rounded(s - 3.0));
  form1[kBases].SetHeight(Rounded(h - 14.0));
  for (const Placement& p : kLowerBlock) form1[p.control].SetTop(Rounded(h - p.rowsAboveFoot));
}

}  // namespace brix::mainwindow
