#pragma once
// Text from outside the program (the board's bytes, the host's names, the operator's input)
// made fit for standard error and the reports: nothing in it can reach the terminal as a
// control. Every such text passes through EscapedText on its way out.

#include <string>
#include <string_view>

namespace brix::codepage {

// What the text is made of.
enum class TextOrigin {
  Board,  // code page bytes, shown as their glyphs
  Host,   // UTF-8 from the host or the input (paths, file names, arguments, JSON): as it stands
};

// How it is written.
enum class TextForm {
  Bare,          // a part of a line: C0 and DEL as \x1b, C1 as \u009b
  Quoted,        // a JSON string, quotes included, DEL and C1 escaped as \u007f, \u009b too
  JsonDocument,  // a whole JSON text a writer made: its line ends kept, DEL and C1 escaped
};

// True for the C0 controls, DEL and the C1 controls (U+0080 to U+009F).
bool IsControl(char32_t cp);

// `text` with every control escaped. A byte of host text that is no part of well-formed UTF-8
// (a stray 0x9B is CSI to a terminal of 8-bit controls) is written as \x9b in every form.
std::string EscapedText(std::string_view text, TextOrigin origin, TextForm form = TextForm::Bare);

}  // namespace brix::codepage
