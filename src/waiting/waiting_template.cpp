#include "waiting/waiting_template.hpp"

namespace brix::waiting {

using forms::ControlKind;

// Two lines of text on the notice's own colours.
const forms::WindowTemplate& WaitingTemplate() {
  // clang-format off
  static const forms::WindowTemplate kTemplate{
      .name = std::string(kWaiting),
      .caption = "Working...",
      .left = 21,
      .top = 19,
      .width = 39,
      .height = 6,
      .borderStyle = forms::kBorderSingle,
      .backColor = 3,
      .foreColor = 0,
      .controls = {
          {.name = forms::NameOf(kFirstLine), .kind = ControlKind::Label, .caption = "Please wait while your request", .left = 3, .top = 1, .width = 31, .height = 1, .tabIndex = 0, .backColor = 3, .foreColor = 0},
          {.name = forms::NameOf(kSecondLine), .kind = ControlKind::Label, .caption = "is being processed.", .left = 9, .top = 2, .width = 20, .height = 1, .tabIndex = 1, .backColor = 3, .foreColor = 0},
      }};
  // clang-format on
  return kTemplate;
}

}  // namespace brix::waiting
