#include "records/startup_index.hpp"

#include <algorithm>
#include <exception>
#include <optional>
#include <system_error>

#include "fileio/attempt.hpp"
#include "fileio/file_growth.hpp"
#include "fileio/piece_ring.hpp"
#include "fileio/record_file.hpp"
#include "fileio/text_line_file.hpp"
#include "fileio/text_lines.hpp"
#include "fileio/worker_threads.hpp"
#include "records/index_pieces.hpp"

namespace brix::records {

namespace {

// Below this many bases the whole build takes less than starting the threads would save.
constexpr std::uint32_t kThreadedFrom = 2048;
// Pieces in flight between the build and the writer: enough that neither waits on the other's
// unevenness, few enough that the memory stays that of a few pieces.
constexpr std::size_t kRingSlots = 4;

// The pieces of the index. While database.cfg is read, they go to the writer's ring, so that
// the first group's entries, which go out as its bases are read, are written meanwhile. The
// later groups' entries only need formatting, and this thread, with nothing else to do, writes
// them itself once the writer has written what it was handed, as the one-threaded build does:
// a hand-off per piece would cost more than it saves. Where the first group ends goes to its
// reader.
class RingPieces final : public IndexPieces {
 public:
  RingPieces(fileio::PieceRing& ring, fileio::TextLineFile& out, fileio::FileGrowth& growth)
      : ring_(ring), out_(out), growth_(growth) {}
  char* First() override { return current_ = ring_.First(); }
  char* Hand() override {
    if (!writesItself_) return current_ = ring_.Hand(kPiece);
    Write(kPiece);
    return current_;
  }
  void End(std::size_t size) override {
    TakeOver();
    Write(size);
    out_.Close();  // a piece shorter than a page reaches the file only now
    growth_.Grew(inFile_);
  }
  void FirstGroupEnds(std::uint64_t end) override {
    growth_.EndsAt(end);
    TakeOver();
  }

 private:
  void TakeOver() {
    if (writesItself_) return;
    inFile_ = ring_.Drain() * kPiece;  // every piece handed is a whole one
    writesItself_ = true;
  }
  void Write(std::size_t size) {
    out_.WriteLines(std::string_view(current_, size));
    inFile_ += size;
    if (size == kPiece) growth_.Grew(inFile_);
  }

  fileio::PieceRing& ring_;
  fileio::TextLineFile& out_;
  fileio::FileGrowth& growth_;
  char* current_ = nullptr;  // the buffer last given
  bool writesItself_ = false;
  std::uint64_t inFile_ = 0;  // bytes written, once this thread writes
};

// The writer: every piece handed, in order. A whole piece is in the file once WriteLines
// returns, and the reader is told so.
void WritePieces(fileio::PieceRing& ring, fileio::TextLineFile& out, fileio::FileGrowth& growth) {
  try {
    std::uint64_t inFile = 0;
    while (const std::optional<std::string_view> piece = ring.Take()) {
      out.WriteLines(*piece);
      inFile += piece->size();
      growth.Grew(inFile);
      ring.Taken();
    }
  } catch (...) {
    ring.Abandon();
    growth.Stop();
    throw;
  }
}

bool FirstCodeIsUnique(std::span<const GroupRecord> groups) {
  return std::none_of(groups.begin() + 1, groups.end(), [&](const GroupRecord& group) {
    return group.Code() == groups.front().Code();
  });
}

// The first group read back from the file as the writer gets it there, on a thread of its
// own. Its file is closed when this goes, after the threads: the file's calls then come in one
// order on every run.
class FirstGroupReader {
 public:
  // A thread that cannot be had, or a failing read, only leaves the list to be read from the
  // file afterwards.
  void Start(fileio::WorkerThreads& workers, std::string_view name, fileio::FileGrowth& growth,
             const std::function<void(const IndexEntryView&)>& visit) {
    try {
      workers.Start([this, name, &growth, &visit] {
        whole_ = !fileio::Attempt([&] {
          lines_.emplace(OpenIndexLines(name));
          lines_->Follow(growth);
          VisitIndexEntries(*lines_, visit);
        });
      });
    } catch (const std::system_error&) {
    }
  }
  // Once the threads are joined.
  FirstGroupReadBack ReadBack() const {
    if (!whole_) return {};
    return {true, lines_->StampAtOpen().device, lines_->StampAtOpen().inode};
  }

 private:
  std::optional<fileio::TextLines> lines_;
  bool whole_ = false;
};

// Ends the ring and the reading on every way out, so that no thread waits for more.
struct EndOnExit {
  fileio::PieceRing& ring;
  fileio::FileGrowth& growth;
  ~EndOnExit() {
    ring.Finish();
    growth.Stop();
  }
};

}  // namespace

IndexLayout WriteStartupIndex(fileio::TextLineFile& out, std::span<const GroupRecord> groups,
                              fileio::RecordFile& bases, std::string_view name,
                              const std::function<void(const IndexEntryView&)>& visitFirst,
                              FirstGroupReadBack& readBack) {
  readBack = {};
  if (groups.empty() || bases.RecordCount() < kThreadedFrom || fileio::WorkerBudget() < 2) {
    return WriteIndex(out, groups, bases);
  }
  fileio::PieceRing ring(kRingSlots, IndexPieces::kRoom);
  fileio::FileGrowth growth;
  FirstGroupReader firstGroup;
  fileio::WorkerThreads workers;
  const EndOnExit end{ring, growth};
  try {
    workers.Start([&] { WritePieces(ring, out, growth); });
  } catch (const std::system_error&) {
    return WriteIndex(out, groups, bases);  // no thread to be had: the build as it always was
  }
  if (FirstCodeIsUnique(groups)) firstGroup.Start(workers, name, growth, visitFirst);
  IndexLayout layout;
  std::exception_ptr failure;
  try {
    RingPieces pieces(ring, out, growth);
    layout = EmitIndex(groups, bases, pieces);
  } catch (...) {
    failure = std::current_exception();
    ring.Finish();  // the writer writes what was handed, as the build alone would have
    growth.Stop();
  }
  // When both fail, the writer's failure wins: it befell a piece handed before the build
  // failed, which the build alone would have written, and failed on, first. (A build that
  // fails because the writer gave up only follows from it.)
  workers.Join();
  if (failure) std::rethrow_exception(failure);
  readBack = firstGroup.ReadBack();
  return layout;
}

bool ReadBackHolds(const IndexLayout& layout, const FirstGroupReadBack& readBack) {
  return readBack.whole && layout.written && layout.written->size == layout.size &&
         layout.written->device == readBack.device && layout.written->inode == readBack.inode;
}

}  // namespace brix::records
