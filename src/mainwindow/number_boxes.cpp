/*
 * Walks the field binding table and gives each text box bound with the Number conversion a text
 * filter and select-on-click.
 */
#include "mainwindow/number_boxes.hpp"

#include <string>

#include "fileio/number_text.hpp"
#include "forms/application.hpp"
#include "forms/text_box.hpp"
#include "forms/window.hpp"
#include "mainwindow/field_bindings.hpp"

namespace brix::mainwindow {

void GuardNumberBoxes(forms::Application& app, forms::Window& form1) {
  for (const FieldBinding& b : FieldBindings()) {
    if (b.conversion != Conversion::Number) continue;
    auto& box = static_cast<forms::TextBox&>(form1[b.box]);
    // Every number field of the record is a 16-bit one.
    std::string refusal = std::string(b.caption) + " takes a number from -32768 to 32767";
    // The closure keeps its own copy of the message, as refusal ends with this pass; app is held
    // by reference.
    box.SetFilter(fileio::IsNumberStart,
                  [&app, refusal = std::move(refusal)] { app.SetStatusMessage(refusal); });
    box.SetClickSelectsAll(true);
  }
}

}  // namespace brix::mainwindow
