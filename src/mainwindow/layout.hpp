#pragma once

namespace brix::forms {
class Window;
}

namespace brix::mainwindow {

// Fits the main window to a screen of `screenRows` rows: the window and the base list take
// the height, and the lower block of fields moves so that it ends at the window's foot.
void LayOutForm1(forms::Window& form1, int screenRows);

}  // namespace brix::mainwindow
