#pragma once

#include <string_view>

#include "forms/control_ref.hpp"
#include "forms/window_template.hpp"

namespace brix::waiting {

// The busy notice's design: a small framed window with two lines of fixed text.
const forms::WindowTemplate& WaitingTemplate();

inline constexpr std::string_view kWaiting = "Waiting";

// Its two lines, as the template names them.
inline constexpr forms::ControlRef kFirstLine{kWaiting, "Label1"};
inline constexpr forms::ControlRef kSecondLine{kWaiting, "Label2"};

}  // namespace brix::waiting
