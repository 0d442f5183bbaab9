#include "waiting/waiting_template.hpp"

namespace brix::waiting {

using forms::Alignment;
using forms::ControlKind;
using forms::ControlTemplate;

const forms::WindowTemplate& WaitingTemplate() {
  static const forms::WindowTemplate kTemplate = [] {
    forms::WindowTemplate w;
    w.name = kWaiting;
    w.caption = "Working...";
    w.left = 21;
    w.top = 19;
    w.width = 39;
    w.height = 6;
    w.borderStyle = forms::kBorderSingle;
    w.hasMenuBar = false;
    w.backColor = 3;
    w.foreColor = 0;
    auto label = [](const forms::ControlRef& ref, const char* caption, int left, int top, int width,
                    int tab) {
      ControlTemplate c;
      c.name = ref.control;
      c.kind = ControlKind::Label;
      c.caption = caption;
      c.left = left;
      c.top = top;
      c.width = width;
      c.height = 1;
      c.tabIndex = tab;
      c.tabStop = false;
      c.backColor = 3;
      c.foreColor = 0;
      c.alignment = Alignment::Left;
      return c;
    };
    w.controls = {label(kFirstLine, "Please wait while your request", 3, 1, 31, 0),
                  label(kSecondLine, "is being processed.", 9, 2, 20, 1)};
    return w;
  }();
  return kTemplate;
}

}  // namespace brix::waiting
