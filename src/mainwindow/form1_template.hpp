#pragma once

#include "forms/window_template.hpp"

namespace brix::mainwindow {

// The main window's design, one row per control in creation order. The lower block's rows are
// those of a 51-row screen; opening the window moves it to the foot of the real screen.
const forms::WindowTemplate& Form1Template();

}  // namespace brix::mainwindow
