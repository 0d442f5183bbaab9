// Building the working index in one pass over database.cfg, many records to a read. The first
// group's entries go out as its bases are read; what every other group needs of a base is kept
// by group byte, and each group in record order then emits its own bases. The entries are
// formatted in place into buffers that go out a page-aligned piece at a time. The lines
// are the same, byte for byte, as reading every base again for every group.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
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
#include "records/index_pieces.hpp"
#include "records/message_base_record.hpp"
#include "records/record_reading.hpp"

namespace brix::records {

namespace {

// Records to a read: about 62 KB of database.cfg.
constexpr std::size_t kBlockRecords = 480;
constexpr std::size_t kBlockBytes = kBlockRecords * MessageBaseRecord::kSize;

constexpr RecordField kLongName = FieldOf(BaseField::LongName);
constexpr std::size_t kQwkOffset = FieldOf(BaseField::QwkNumber).offset;
constexpr std::size_t kGroupOffset = FieldOf(BaseField::Group).offset;

std::int16_t QwkNumberOf(std::span<const std::uint8_t> record) {
  return static_cast<std::int16_t>(record[kQwkOffset] | record[kQwkOffset + 1] << 8);  // LE
}

// What the index takes from a few bases of one group byte, in record order, and the run that
// follows them.
struct BaseRun {
  static constexpr std::size_t kBases = 16;
  static constexpr std::uint32_t kNone = 0xFFFF'FFFF;
  std::uint32_t next;
  std::uint32_t size;
  std::array<std::uint32_t, kBases> recordNumber;
  std::array<std::int16_t, kBases> qwkNumber;
  std::array<std::array<char, kLongName.width>, kBases> longName;
};
static_assert(std::is_trivially_copyable_v<BaseRun> && std::is_trivially_destructible_v<BaseRun>);

// What the index takes from the bases, kept by group byte as they are read, so that each
// group's bases are found in record order without sorting and read one after another. Only as
// much memory is touched as the bases fill; the runs that stand half full, one per group byte
// at most, keep it to about what the bases themselves take.
class BasesByGroup {
 public:
  // Room for `count` bases: every group byte's runs are full but its last.
  explicit BasesByGroup(std::size_t count)
      : capacity_(count / BaseRun::kBases + std::min<std::size_t>(count, 256)),
        memory_(capacity_ * sizeof(BaseRun)),
        runs_(static_cast<BaseRun*>(memory_.Data())) {
    first_.fill(BaseRun::kNone);
    last_.fill(BaseRun::kNone);
  }

  void Add(std::span<const std::uint8_t> record, std::uint32_t recordNumber) {
    const std::uint8_t group = record[kGroupOffset];
    std::uint32_t at = last_[group];
    if (at == BaseRun::kNone || runs_[at].size == BaseRun::kBases) at = NewRun(group);
    BaseRun& run = runs_[at];
    const std::uint32_t i = run.size++;
    run.recordNumber[i] = recordNumber;
    run.qwkNumber[i] = QwkNumberOf(record);
    std::memcpy(run.longName[i].data(), record.data() + kLongName.offset, kLongName.width);
  }

  // visit(run, i) for each base of group byte `group`, in record order.
  template <typename Visit>
  void ForEachOf(std::uint8_t group, Visit visit) const {
    for (std::uint32_t at = first_[group]; at != BaseRun::kNone; at = runs_[at].next) {
      const BaseRun& run = runs_[at];
      for (std::uint32_t i = 0; i < run.size; ++i) visit(run, i);
    }
  }

 private:
  std::uint32_t NewRun(std::uint8_t group) {
    if (used_ == capacity_) throw std::length_error("more bases than counted");
    const auto added = static_cast<std::uint32_t>(used_++);
    BaseRun* run = new (runs_ + added) BaseRun;
    run->next = BaseRun::kNone;
    run->size = 0;
    const std::uint32_t before = last_[group];
    (before == BaseRun::kNone ? first_[group] : runs_[before].next) = added;
    last_[group] = added;
    return added;
  }

  std::size_t capacity_;
  fileio::ScratchMemory memory_;
  BaseRun* runs_;
  std::size_t used_ = 0;
  std::array<std::uint32_t, 256> first_;
  std::array<std::uint32_t, 256> last_;
};

// take(record, recordNumber) for each of the first `count` bases; `block` has room for
// kBlockBytes.
template <typename Take>
void ReadBases(fileio::RecordFile& bases, std::size_t count, std::uint8_t* block, Take take) {
  for (std::size_t first = 0; first < count; first += kBlockRecords) {
    const std::size_t records = std::min(kBlockRecords, count - first);
    const std::span<std::uint8_t> bytes(block, records * MessageBaseRecord::kSize);
    bases.ReadRecords(static_cast<std::int32_t>(first + 1), bytes);
    for (std::size_t i = 0; i < records; ++i) {
      take(bytes.subspan(i * MessageBaseRecord::kSize, MessageBaseRecord::kSize),
           static_cast<std::uint32_t>(first + i + 1));
    }
  }
}

// The code and letter lines of a group, which every entry of the group begins with.
struct EntryHead {
  explicit EntryHead(const GroupRecord& group)
      : size(static_cast<std::size_t>(
            FormatIndexEntryHead(lines.data(), group.Code(), group.BaseType()) - lines.data())) {}
  std::array<char, kIndexEntryHeadRoom> lines;
  std::size_t size;
};

// The entries formatted into the buffers of `pieces` and handed on a piece at a time; what lies
// beyond a full piece moves to the next buffer's start.
class ChunkedOutput {
 public:
  explicit ChunkedOutput(IndexPieces& pieces)
      : pieces_(pieces), chunk_(pieces.First()), at_(chunk_) {}

  std::uint64_t Written() const { return handedOn_ + static_cast<std::uint64_t>(at_ - chunk_); }
  void Entry(const EntryHead& head, const char* longName, std::uint32_t recordNumber,
             std::int16_t qwkNumber) {
    at_ = std::copy_n(head.lines.data(), head.size, at_);
    at_ = FormatIndexEntryTail(at_, std::string_view(longName, kLongName.width),
                               static_cast<std::int32_t>(recordNumber), qwkNumber);
    if (static_cast<std::size_t>(at_ - chunk_) < IndexPieces::kPiece) return;
    char* const next = pieces_.Hand();
    handedOn_ += IndexPieces::kPiece;
    // The next buffer may be this one: the bytes move down, never onto themselves.
    at_ = std::copy(chunk_ + IndexPieces::kPiece, at_, next);
    chunk_ = next;
  }
  void Finish() { pieces_.End(static_cast<std::size_t>(at_ - chunk_)); }

 private:
  IndexPieces& pieces_;
  char* chunk_;
  char* at_;
  std::uint64_t handedOn_ = 0;  // bytes before the chunk's start
};

// The pieces handed to `put` as they come, all formatted in one buffer.
class PutPieces final : public IndexPieces {
 public:
  explicit PutPieces(std::function<void(std::string_view)> put)
      : buffer_(std::make_unique_for_overwrite<char[]>(kRoom)), put_(std::move(put)) {}
  char* First() override { return buffer_.get(); }
  char* Hand() override {
    put_(std::string_view(buffer_.get(), kPiece));
    return buffer_.get();
  }
  void End(std::size_t size) override { put_(std::string_view(buffer_.get(), size)); }

 private:
  std::unique_ptr<char[]> buffer_;
  std::function<void(std::string_view)> put_;
};

// A board file as it is: one that has gone is not made again by a rewrite (53).
fileio::RecordFile OpenExisting(std::string_view name, std::size_t recordLength) {
  std::optional<fileio::RecordFile> file = fileio::RecordFile::OpenExisting(name, recordLength);
  if (!file) throw fileio::FileError(fileio::ErrorCode::FileNotFound, std::string(name));
  return std::move(*file);
}

}  // namespace

IndexLayout EmitIndex(std::span<const GroupRecord> groupRecords, fileio::RecordFile& bases,
                      IndexPieces& pieces) {
  // Counted once: the table has room for this many, whatever the file does meanwhile. A file
  // too large is refused even when no group would list its bases.
  const std::size_t count = CountRecords<MessageBaseRecord>(bases);
  IndexLayout layout;
  if (groupRecords.empty()) return layout;
  // The first group's entries come first: they go out as its bases are read. A base is kept
  // only for a later group of its code, so that no memory goes to the bases no group lists.
  const std::uint8_t leadCode = groupRecords.front().Code();
  std::array<bool, 256> listedLater{};
  for (const GroupRecord& group : groupRecords.subspan(1)) listedLater[group.Code()] = true;
  // The blocks read are small enough to come from the ordinary heap (the C library maps 128 KiB
  // and more from the system directly), where the index read afterwards finds them again.
  static_assert(kBlockBytes < 128 * 1024);
  const auto block = std::make_unique_for_overwrite<std::uint8_t[]>(kBlockBytes);
  ChunkedOutput out(pieces);
  BasesByGroup taken(count);
  layout.groups.reserve(groupRecords.size());
  const EntryHead leadHead(groupRecords.front());
  ReadBases(bases, count, block.get(),
            [&](std::span<const std::uint8_t> record, std::uint32_t recordNumber) {
              const std::uint8_t code = record[kGroupOffset];
              if (code == leadCode) {
                out.Entry(leadHead, reinterpret_cast<const char*>(&record[kLongName.offset]),
                          recordNumber, QwkNumberOf(record));
              }
              if (listedLater[code]) taken.Add(record, recordNumber);
            });
  layout.groups.push_back({leadCode, 0, out.Written()});
  pieces.FirstGroupEnds(out.Written());

  for (const GroupRecord& group : groupRecords.subspan(1)) {
    IndexLayout::Group& span = layout.groups.emplace_back();
    span.code = group.Code();
    span.begin = out.Written();
    const EntryHead head(group);
    taken.ForEachOf(span.code, [&](const BaseRun& run, std::uint32_t i) {
      out.Entry(head, run.longName[i].data(), run.recordNumber[i], run.qwkNumber[i]);
    });
    span.end = out.Written();
  }
  layout.size = out.Written();
  out.Finish();
  return layout;
}

std::vector<GroupRecord> ReadGroups(fileio::RecordFile& groups) {
  return ReadEveryRecord<GroupRecord>(groups);
}

IndexLayout WriteIndex(fileio::TextLineFile& out, fileio::RecordFile& groups,
                       fileio::RecordFile& bases) {
  return WriteIndex(out, ReadGroups(groups), bases);
}

IndexLayout WriteIndex(fileio::TextLineFile& out, std::span<const GroupRecord> groupRecords,
                       fileio::RecordFile& bases) {
  PutPieces pieces([&](std::string_view lines) { out.WriteLines(lines); });
  return EmitIndex(groupRecords, bases, pieces);
}

IndexLayout RewriteIndex(std::string_view name) {
  std::string text;
  IndexLayout layout;
  {
    fileio::RecordFile groups = OpenExisting(kGroupsFileName, GroupRecord::kSize);
    fileio::RecordFile bases = OpenExisting(kBasesFileName, MessageBaseRecord::kSize);
    PutPieces pieces([&](std::string_view lines) { text.append(lines); });
    layout = EmitIndex(ReadGroups(groups), bases, pieces);
  }
  // Whole or not at all: the window lists and finds bases through the index, and a signal
  // that ends the program meanwhile must find no temporary file to leave behind.
  const fileio::TerminationHold hold;
  fileio::ReplaceFile(name, text);
  NoteIndexWritten(layout, name);
  return layout;
}

}  // namespace brix::records
