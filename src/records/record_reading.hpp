#pragma once
// Reading the board's record files whole. A file's length is only a claim (a sparse file of
// terabytes holds nothing), so it is trusted only within the bound of its record type, and the
// records are read in blocks: memory grows with what was read.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fileio/record_file.hpp"

namespace brix::records {

// The whole records of `file`; more than Record::kMostInFile throw 7 naming the file and its
// length. Every reader that sizes anything by the count asks here.
template <typename Record>
std::uint32_t CountRecords(const fileio::RecordFile& file) {
  return file.RecordCountAtMost(Record::kMostInFile);
}

// Every whole record of `file`, record n at n - 1, as CountRecords counts them. The blocks
// are all read before the records are made of them, each block let go as soon as its records
// are made: memory follows what was read and never holds much more than the records once.
template <typename Record>
std::vector<Record> ReadEveryRecord(const fileio::RecordFile& file) {
  // A megabyte a transfer: few enough calls for a network share (at 20,000 bases, three).
  constexpr std::size_t kBlockRecords = std::max<std::size_t>(1, (1 << 20) / Record::kSize);
  const std::uint32_t count = CountRecords<Record>(file);
  std::vector<std::vector<std::uint8_t>> blocks;
  for (std::size_t first = 0; first < count; first += kBlockRecords) {
    const std::size_t n = std::min<std::size_t>(kBlockRecords, count - first);
    std::vector<std::uint8_t>& block = blocks.emplace_back(n * Record::kSize);
    file.ReadRecords(static_cast<std::int32_t>(first + 1), block);
  }
  std::vector<Record> records;
  records.reserve(count);
  for (std::vector<std::uint8_t>& block : blocks) {
    for (std::size_t at = 0; at < block.size(); at += Record::kSize) {
      Record& record = records.emplace_back();
      std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(at), Record::kSize,
                  record.Raw().begin());
    }
    std::vector<std::uint8_t>().swap(block);
  }
  return records;
}

}  // namespace brix::records
