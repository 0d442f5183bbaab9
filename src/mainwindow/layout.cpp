#include "mainwindow/layout.hpp"

#include "fileio/number_text.hpp"
#include "forms/window.hpp"

namespace brix::mainwindow {

namespace {

struct Placement {
  const char* control;
  int rowsAboveFoot;  // Top := H - k, with H the screen height less 5
};

// The lower block, row by row from its top; columns and sizes never change.
// clang-format off
constexpr Placement kLowerBlock[] = {
    {"Label6", 12},  {"Text6", 12},   {"Label11", 12}, {"Text11", 12}, {"Label5", 12},
    {"Text5", 12},   {"Label2", 11},  {"Text2", 11},   {"Label3", 11}, {"Text3", 11},
    {"Label4", 10},  {"Text4", 10},   {"Label19", 10}, {"Label13", 9}, {"Text13", 9},
    {"Label7", 9},   {"Text7", 9},    {"Label8", 9},   {"Text8", 9},   {"Label9", 9},
    {"Text9", 9},    {"Label14", 8},  {"Text14", 8},   {"Label15", 8}, {"Combo5", 8},
    {"Label1", 8},   {"Text1", 8},    {"Label16", 8},  {"Text16", 8},  {"Label10", 7},
    {"Combo4", 7},   {"Label17", 7},  {"Combo3", 7},   {"Label18", 7}, {"Combo2", 7},
    {"Label20", 7},  {"Label21", 6},  {"Text12", 6},   {"Label12", 5}, {"Text10", 4},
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
  form1["List1"].SetHeight(Rounded(h - 14.0));
  for (const Placement& p : kLowerBlock) form1[p.control].SetTop(Rounded(h - p.rowsAboveFoot));
}

}  // namespace brix::mainwindow
