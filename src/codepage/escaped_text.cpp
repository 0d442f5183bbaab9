#include "codepage/escaped_text.hpp"

#include <cstdint>
#include <cstdio>

#include "codepage/cp437.hpp"

namespace brix::codepage {

namespace {

void AppendEscape(std::string& out, const char* format, unsigned value) {
  char escape[8];
  std::snprintf(escape, sizeof escape, format, value);
  out += escape;
}

// JSON's short escapes, which its writers use as well.
char ShortEscape(char32_t cp) {
  switch (cp) {
    case '\b':
      return 'b';
    case '\f':
      return 'f';
    case '\n':
      return 'n';
    case '\r':
      return 'r';
    case '\t':
      return 't';
    default:
      return 0;
  }
}

void AppendCharacter(std::string& out, char32_t cp, TextForm form) {
  if (form == TextForm::Quoted && (cp == '"' || cp == '\\')) {
    out += '\\';
    out += static_cast<char>(cp);
  } else if (!IsControl(cp) || (form == TextForm::JsonDocument && cp == '\n')) {
    AppendUtf8(out, cp);
  } else if (form == TextForm::Bare) {
    AppendEscape(out, cp <= 0x7F ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(cp));
  } else if (const char c = ShortEscape(cp); c != 0) {
    out += '\\';
    out += c;
  } else {
    AppendEscape(out, "\\u%04x", static_cast<unsigned>(cp));
  }
}

// The length of the well-formed UTF-8 sequence that starts `text`, its character in `cp`; 0
// when there is none (a continuation byte, an overlong form, a surrogate, a sequence cut off).
// The decoder of typed input judges, so that both agree on what UTF-8 is.
std::size_t WellFormedAt(std::string_view text, char32_t& cp) {
  if (static_cast<std::uint8_t>(text[0]) < 0x80) {  // most text, decided at once
    cp = static_cast<std::uint8_t>(text[0]);
    return 1;
  }
  Utf8Decoder decoder;
  std::u32string decoded;
  std::size_t length = 0;
  while (decoded.empty() && length < text.size()) {
    decoder.Feed(static_cast<std::uint8_t>(text[length++]), decoded);
  }
  // Two characters: the sequence broke off (U+FFFD), then what the byte that broke it is.
  if (decoded.size() != 1) return 0;
  if (decoded[0] == 0xFFFD && text.substr(0, length) != "\xEF\xBF\xBD") return 0;
  cp = decoded[0];
  return length;
}

}  // namespace

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

std::string EscapedText(std::string_view text, TextOrigin origin, TextForm form) {
  std::string out;
  out.reserve(text.size() + (form == TextForm::Quoted ? 2 : 0));
  if (form == TextForm::Quoted) out += '"';
  while (!text.empty()) {
    const auto byte = static_cast<std::uint8_t>(text[0]);
    char32_t cp = Cp437ToUnicode(byte);
    std::size_t length = origin == TextOrigin::Board ? 1 : WellFormedAt(text, cp);
    if (length == 0) {
      AppendEscape(out, "\\x%02x", byte);
      length = 1;
    } else {
      AppendCharacter(out, cp, form);
    }
    text.remove_prefix(length);
  }
  if (form == TextForm::Quoted) out += '"';
  return out;
}

}  // namespace brix::codepage
