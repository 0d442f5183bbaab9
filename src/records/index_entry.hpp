#pragma once
// The working index nettemp.dat: five lines per base under each of its groups, rebuilt at
// every start, and rewritten whole after a save that changes what it holds of a base, so that
// it always lists the bases as the files hold them.
//
// A group code or long name may hold bytes that the line rules do not carry through: a
// carriage return or line feed splits or joins lines, a zero byte is dropped and byte 26
// ends the file. Written raw they would shift or hide every later entry. Each such byte is
// therefore written as a line feed followed by a letter (caret notation: LF '@' for 0x00,
// LF 'J' for 0x0A, LF 'M' for 0x0D, LF 'Z' for 0x1A), and the reader turns the pair back
// into the byte. A line feed that is followed by a letter never ends or joins a line, and
// text without these four bytes is written exactly as it stands.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/text_lines.hpp"
#include "records/group_record.hpp"

namespace brix::fileio {
class RecordFile;
class TextLineFile;
}  // namespace brix::fileio

namespace brix::records {

inline constexpr std::string_view kIndexFileName = "nettemp.dat";

struct IndexEntry {
  std::string code;               // line 1: the group's Code byte
  std::string typeLetter;         // line 2: the group's BaseType byte
  std::string longName;           // line 3: all 32 bytes of the base's LongName
  std::int32_t recordNumber = 0;  // line 4: the base's record in database.cfg
  std::int16_t qwkNumber = 0;     // line 5

  BaseKind Kind() const;
};

// The line form of a text field, and back. Decoding undoes encoding exactly.
std::string EncodeIndexText(std::string_view text);
std::string DecodeIndexText(std::string_view line);

// The text of line 4: " 12 " for record 12, as a 4-byte real is written.
std::string IndexRecordNumberText(std::int32_t recordNumber);

// Appends the five lines of one entry through the line rules, one line at a time.
void WriteIndexEntry(fileio::TextLineFile& out, std::uint8_t code, std::uint8_t typeLetter,
                     std::string_view longName, std::int32_t recordNumber, std::int16_t qwkNumber);
// The room FormatIndexEntry needs for a long name of `longNameSize` bytes.
constexpr std::size_t IndexEntryRoom(std::size_t longNameSize) { return 2 * longNameSize + 48; }
// The same five lines, CR LF included, formatted in place at `at`, where IndexEntryRoom bytes
// are free. Returns the end of what it wrote.
char* FormatIndexEntry(char* at, std::uint8_t code, std::uint8_t typeLetter,
                       std::string_view longName, std::int32_t recordNumber,
                       std::int16_t qwkNumber);
// The same in two parts: the code and letter lines, which every entry of a group shares, and
// the three lines after them.
inline constexpr std::size_t kIndexEntryHeadRoom = 8;
char* FormatIndexEntryHead(char* at, std::uint8_t code, std::uint8_t typeLetter);
char* FormatIndexEntryTail(char* at, std::string_view longName, std::int32_t recordNumber,
                           std::int16_t qwkNumber);

// Where the index as written holds each group's entries, so that a reader of one group reads
// only its bytes: the entries of group record i are bytes [groups[i].begin, groups[i].end).
struct IndexLayout {
  struct Group {
    std::uint8_t code = 0;
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
  };
  std::vector<Group> groups;
  std::uint64_t size = 0;  // of the whole file
  // The file as it stood once written; any other (changed, replaced) is read whole.
  std::optional<fileio::TextLines::Stamp> written;
};

// Notes in `layout` the index file `name` as it stands now, just written and closed.
void NoteIndexWritten(IndexLayout& layout, std::string_view name = kIndexFileName);

// Every base under every group it belongs to: groups in record order, within a group its
// bases in record order. database.cfg is read once, many records to a read, and the lines
// are handed on in large pieces. A database.cfg of more than MessageBaseRecord::kMostInFile
// bases throws 7 (CountRecords) before a line is written.
// Returns where it wrote each group's entries.
IndexLayout WriteIndex(fileio::TextLineFile& out, fileio::RecordFile& groups,
                       fileio::RecordFile& bases);
// The same, from the group records already read.
IndexLayout WriteIndex(fileio::TextLineFile& out, std::span<const GroupRecord> groups,
                       fileio::RecordFile& bases);

// The index a fresh start would write now, put in place of `name` whole: DBGROUP.CFG and
// database.cfg are read afresh, and the new bytes replace the old in one rename (a failure
// leaves the file as it was and throws the mapped error). Returns where the new file holds
// each group's entries.
IndexLayout RewriteIndex(std::string_view name = kIndexFileName);

// Every group record in file order (ReadEveryRecord: more than GroupRecord::kMostInFile throw).
std::vector<GroupRecord> ReadGroups(fileio::RecordFile& groups);

// One entry as the index holds it: views of its lines, valid during the visit only. The
// numbers are read from their lines when asked for.
struct IndexEntryView {
  std::string_view code;
  std::string_view typeLetter;
  std::string_view longName;
  std::string_view recordLine;
  std::string_view qwkLine;

  std::int32_t RecordNumber() const;
  std::int16_t QwkNumber() const;
  IndexEntry Copy() const;
};

// The index `name` opened for reading as the readers here read it (no line longer than 64 KiB).
fileio::TextLines OpenIndexLines(std::string_view name = kIndexFileName);
// Every entry from where `lines` stands to its end, as ForEachIndexEntry visits them.
void VisitIndexEntries(fileio::TextLines& lines,
                       const std::function<void(const IndexEntryView&)>& visit);

// Reads the index with large reads and visits every entry in file order. A missing
// file throws 53; an entry cut short throws 62, after the entries before it were visited; a
// line of more than 64 KiB throws 7.
void ForEachIndexEntry(const std::function<void(const IndexEntryView&)>& visit,
                       std::string_view name = kIndexFileName);

// At least the entries whose code line is `code`, in file order: while the index is the file
// `layout` noted, only the bytes of the groups of that code are read; any other index (cut,
// removed, or changed by another program) is read whole, as ForEachIndexEntry does. The visitor
// looks at the code itself. The same errors as ForEachIndexEntry, for the bytes read.
void ForEachIndexEntryOf(const IndexLayout& layout, std::string_view code,
                         const std::function<void(const IndexEntryView&)>& visit,
                         std::string_view name = kIndexFileName);

// The whole index in file order, with the same errors.
std::vector<IndexEntry> ReadIndex(std::string_view name = kIndexFileName);

// The first entry whose long name equals `name`, both with leading and trailing blanks
// removed; exact otherwise (case and inner blanks count).
std::optional<IndexEntry> FindBaseByName(std::span<const IndexEntry> entries,
                                         std::string_view name);

// The entries whose code line equals `code` exactly (no trimming), in file order. `code` is
// the first byte of a group box item, as the group record holds it.
std::vector<IndexEntry> ListGroup(std::span<const IndexEntry> entries, std::string_view code);
std::vector<IndexEntry> ListGroup(std::span<const IndexEntry> entries, std::uint8_t code);

}  // namespace brix::records
