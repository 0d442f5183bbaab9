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

// Every whole record of `file`, record n at n - 1, as CountRecords counts them.
template <typename Record>
std::vector<Record> ReadEveryRecord(const fileio::RecordFile& file) {
  // A megabyte a transfer: few enough calls for a network share (at 20,000 bases, three),
  // little enough memory beside the records themselves.
  constexpr std::size_t kBlockRecords = std::max<std::size_t>(1, (1 << 20) / Record::kSize);
  const std::uint32_t count = CountRecords<Record>(file);
  std::vector<Record> records;
  std::vector<std::uint8_t> block(std::min<std::size_t>(count, kBlockRecords) * Record::kSize);
  for (std::size_t first = 0; first < count; first += kBlockRecords) {
    const std::size_t n = std::min<std::size_t>(kBlockRecords, count - first);
    const std::span<std::uint8_t> bytes(block.data(), n * Record::kSize);
    file.ReadRecords(static_cast<std::int32_t>(first + 1), bytes);
    for (std::size_t i = 0; i < n; ++i) {
      Record& record = records.emplace_back();
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * Record::kSize), Record::kSize,
                  record.Raw().begin());
    }
  }
  return records;
}

}  // namespace brix::records
