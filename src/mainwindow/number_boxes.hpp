#pragma once
// The number boxes of the lower block take numbers.

namespace brix::forms {
class Application;
class Window;
}  // namespace brix::forms

namespace brix::mainwindow {

// In every box whose field Save stores as a number, a typed or pasted character that would
// leave the box's text no start of a number is refused, with a word on the status line ("Read
// SL takes a number from -32768 to 32767"); a click selects the value, as Tab does, so that
// typing replaces it. Save's conversion of what the box holds is unchanged.
void GuardNumberBoxes(forms::Application& app, forms::Window& form1);

}  // namespace brix::mainwindow
