#pragma once
// What the stories share: how the real program is started, and how a terminal looks once a
// program has given it back.

#include <gtest/gtest.h>
#include <termios.h>

#include <string>
#include <utility>
#include <vector>

#include "e2e/vterm_session.hpp"

namespace brix::e2e {

// The real program started in `cwd` with `args`; `prefix` starts it through another program
// (a shell that sets a limit first, say).
inline SessionOptions BrixdbmIn(const std::string& cwd, std::vector<std::string> args = {},
                                std::vector<std::string> prefix = {}) {
  SessionOptions o;
  o.argv = std::move(prefix);
  o.argv.push_back(BRIX_BINARY);
  o.argv.insert(o.argv.end(), args.begin(), args.end());
  o.workingDirectory = cwd;
  return o;
}

// The terminal as the program found it: the main screen, the caret shown, no mouse reports,
// and the modes of a shell's line editing.
inline void ExpectTerminalRestored(VtermSession& s) {
  EXPECT_FALSE(s.AltScreen()) << "alternate screen left on";
  EXPECT_TRUE(s.CursorVisible()) << "caret left hidden";
  EXPECT_FALSE(s.MouseReporting()) << "mouse reporting left on";
  const termios modes = s.TerminalModes();
  EXPECT_TRUE(modes.c_lflag & ECHO) << "echo left off";
  EXPECT_TRUE(modes.c_lflag & ICANON) << "line mode left off";
  EXPECT_TRUE(modes.c_iflag & ICRNL) << "CR to NL left off";
}

}  // namespace brix::e2e
