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

// The pieces handed to the writer's ring; where the first group ends goes to its reader.
class RingPieces final : public IndexPieces {
 public:
  RingPieces(fileio::PieceRing& ring, fileio::FileGrowth& growth) : ring_(ring), growth_(growth) {}
  char* First() override { return ring_.First(); }
  char* Hand() override { return ring_.Hand(kPiece); }
  void End(std::size_t size) override { ring_.HandLast(size); }
  void FirstGroupEnds(std::uint64_t end) override { growth_.EndsAt(end); }

 private:
  fileio::PieceRing& ring_;
  fileio::FileGrowth& growth_;
};

// The writer: every piece in order, then the file closed. What the file holds is told as it
// grows: a whole piece is in the file once WriteLines returns, the last piece, shorter than
// the others, only once the file is closed.
void WritePieces(fileio::PieceRing& ring, fileio::TextLineFile& out, fileio::FileGrowth& growth) {
  try {
    std::uint64_t inFile = 0;
    while (const std::optional<fileio::PieceRing::Piece> piece = ring.Take()) {
      out.WriteLines(piece->bytes);
      if (piece->last) {
        out.Close();
        growth.Grew(inFile + piece->bytes.size());
      } else {
        inFile += piece->bytes.size();
        growth.Grew(inFile);
      }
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
    RingPieces pieces(ring, growth);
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
