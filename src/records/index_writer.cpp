// Building the working index in one pass over database.cfg: the bases are read many records to
// a read and kept only as far as the index needs them, then each group in record order emits
// its own bases, formatted in place into one buffer that goes out in large pieces. The lines
// are the same, byte for byte, as reading every base again for every group.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "fileio/error_code.hpp"
#include "fileio/file_ops.hpp"
#include "fileio/record_file.hpp"
#include "fileio/scratch_memory.hpp"
#include "fileio/termination_hold.hpp"
#include "fileio/text_line_file.hpp"
#include "records/group_record.hpp"
#include "records/index_entry.hpp"
#include "records/message_base_record.hpp"
#include "records/record_reading.hpp"

namespace brix::records {

namespace {

// Records to a read: about 64 KB of database.cfg.
constexpr std::size_t kBlockRecords = 500;
// The output buffer goes out once it holds this much.
constexpr std::size_t kOutputChunk = 64 * 1024;

constexpr RecordField kLongName = FieldOf(BaseField::LongName);

// What the index takes from one base.
struct IndexedBase {
  std::array<char, kLongName.width> longName;
  std::int16_t qwkNumber;
  std::uint8_t group;
};

IndexedBase Take(std::span<const std::uint8_t> record) {
  IndexedBase base;
  std::copy_n(record.begin() + kLongName.offset, kLongName.width, base.longName.begin());
  constexpr std::size_t kQwk = FieldOf(BaseField::QwkNumber).offset;
  base.qwkNumber = static_cast<std::int16_t>(record[kQwk] | record[kQwk + 1] << 8);  // LE
  base.group = record[FieldOf(BaseField::Group).offset];
  return base;
}

constexpr std::size_t kBlockBytes = kBlockRecords * MessageBaseRecord::kSize;

// What the index takes from every base in record order, and the order in which the bases go
// out, in one piece of memory of its own.
class TakenBases {
 public:
  explicit TakenBases(std::size_t count)
      : memory_(count * (sizeof(IndexedBase) + sizeof(std::uint32_t))),
        bases_(static_cast<IndexedBase*>(memory_.Data())),
        order_(reinterpret_cast<std::uint32_t*>(bases_ + count)) {}
  void Add(const IndexedBase& base) { new (bases_ + size_++) IndexedBase(base); }
  std::size_t size() const { return size_; }
  const IndexedBase& operator[](std::size_t i) const { return bases_[i]; }
  std::span<const IndexedBase> All() const { return {bases_, size_}; }
  std::uint32_t* Order() const { return order_; }

 private:
  fileio::ScratchMemory memory_;
  IndexedBase* bases_;
  std::uint32_t* order_;
  std::size_t size_ = 0;
};
static_assert(std::is_trivially_copyable_v<IndexedBase> &&
              std::is_trivially_destructible_v<IndexedBase> &&
              sizeof(IndexedBase) % alignof(std::uint32_t) == 0);

// The first `count` bases; `taken` has room for them and `block` for kBlockBytes.
void ReadBases(fileio::RecordFile& bases, std::size_t count, std::uint8_t* block,
               TakenBases& taken) {
  for (std::size_t first = 0; first < count; first += kBlockRecords) {
    const std::size_t records = std::min(kBlockRecords, count - first);
    const std::span<std::uint8_t> bytes(block, records * MessageBaseRecord::kSize);
    bases.ReadRecords(static_cast<std::int32_t>(first + 1), bytes);
    for (std::size_t i = 0; i < records; ++i) {
      taken.Add(Take(bytes.subspan(i * MessageBaseRecord::kSize, MessageBaseRecord::kSize)));
    }
  }
}

// A board file as it is: one that has gone is not made again by a rewrite (53).
fileio::RecordFile OpenExisting(std::string_view name, std::size_t recordLength) {
  std::optional<fileio::RecordFile> file = fileio::RecordFile::OpenExisting(name, recordLength);
  if (!file) throw fileio::FileError(fileio::ErrorCode::FileNotFound, std::string(name));
  return std::move(*file);
}

// Hands the index's lines to `put` in large pieces, whole lines each, and says where each
// group's entries went.
template <typename Put>
IndexLayout EmitIndex(std::span<const GroupRecord> groupRecords, fileio::RecordFile& bases,
                      Put put) {
  // Counted once: the table has room for this many, whatever the file does meanwhile. A file
  // too large is refused even when no group would list its bases.
  const std::size_t count = CountRecords<MessageBaseRecord>(bases);
  IndexLayout layout;
  if (groupRecords.empty()) return layout;
  // One buffer, first for the blocks read and then for the lines written. It comes from the
  // ordinary heap, where the index read afterwards finds it again.
  constexpr std::size_t kChunkBytes = kOutputChunk + IndexEntryRoom(kLongName.width);
  const auto scratch = std::make_unique_for_overwrite<char[]>(std::max(kBlockBytes, kChunkBytes));
  TakenBases taken(count);
  ReadBases(bases, count, reinterpret_cast<std::uint8_t*>(scratch.get()), taken);

  // The bases of each group byte in record order: a counting sort of their positions.
  std::array<std::uint32_t, 257> firstOf{};
  for (const IndexedBase& base : taken.All()) ++firstOf[base.group + 1u];
  for (std::size_t code = 1; code < firstOf.size(); ++code) firstOf[code] += firstOf[code - 1];
  std::uint32_t* const byGroup = taken.Order();
  std::array<std::uint32_t, 256> next{};
  std::copy_n(firstOf.begin(), next.size(), next.begin());
  for (std::uint32_t i = 0; i < taken.size(); ++i) byGroup[next[taken[i].group]++] = i;

  char* const chunk = scratch.get();
  char* at = chunk;
  std::uint64_t handedOn = 0;  // bytes before the chunk's start
  const auto written = [&] { return handedOn + static_cast<std::uint64_t>(at - chunk); };
  layout.groups.reserve(groupRecords.size());
  for (const GroupRecord& group : groupRecords) {
    const std::uint8_t code = group.Code();
    IndexLayout::Group& span = layout.groups.emplace_back();
    span.code = code;
    span.begin = written();
    // The group's two lines, formatted once and copied into each of its entries.
    std::array<char, kIndexEntryHeadRoom> head;
    const auto headSize = static_cast<std::size_t>(
        FormatIndexEntryHead(head.data(), code, group.BaseType()) - head.data());
    for (std::uint32_t k = firstOf[code]; k < firstOf[code + 1u]; ++k) {
      const std::uint32_t i = byGroup[k];
      const IndexedBase& base = taken[i];
      at = std::copy_n(head.data(), headSize, at);
      at = FormatIndexEntryTail(at, std::string_view(base.longName.data(), base.longName.size()),
                                static_cast<std::int32_t>(i + 1), base.qwkNumber);
      if (static_cast<std::size_t>(at - chunk) >= kOutputChunk) {
        put(std::string_view(chunk, static_cast<std::size_t>(at - chunk)));
        handedOn = written();
        at = chunk;
      }
    }
    span.end = written();
  }
  layout.size = written();
  put(std::string_view(chunk, static_cast<std::size_t>(at - chunk)));
  return layout;
}

}  // namespace

std::vector<GroupRecord> ReadGroups(fileio::RecordFile& groups) {
  return ReadEveryRecord<GroupRecord>(groups);
}

IndexLayout WriteIndex(fileio::TextLineFile& out, fileio::RecordFile& groups,
                       fileio::RecordFile& bases) {
  return WriteIndex(out, ReadGroups(groups), bases);
}

IndexLayout WriteIndex(fileio::TextLineFile& out, std::span<const GroupRecord> groupRecords,
                       fileio::RecordFile& bases) {
  return EmitIndex(groupRecords, bases, [&](std::string_view lines) { out.WriteLines(lines); });
}

IndexLayout RewriteIndex(std::string_view name) {
  std::string text;
  IndexLayout layout;
  {
    fileio::RecordFile groups = OpenExisting(kGroupsFileName, GroupRecord::kSize);
    fileio::RecordFile bases = OpenExisting(kBasesFileName, MessageBaseRecord::kSize);
    layout =
        EmitIndex(ReadGroups(groups), bases, [&](std::string_view lines) { text.append(lines); });
  }
  // Whole or not at all: the window lists and finds bases through the index, and a signal
  // that ends the program meanwhile must find no temporary file to leave behind.
  const fileio::TerminationHold hold;
  fileio::ReplaceFile(name, text);
  NoteIndexWritten(layout, name);
  return layout;
}

}  // namespace brix::records
