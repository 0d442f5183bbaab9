#pragma once
// The bases the base list shows: the long names it draws, and the record each one names. A
// group may hold every base of the board, so the names lie packed in one table and the
// record numbers in another, on memory a fresh process takes in few faults: the list asks for
// the names it draws and holds none of its own.

#include <cstdint>
#include <string_view>

#include "fileio/scratch_memory.hpp"
#include "forms/item_source.hpp"

namespace brix::mainwindow {

class ListedBases : public forms::ItemSource {
 public:
  int Count() const override { return static_cast<int>(records_.Size()); }
  // The long name of the base listed at `index`.
  std::string_view At(int index) const override;
  std::int32_t RecordNumber(int index) const { return records_[Slot(index)]; }
  // Where the first base of that record stands in the list, or -1.
  int IndexOf(std::int32_t recordNumber) const;

  // Room for `count` bases with `nameBytes` of long names in all, so that adding up to that
  // copies nothing while the names have one length.
  void Reserve(std::size_t count, std::size_t nameBytes);
  void Add(std::string_view longName, std::int32_t recordNumber);
  void Clear();

 private:
  static std::size_t Slot(int index) { return static_cast<std::size_t>(index); }
  void MakeRagged();

  fileio::ScratchVector<char> names_;
  // Every long name in the index as written has the field's whole width: while all the names
  // have one length, the name at a slot starts at the slot times that length, and where each
  // ends is kept only from the first name of another length on.
  std::size_t width_ = 0;
  bool ragged_ = false;
  fileio::ScratchVector<std::uint64_t> nameEnds_;  // where each name ends in names_, when ragged
  fileio::ScratchVector<std::int32_t> records_;
};

}  // namespace brix::mainwindow
