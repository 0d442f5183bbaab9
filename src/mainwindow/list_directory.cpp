// Saying why a network list cannot be read when the reason is the directory, not the base.

#include <cctype>

#include "fileio/attempt.hpp"
#include "fileio/dos_names.hpp"
#include "fileio/fixed_text.hpp"
#include "mainwindow/main_window.hpp"
#include "records/network_list_file.hpp"

namespace brix::mainwindow {

std::optional<std::string> MainWindow::UnreachableListDirectory() const {
  const std::string dir = fileio::Trim(paths_.NetworkListDir());
  // A field never filled in (zero bytes) names no directory to look for.
  if (!dir.empty() && dir.find_first_not_of('\0') == std::string::npos) return std::nullopt;
  const auto first = static_cast<unsigned char>(dir.empty() ? 0 : dir[0]);
  if (dir.size() >= 2 && dir[1] == ':' && std::isalpha(first) != 0) {
    const char drive = static_cast<char>(std::toupper(first));
    if (!fileio::BoardNames().DriveDir(drive)) {
      const std::string letter(1, drive);
      return "network lists are on " + letter + ":, which is not mapped: start with --drive " +
             letter + "=DIR";
    }
  }
  const std::optional<fileio::FileError> problem =
      fileio::Attempt([&] { records::NetworkListFile::OpenDirectory(dir); });
  if (!problem) return std::nullopt;
  // A blank field puts the lists at the host's root, as their names ("\NAME.NET") say.
  const std::string shown = dir.empty() ? "\\" : dir;
  if (!problem->Refusal().empty())
    return "network lists are in " + shown + ", which " + problem->Refusal();
  // A blank field at a root the rule allows is only a base without a list.
  if (dir.empty()) return std::nullopt;
  return "network lists are in " + shown + ", which does not exist";
}

}  // namespace brix::mainwindow
