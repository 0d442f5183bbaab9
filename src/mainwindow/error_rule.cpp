/*
 * Turns an exception into a text for the operator and ends the program after showing it. Guarded
 * wraps a routine so that an exception escaping it reaches ReportAndEnd, which takes its wording
 * from DescribeError.
 */
#include "mainwindow/error_rule.hpp"

#include "fileio/error_code.hpp"
#include "forms/application.hpp"

namespace brix::mainwindow {

std::string DescribeError(const std::exception& error) {
  // The pointer form of the cast gives null for another type, so the tests fall through from the
  // specific types to the general text.
  if (const auto* fileError = dynamic_cast<const fileio::FileError*>(&error)) {
    std::string text = "Error " + std::to_string(static_cast<int>(fileError->Code())) + ": ";
    // A file the program refused is named with the reason instead of the code's meaning.
    if (!fileError->Refusal().empty()) {
      return text + fileError->FileName() + " " + fileError->Refusal();
    }
    text += fileio::ErrorMeaning(fileError->Code());
    if (!fileError->FileName().empty()) text += " (" + fileError->FileName() + ")";
    return text;
  }
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return "Error 7: out of memory";
  return std::string("Internal error: ") + error.what();
}

void ReportAndEnd(forms::Application& app, const std::exception& error) {
  app.MessageBox(DescribeError(error) + "\r\nThe program ends.", forms::MessageBoxButtons::Ok,
                 " Brix Database Manager ");
  app.End(1);
}

// The wrapper owns the routine but only refers to app, so app must outlive it.
std::function<void()> Guarded(forms::Application& app, std::function<void()> routine) {
  return [&app, routine = std::move(routine)] {
    try {
      routine();
    } catch (const std::exception& error) {  // an End (not an exception type) passes through
      ReportAndEnd(app, error);
    }
  };
}

}  // namespace brix::mainwindow
