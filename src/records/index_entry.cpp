#include "records/index_entry.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>

#include "fileio/byte_scan.hpp"
#include "fileio/error_code.hpp"
#include "fileio/fixed_text.hpp"
#include "fileio/number_text.hpp"
#include "fileio/text_line_file.hpp"
#include "fileio/text_lines.hpp"
#include "records/message_base_record.hpp"

namespace brix::records {

namespace {

constexpr char kEscape = '\n';

// Each byte that the line rules do not carry, and the letter that stands for it.
constexpr std::array<std::pair<char, char>, 4> kEscapes = {
    {{'\x00', '@'}, {'\x0A', 'J'}, {'\x0D', 'M'}, {'\x1A', 'Z'}}};

std::optional<char> EscapeLetter(char byte) {
  for (const auto& [escaped, letter] : kEscapes) {
    if (byte == escaped) return letter;
  }
  return std::nullopt;
}

std::optional<char> UnescapeLetter(char letter) {
  for (const auto& [escaped, stand] : kEscapes) {
    if (letter == stand) return escaped;
  }
  return std::nullopt;
}

// The bytes alone, for scanning a text for any of them at once.
constexpr std::array<char, kEscapes.size()> kEscapedBytes = [] {
  std::array<char, kEscapes.size()> bytes{};
  for (std::size_t i = 0; i < kEscapes.size(); ++i) bytes[i] = kEscapes[i].first;
  return bytes;
}();

// Only this program writes the index; a number damaged from outside is clamped, not raised.
template <typename Int>
Int NumberFromLine(std::string_view line) {
  const double value = fileio::RoundHalfEven(fileio::TextToNumber(line));
  if (std::isnan(value)) return 0;
  const double low = std::numeric_limits<Int>::min();
  const double high = std::numeric_limits<Int>::max();
  return static_cast<Int>(std::clamp(value, low, high));
}

}  // namespace

BaseKind IndexEntry::Kind() const {
  const bool passthru = code.size() == 1 && static_cast<std::uint8_t>(code[0]) == kPassthruCode;
  return passthru ? BaseKind::Passthru : DecideBaseKind(0, typeLetter);
}

std::string EncodeIndexText(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (char c : text) {
    if (const auto letter = EscapeLetter(c)) {
      line.push_back(kEscape);
      line.push_back(*letter);
    } else {
      line.push_back(c);
    }
  }
  return line;
}

std::string DecodeIndexText(std::string_view line) {
  std::string text;
  text.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == kEscape && i + 1 < line.size()) {
      if (const auto byte = UnescapeLetter(line[i + 1])) {
        text.push_back(*byte);
        ++i;
        continue;
      }
    }
    text.push_back(line[i]);
  }
  return text;
}

std::string IndexRecordNumberText(std::int32_t recordNumber) {
  // A 4-byte real shows at most 7 digits; beyond that the exact digits are written in the
  // same form, so that a record number always reads back as itself.
  if (recordNumber >= -9'999'999 && recordNumber <= 9'999'999) {
    return fileio::RealLineText(static_cast<float>(recordNumber));
  }
  return fileio::IntegerToText(recordNumber) + " ";
}

void WriteIndexEntry(fileio::TextLineFile& out, std::uint8_t code, std::uint8_t typeLetter,
                     std::string_view longName, std::int32_t recordNumber, std::int16_t qwkNumber) {
  const char codeChar = static_cast<char>(code);
  const char letterChar = static_cast<char>(typeLetter);
  out.WriteTextLine(EncodeIndexText(std::string_view(&codeChar, 1)));
  out.WriteTextLine(EncodeIndexText(std::string_view(&letterChar, 1)));
  out.WriteTextLine(EncodeIndexText(longName));
  out.WriteTextLine(IndexRecordNumberText(recordNumber));
  out.WriteIntegerLine(qwkNumber);
}

namespace {

// The line form of a text and its line end, written at `at`; returns the end. Room for twice
// the text and two bytes is needed.
char* PutTextLine(char* at, std::string_view text) {
  // Every escaped byte is below 27: text with no byte that low is written as it stands.
  static_assert(std::ranges::all_of(kEscapedBytes, [](char c) { return c >= 0 && c < 27; }));
  // A long name, the most common text by far, is copied in one fixed-size step.
  constexpr std::size_t kNameWidth = FieldOf(BaseField::LongName).width;
  if (text.size() == kNameWidth && fileio::FindFirstBelow(text, 27) == kNameWidth) {
    std::memcpy(at, text.data(), kNameWidth);
    at += kNameWidth;
    *at++ = '\r';
    *at++ = '\n';
    return at;
  }
  if (fileio::FindFirstBelow(text, 27) == text.size() ||
      fileio::FindFirstOf(text, kEscapedBytes) == text.size()) {
    at = std::copy(text.begin(), text.end(), at);
    *at++ = '\r';
    *at++ = '\n';
    return at;
  }
  for (char c : text) {
    if (const auto letter = EscapeLetter(c)) {
      *at++ = kEscape;
      *at++ = *letter;
    } else {
      *at++ = c;
    }
  }
  *at++ = '\r';
  *at++ = '\n';
  return at;
}

// "00" to "99", for writing two digits at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The number of decimal digits of `value`, without a loop: the bit width gives the count
// or one more, and the table entry for that width carries into the upper half exactly when
// the value has reached the next power of ten.
constexpr std::array<std::uint64_t, 32> kDigitCountSteps = [] {
  std::array<std::uint64_t, 32> steps{};
  std::uint64_t power = 10;
  int digits = 1;
  for (int width = 1; width <= 32; ++width) {
    const std::uint64_t lowest = std::uint64_t{1} << (width - 1);  // the least of this width
    while (lowest >= power) {
      power *= 10;
      ++digits;
    }
    // Below `power` the count is `digits`; from `power` on (when this width reaches it), one more.
    const std::uint64_t carry = power <= 0xFFFF'FFFF ? (std::uint64_t{1} << 32) - power : 0;
    steps[static_cast<std::size_t>(width - 1)] =
        (std::uint64_t{static_cast<unsigned>(digits)} << 32) + carry;
  }
  return steps;
}();

int DigitCount(std::uint32_t value) {
  const int width = std::bit_width(value | 1U);
  return static_cast<int>((value + kDigitCountSteps[static_cast<std::size_t>(width - 1)]) >> 32);
}

// The decimal digits of `value` written at `at`; returns the end.
inline char* PutDigits(char* at, std::uint32_t value) {
  char* const end = at + DigitCount(value);
  char* digit = end;
  while (value >= 100) {
    const std::uint32_t pair = value % 100 * 2;
    value /= 100;
    digit -= 2;
    std::memcpy(digit, &kDigitPairs[pair], 2);
  }
  if (value >= 10) {
    std::memcpy(digit - 2, &kDigitPairs[value * 2], 2);
  } else {
    digit[-1] = static_cast<char>('0' + value);
  }
  return end;
}

// A sign position, the digits, one blank and the line end: the number text form. Room for 15
// bytes is needed.
inline char* PutNumberLine(char* at, std::int32_t value) {
  const std::uint32_t magnitude =
      value < 0 ? 0U - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  *at++ = value < 0 ? '-' : ' ';
  at = PutDigits(at, magnitude);
  *at++ = ' ';
  *at++ = '\r';
  *at++ = '\n';
  return at;
}

// The decoded text of the next line: the line itself unless it holds a line feed, which
// every escape begins with.
static_assert(kEscape == '\n');
std::string_view NextText(fileio::TextLines& lines, std::string& scratch) {
  const std::string_view line = lines.Next();
  if (!lines.LastHadLineFeed()) return line;
  scratch = DecodeIndexText(line);
  return scratch;
}

}  // namespace

char* FormatIndexEntryHead(char* at, std::uint8_t code, std::uint8_t typeLetter) {
  const char codeChar = static_cast<char>(code);
  const char letterChar = static_cast<char>(typeLetter);
  at = PutTextLine(at, std::string_view(&codeChar, 1));
  return PutTextLine(at, std::string_view(&letterChar, 1));
}

char* FormatIndexEntry(char* at, std::uint8_t code, std::uint8_t typeLetter,
                       std::string_view longName, std::int32_t recordNumber,
                       std::int16_t qwkNumber) {
  return FormatIndexEntryTail(FormatIndexEntryHead(at, code, typeLetter), longName, recordNumber,
                              qwkNumber);
}

char* FormatIndexEntryTail(char* at, std::string_view longName, std::int32_t recordNumber,
                           std::int16_t qwkNumber) {
  at = PutTextLine(at, longName);
  // A whole record number is written by a real as its plain digits.
  if (recordNumber >= 1) {
    at = PutNumberLine(at, recordNumber);
  } else {
    at = PutTextLine(at, IndexRecordNumberText(recordNumber));
  }
  return PutNumberLine(at, qwkNumber);
}

std::int32_t IndexEntryView::RecordNumber() const {
  return NumberFromLine<std::int32_t>(recordLine);
}

std::int16_t IndexEntryView::QwkNumber() const { return NumberFromLine<std::int16_t>(qwkLine); }

IndexEntry IndexEntryView::Copy() const {
  return IndexEntry{std::string(code), std::string(typeLetter), std::string(longName),
                    RecordNumber(), QwkNumber()};
}

namespace {

// The index lies in the board's directory, whose account may make it a sparse file of zeros:
// no line longer than hundreds of times the longest this program writes is taken in.
constexpr std::size_t kMostLineBytes = 64 * 1024;

fileio::TextLines OpenIndex(std::string_view name) {
  return fileio::TextLines::Open(name, kMostLineBytes);
}

// Every entry from where `lines` stands to its end.
void VisitEntries(fileio::TextLines& lines,
                  const std::function<void(const IndexEntryView&)>& visit) {
  std::string codeScratch, letterScratch, nameScratch;
  std::array<std::string_view, 5> plain;
  while (!lines.AtEnd()) {
    IndexEntryView entry;
    // Nearly every entry is five plain lines in the buffer, taken in one go; any other is
    // read line by line.
    if (lines.NextPlain(plain)) {
      entry = {plain[0], plain[1], plain[2], plain[3], plain[4]};
      visit(entry);
      lines.Release();
      continue;
    }
    entry.code = NextText(lines, codeScratch);
    entry.typeLetter = NextText(lines, letterScratch);
    entry.longName = NextText(lines, nameScratch);
    entry.recordLine = lines.Next();
    entry.qwkLine = lines.Next();
    visit(entry);
    lines.Release();
  }
}

}  // namespace

void ForEachIndexEntry(const std::function<void(const IndexEntryView&)>& visit,
                       std::string_view name) {
  fileio::TextLines lines = OpenIndex(name);
  VisitEntries(lines, visit);
}

void NoteIndexWritten(IndexLayout& layout, std::string_view name) {
  layout.written = OpenIndex(name).StampNow();
}

void ForEachIndexEntryOf(const IndexLayout& layout, std::string_view code,
                         const std::function<void(const IndexEntryView&)>& visit,
                         std::string_view name) {
  fileio::TextLines lines = OpenIndex(name);
  if (!layout.written || lines.StampNow() != *layout.written ||
      layout.written->size != layout.size) {
    VisitEntries(lines, visit);
    return;
  }
  for (const IndexLayout::Group& group : layout.groups) {
    if (code.size() != 1 || static_cast<std::uint8_t>(code[0]) != group.code) continue;
    if (group.begin == group.end) continue;
    lines.Limit(group.begin, group.end);
    VisitEntries(lines, visit);
  }
}

std::vector<IndexEntry> ReadIndex(std::string_view name) {
  std::vector<IndexEntry> entries;
  ForEachIndexEntry([&](const IndexEntryView& entry) { entries.push_back(entry.Copy()); }, name);
  return entries;
}

std::optional<IndexEntry> FindBaseByName(std::span<const IndexEntry> entries,
                                         std::string_view name) {
  const std::string wanted = fileio::Trim(name);
  for (const IndexEntry& entry : entries) {
    if (fileio::Trim(entry.longName) == wanted) return entry;
  }
  return std::nullopt;
}

std::vector<IndexEntry> ListGroup(std::span<const IndexEntry> entries, std::string_view code) {
  std::vector<IndexEntry> listed;
  for (const IndexEntry& entry : entries) {
    if (entry.code == code) listed.push_back(entry);
  }
  return listed;
}

std::vector<IndexEntry> ListGroup(std::span<const IndexEntry> entries, std::uint8_t code) {
  const char codeChar = static_cast<char>(code);
  return ListGroup(entries, std::string_view(&codeChar, 1));
}

}  // namespace brix::records
