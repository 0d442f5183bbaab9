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
constexpr std::size_t kNameWidth = FieldOf(BaseField::LongName).width;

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

// The form this program writes a whole number in, a sign position (blank or "-"), one to nine
// digits and one blank, read directly; nothing for any other form.
template <typename Int>
std::optional<Int> WrittenWhole(std::string_view line) {
  constexpr std::size_t kMostDigits = 9;  // no overflow, and exact in a double
  if (line.size() < 3 || line.size() > kMostDigits + 2) return std::nullopt;
  if ((line.front() != ' ' && line.front() != '-') || line.back() != ' ') return std::nullopt;
  std::int64_t value = 0;
  for (const char c : line.substr(1, line.size() - 2)) {
    const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
    if (digit > 9) return std::nullopt;
    value = value * 10 + digit;
  }
  if (line.front() == '-') value = -value;
  return static_cast<Int>(std::clamp<std::int64_t>(value, std::numeric_limits<Int>::min(),
                                                   std::numeric_limits<Int>::max()));
}

// Only this program writes the index; a number damaged from outside is clamped, not raised.
// Any form but the written one goes through the general number rule.
template <typename Int>
Int NumberFromLine(std::string_view line) {
  if (const std::optional<Int> whole = WrittenWhole<Int>(line)) return *whole;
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

// The end of the line that starts at `at` when it is plain and short: its CR LF lies within the
// 16 bytes from `at`, and no LF or zero byte comes before. Zero otherwise.
std::size_t ShortLineEnd(const char* at) {
  const fileio::LineMarks marks = fileio::LineMarks16(at);
  const std::uint32_t first = marks.Any() & (0U - marks.Any());  // the lowest mark alone
  if ((first & marks.crs) == 0 || ((first << 1) & marks.lfs) == 0) return 0;
  return static_cast<std::size_t>(std::countr_zero(first)) + 2;
}

// The bytes a plain entry of this program's shape may take, looked at without checking that
// they are there: a code and a letter line, a full long name and two short number lines.
constexpr std::size_t kShapedEntryRoom = 6 + kNameWidth + 2 + 2 * 16;

// The entry at the start of `bytes` when it has the shape nearly every entry has as written:
// a code byte and a type letter on their own lines, a long name of the full width, and two
// number lines of less than 15 bytes, none of them holding a CR, LF or zero byte. Those are
// exactly the lines the line rules give; the entry's size is returned, zero for any other
// shape, which is then read by the rules themselves.
std::size_t ShapedEntry(std::string_view bytes, IndexEntryView& entry) {
  static_assert(kNameWidth % 16 == 0);
  if (bytes.size() < kShapedEntryRoom) return 0;
  const char* const at = bytes.data();
  const auto lineBreak = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
  const auto crLf = [](const char* from) {
    std::uint16_t pair;
    std::memcpy(&pair, from, 2);
    return pair == std::bit_cast<std::uint16_t>(std::array<char, 2>{'\r', '\n'});
  };
  if (!crLf(at + 1) || !crLf(at + 4) || lineBreak(at[0]) || lineBreak(at[3])) return 0;
  constexpr std::size_t kName = 6;
  for (std::size_t block = 0; block < kNameWidth; block += 16) {
    if (fileio::LineMarks16(at + kName + block).Any() != 0) return 0;
  }
  constexpr std::size_t kRecord = kName + kNameWidth + 2;
  if (!crLf(at + kRecord - 2)) return 0;
  const std::size_t recordEnd = ShortLineEnd(at + kRecord);
  if (recordEnd == 0) return 0;
  const std::size_t qwk = kRecord + recordEnd;
  const std::size_t qwkEnd = ShortLineEnd(at + qwk);
  if (qwkEnd == 0) return 0;
  entry = {bytes.substr(0, 1), bytes.substr(3, 1), bytes.substr(kName, kNameWidth),
           bytes.substr(kRecord, recordEnd - 2), bytes.substr(qwk, qwkEnd - 2)};
  return qwk + qwkEnd;
}

// The entries of this program's shape that lie in the buffer, split where they stand; how many
// bytes they took.
std::size_t VisitShapedEntries(fileio::TextLines& lines,
                               const std::function<void(const IndexEntryView&)>& visit) {
  const std::string_view ahead = lines.Ahead();
  IndexEntryView entry;
  std::size_t taken = 0;
  while (const std::size_t size = ShapedEntry(ahead.substr(taken), entry)) {
    visit(entry);
    taken += size;
  }
  lines.Take(taken);
  lines.Release();
  return taken;
}

}  // namespace

fileio::TextLines OpenIndexLines(std::string_view name) {
  return fileio::TextLines::Open(name, kMostLineBytes);
}

void VisitIndexEntries(fileio::TextLines& lines,
                       const std::function<void(const IndexEntryView&)>& visit) {
  std::string codeScratch, letterScratch, nameScratch;
  std::array<std::string_view, 5> plain;
  while (!lines.AtEnd()) {
    if (VisitShapedEntries(lines, visit) > 0) continue;
    // Too few bytes left for the shape: read on in place, so that the next entries are split
    // where they stand too.
    if (lines.Ahead().size() < kShapedEntryRoom && lines.ReadOn()) continue;
    IndexEntryView entry;
    // Any other entry that is five plain lines in the buffer is taken in one go; the rest are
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

void ForEachIndexEntry(const std::function<void(const IndexEntryView&)>& visit,
                       std::string_view name) {
  fileio::TextLines lines = OpenIndexLines(name);
  VisitIndexEntries(lines, visit);
}

void NoteIndexWritten(IndexLayout& layout, std::string_view name) {
  layout.written = OpenIndexLines(name).StampAtOpen();
}

void ForEachIndexEntryOf(const IndexLayout& layout, std::string_view code,
                         const std::function<void(const IndexEntryView&)>& visit,
                         std::string_view name) {
  fileio::TextLines lines = OpenIndexLines(name);
  if (!layout.written || lines.StampAtOpen() != *layout.written ||
      layout.written->size != layout.size) {
    VisitIndexEntries(lines, visit);
    return;
  }
  for (const IndexLayout::Group& group : layout.groups) {
    if (code.size() != 1 || static_cast<std::uint8_t>(code[0]) != group.code) continue;
    if (group.begin == group.end) continue;
    lines.Limit(group.begin, group.end);
    VisitIndexEntries(lines, visit);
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
