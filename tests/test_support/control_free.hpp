#pragma once
// Whether an output could drive the terminal that shows it: the checks of every test that
// feeds hostile bytes to a message.

#include <cstdint>
#include <string>
#include <string_view>

namespace brix::testing {

// Where the first byte of `output` lies that a terminal could take as a control, and what it
// is: a C0 byte other than the line end, DEL, a C1 control in UTF-8 (C2 80 to C2 9F), or any
// byte that is no part of well-formed UTF-8 (a lone 0x9B is CSI to a terminal of 8-bit
// controls). Empty when there is none. Written apart from the program's own decoding, so that
// a fault there cannot hide here.
inline std::string FirstControl(std::string_view output) {
  for (std::size_t i = 0; i < output.size();) {
    const auto b = static_cast<std::uint8_t>(output[i]);
    const std::string at = "byte " + std::to_string(i) + " (" + std::to_string(b) + ")";
    if (b < 0x80) {
      if ((b < 0x20 && b != '\n') || b == 0x7F) return at + ": C0 or DEL";
      ++i;
      continue;
    }
    std::size_t length = b >= 0xC2 && b <= 0xDF   ? 2
                         : b >= 0xE0 && b <= 0xEF ? 3
                         : b >= 0xF0 && b <= 0xF4 ? 4
                                                  : 0;
    if (length == 0 || i + length > output.size()) return at + ": not UTF-8";
    std::uint32_t cp = b & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(output[i + k]);
      if ((next & 0xC0) != 0x80) return at + ": not UTF-8";
      cp = (cp << 6) | (next & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return at + ": not UTF-8";
    }
    if (cp <= 0x9F) return at + ": a C1 control";
    i += length;
  }
  return "";
}

// Every byte from 0 to 255, then the C1 controls in UTF-8, then malformed UTF-8 (an overlong
// ESC, a surrogate, a sequence cut off): what the byte tables feed to each message.
inline std::string HostileBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  for (int c = 0x80; c <= 0x9F; ++c) {
    bytes += '\xC2';
    bytes.push_back(static_cast<char>(c));
  }
  bytes += "\xC0\x9B\xED\xA0\x80\xE2\x82";
  return bytes;
}

}  // namespace brix::testing
