// The terminal type check, apart from the rest of the backend: term.h defines the names of
// the terminal's capabilities (lines, columns ...) as macros.

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "forms/terminal/curses_display.hpp"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace brix::forms::terminal {

std::optional<std::string> TerminalTypeProblem(const char* termType) {
  const char* type = termType != nullptr ? termType : std::getenv("TERM");
  if (type == nullptr || *type == '\0') return std::string("TERM is not set");
  const std::string quoted = std::string("\"") + type + "\"";
  int status = 0;
  if (setupterm(type, STDOUT_FILENO, &status) != OK) {
    // 1: known, but a printing terminal; 0: unknown, or a generic type with too little to go
    // on; -1: no terminal database.
    if (status == 1) return "the terminal type " + quoted + " cannot move the cursor";
    return "the terminal type " + quoted + " is unknown or too generic";
  }
  const char* moveCursor = tigetstr("cup");
  const bool addressable = moveCursor != nullptr && moveCursor != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  if (!addressable) return "the terminal type " + quoted + " cannot move the cursor";
  return std::nullopt;
}

}  // namespace brix::forms::terminal
