#pragma once

#include "forms/window_template.hpp"

namespace brix::waiting {

// The busy notice's design: a small framed window with two lines of fixed text.
const forms::WindowTemplate& WaitingTemplate();

}  // namespace brix::waiting
