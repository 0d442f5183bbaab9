#pragma once
// The board's bytes as the batch modes print them: code page 437 glyphs in UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

#include "records/message_base_record.hpp"

namespace brix::batch {

// Every byte as its glyph, trailing blanks removed: how the report shows a text field.
std::string ShownText(std::string_view bytes);

// One byte as its glyph.
std::string ShownByte(std::uint8_t byte);

// A text in JSON string form, quotes included.
std::string Quoted(std::string_view utf8);

// "record 3 (General Chat)": the record number and the stored long name.
std::string RecordLabel(std::int32_t recordNumber, const records::MessageBaseRecord& base);

// A group code for a sentence: the letter itself when it is printable ASCII, else "code 255".
std::string GroupCodeText(std::uint8_t code);

}  // namespace brix::batch
