#pragma once
// The build of the working index as a stream of pieces: the build formats the entries into a
// buffer that the pieces give and hands them on a piece at a time, and the pieces decide
// where the bytes go (a file, a text, another thread that writes them).

#include <cstddef>
#include <cstdint>
#include <span>

#include "records/group_record.hpp"
#include "records/index_entry.hpp"
#include "records/message_base_record.hpp"

namespace brix::fileio {
class RecordFile;
}  // namespace brix::fileio

namespace brix::records {

class IndexPieces {
 public:
  // Every piece but the last has exactly this size, a whole number of pages: a write that ends
  // inside a page makes the next one begin there, which costs the system far more than the
  // bytes themselves.
  static constexpr std::size_t kPiece = 64 * 1024;
  // What a buffer holds: a piece and the entry that crosses its end.
  static constexpr std::size_t kRoom = kPiece + IndexEntryRoom(FieldOf(BaseField::LongName).width);

  virtual ~IndexPieces() = default;
  // The buffer of kRoom bytes the build begins in.
  virtual char* First() = 0;
  // The buffer last given holds the next piece, its first kPiece bytes. Returns the buffer to
  // go on in, to which the build moves what lay beyond the piece.
  virtual char* Hand() = 0;
  // The buffer last given holds the last piece, its first `size` bytes.
  virtual void End(std::size_t size) = 0;
  // The first group's entries end at `end` bytes into the index: known once database.cfg is
  // read, long before the last piece.
  virtual void FirstGroupEnds(std::uint64_t /*end*/) {}
};

// The index that WriteIndex writes, handed to `pieces`; returns where each group's entries lie.
IndexLayout EmitIndex(std::span<const GroupRecord> groupRecords, fileio::RecordFile& bases,
                      IndexPieces& pieces);

}  // namespace brix::records
