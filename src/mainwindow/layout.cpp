#include "mainwindow/layout.hpp"

#include "fileio/number_text.hpp"
#include "forms/window.hpp"
#include "mainwindow/field_bindings.hpp"
#include "mainwindow/form1_template.hpp"

namespace brix::mainwindow {

namespace {

struct Placement {
  forms::ControlRef control;
  int rowsAboveFoot;  // Top := H - k, with H the screen height less 5
};

// The lower block's controls that show no field; the fields' rows are in their bindings.
// Columns and sizes never change.
constexpr Placement kUnboundRows[] = {
    {kBlankRow36, 10},
    {kBlankRow39, 7},
    {kBlankRow40, 6},
    {kSpareBox, 4},
};

// The differences are taken in floating point, as the window's design computes them, and
// rounded half to even; for whole screen heights the result is exact.
int Rounded(double value) { return static_cast<int>(fileio::RoundHalfEven(value)); }

}  // namespace

void LayOutForm1(forms::Window& form1, int screenRows) {
  const double s = screenRows;
  const double h = s - 5.0;
  form1.SetHeight(Rounded(s - 3.0));
  form1[kBases].SetHeight(Rounded(h - 14.0));
  for (const FieldBinding& b : FieldBindings()) {
    form1[b.box].SetTop(Rounded(h - b.boxRow));
    form1[b.label].SetTop(Rounded(h - b.labelRow));
  }
  for (const Placement& p : kUnboundRows) form1[p.control].SetTop(Rounded(h - p.rowsAboveFoot));
}

}  // namespace brix::mainwindow
