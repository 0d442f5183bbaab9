#pragma once
// The working index as start-up builds it: the bytes and the errors of WriteIndex, with the
// work spread over a few threads where the board is large, and the first group's entries read
// back from the file as it is written, for the list the window opens with.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "records/group_record.hpp"
#include "records/index_entry.hpp"

namespace brix::fileio {
class RecordFile;
class TextLineFile;
}  // namespace brix::fileio

namespace brix::records {

// What the build read back of the first group's entries.
struct FirstGroupReadBack {
  bool whole = false;  // every entry of the first group was visited
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};

// WriteIndex(out, groups, bases), which writes the same bytes with the same errors. Where the
// board is large and the machine has more than one processor, a thread of its own writes the
// pieces made while database.cfg is read (the later groups' go out from the calling thread),
// `out` is closed once written, and another
// thread reads the first group's entries back from the file `name` as the writer gets them
// there, showing each to `visitFirst` (on that thread) and noting in `readBack` what it read.
// Every thread has ended when this returns. Otherwise nothing is read back.
IndexLayout WriteStartupIndex(fileio::TextLineFile& out, std::span<const GroupRecord> groups,
                              fileio::RecordFile& bases, std::string_view name,
                              const std::function<void(const IndexEntryView&)>& visitFirst,
                              FirstGroupReadBack& readBack);

// Whether `readBack` holds the entries of the first group of the index `layout` describes,
// once NoteIndexWritten noted it: every one, read from that very file, and no later group
// shares the first group's code (the list of a code is that of all its groups).
bool ReadBackHolds(const IndexLayout& layout, const FirstGroupReadBack& readBack);

}  // namespace brix::records
