// Saying why a network list cannot be read when the reason is the directory, not the base.

#include <cctype>
#include <filesystem>

#include "fileio/attempt.hpp"
#include "fileio/dos_names.hpp"
#include "fileio/fixed_text.hpp"
#include "mainwindow/main_window.hpp"

namespace brix::mainwindow {

std::optional<std::string> MainWindow::UnreachableListDirectory() const {
  const std::string dir = fileio::Trim(paths_.NetworkListDir());
  // A field never filled in (blanks or zero bytes) names no directory to look for.
  if (dir.find_first_not_of(std::string_view(" \0", 2)) == std::string::npos) return std::nullopt;
  const auto first = static_cast<unsigned char>(dir[0]);
  if (dir.size() >= 2 && dir[1] == ':' && std::isalpha(first) != 0) {
    const char drive = static_cast<char>(std::toupper(first));
    if (!fileio::BoardNames().DriveDir(drive)) {
      const std::string letter(1, drive);
      return "network lists are on " + letter + ":, which is not mapped: start with --drive " +
             letter + "=DIR";
    }
  }
  bool isDirectory = false;
  fileio::Attempt([&] {
    std::error_code error;
    isDirectory = std::filesystem::is_directory(fileio::BoardNames().Resolve(dir), error);
  });
  if (isDirectory) return std::nullopt;
  return "network lists are in " + dir + ", which does not exist";
}

}  // namespace brix::mainwindow
