#pragma once
// A handle on one control of one window, by the names its template gives them. A window's
// handles are declared once, beside its template rows, and used wherever the program reaches
// a control; the template names themselves stay the system's own.

#include <string>
#include <string_view>

namespace brix::forms {

struct ControlRef {
  std::string_view window;
  std::string_view control;
};

// The name a template row gives the control.
inline std::string NameOf(ControlRef ref) { return std::string(ref.control); }

}  // namespace brix::forms
