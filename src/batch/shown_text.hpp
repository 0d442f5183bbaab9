#pragma once
// The board's bytes as the batch modes print them: code page 437 glyphs in UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

#include "fileio/error_code.hpp"
#include "records/message_base_record.hpp"

namespace brix::batch {

// Every byte as its glyph, trailing blanks removed: how the report shows a text field.
std::string ShownText(std::string_view bytes);

// A network list's text (lines joined by CR LF) with each byte as its glyph and the CR LF
// between lines kept, as --dump shows it.
std::string ShownListText(std::string_view list);

// One byte as its glyph.
std::string ShownByte(std::uint8_t byte);

// A text in JSON string form, quotes included, with DEL and the C1 controls escaped as well:
// how a name or a value from outside stands in a line.
std::string Quoted(std::string_view utf8);

// The first 40 characters of a value from outside, and "…" when there were more: a fault
// line names an offending key or value without repeating all of a huge one.
std::string Clipped(std::string_view utf8);

// "record 3 (General Chat)": the record number and the stored long name, its bytes as glyphs
// (a zero byte as \x00).
std::string RecordLabel(std::int32_t recordNumber, const records::MessageBaseRecord& base);

// "path not found (error 76)"; for a file the program refused, why: "it leads to a file of
// another account (error 75)".
std::string ErrorText(const fileio::FileError& error);

// "NETS\GENERAL.NET: path not found (error 76)". The name is the board's bytes, shown as
// glyphs like every other text (a zero byte as \x00): a byte from a file never reaches the
// terminal raw.
std::string FileErrorText(const fileio::FileError& error);

// A group code for a sentence: the letter itself when it is printable ASCII, else "code 255".
std::string GroupCodeText(std::uint8_t code);

}  // namespace brix::batch
