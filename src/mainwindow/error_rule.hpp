#pragma once

#include <exception>
#include <functional>
#include <string>

namespace brix::forms {
class Application;
}

namespace brix::mainwindow {

// The text that tells the operator what failed: the error's meaning, its code and the file.
std::string DescribeError(const std::exception& error);

// The program-wide rule for an error that a routine of the main window does not handle: a
// message box names it, then the program ends with exit code 1.
[[noreturn]] void ReportAndEnd(forms::Application& app, const std::exception& error);

// Wraps a routine so that the rule above applies to it.
std::function<void()> Guarded(forms::Application& app, std::function<void()> routine);

}  // namespace brix::mainwindow
