#include "batch/shown_text.hpp"

#include "codepage/cp437.hpp"
#include "codepage/escaped_text.hpp"
#include "fileio/fixed_text.hpp"

namespace brix::batch {

std::string ShownText(std::string_view bytes) {
  return codepage::Cp437ToUtf8(fileio::TrimRight(bytes));
}

std::string ShownListText(std::string_view list) {
  std::string shown;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = list.find("\r\n", start);
    // On the last line `end` is npos, and substr cuts the huge count down to what is left. CR LF
    // is added separately because the conversion would turn it into two glyphs, as it does a lone
    // CR or LF.
    shown += codepage::Cp437ToUtf8(list.substr(start, end - start));
    if (end == std::string_view::npos) break;
    shown += "\r\n";
    start = end + 2;
  }
  return shown;
}

std::string ShownByte(std::uint8_t byte) {
  const char c = static_cast<char>(byte);
  return codepage::Cp437ToUtf8(std::string_view(&c, 1));
}

std::string Quoted(std::string_view utf8) {
  return codepage::EscapedText(utf8, codepage::TextOrigin::Host, codepage::TextForm::Quoted);
}

std::string Clipped(std::string_view utf8) {
  constexpr std::size_t kShown = 40;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    // A character begins at every byte that does not continue one.
    if ((static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80 && characters++ == kShown) {
      // Reached at the first byte of character 41, so no character is split and a text of exactly
      // 40 comes back whole.
      return std::string(utf8.substr(0, at)) + "\u2026";
    }
  }
  return std::string(utf8);
}

std::string RecordLabel(std::int32_t recordNumber, const records::MessageBaseRecord& base) {
  return "record " + std::to_string(recordNumber) + " (" +
         codepage::EscapedText(fileio::Trim(base.Text(records::BaseField::LongName)),
                               codepage::TextOrigin::Board) +
         ")";
}

std::string ErrorText(const fileio::FileError& error) {
  const std::string what = error.Refusal().empty() ? std::string(fileio::ErrorMeaning(error.Code()))
                                                   : "it " + error.Refusal();
  return what + " (error " + std::to_string(static_cast<int>(error.Code())) + ")";
}

std::string FileErrorText(const fileio::FileError& error) {
  return codepage::EscapedText(error.FileName(), codepage::TextOrigin::Board) + ": " +
         ErrorText(error);
}

std::string GroupCodeText(std::uint8_t code) {
  // A blank (0x20) takes the number form too: "code 32".
  if (code > 0x20 && code < 0x7F) return std::string(1, static_cast<char>(code));
  return "code " + std::to_string(code);
}

}  // namespace brix::batch
