#include "records/system_paths.hpp"

#include <stdexcept>

#include "fileio/fixed_text.hpp"
#include "fileio/record_file.hpp"

namespace brix::records {

std::string SystemPaths::PathField(std::size_t n) const {
  if (n < 1 || n > kFieldCount) throw std::out_of_range("SystemPaths field number");
  const RecordField& field = kSystemPathsFields[n - 1];
  return fileio::FixedToText(
      std::span<const std::uint8_t>(bytes_).subspan(field.offset, field.width));
}

void SystemPaths::ReadFrom(fileio::RecordFile& file) {
  if (file.Length() == 0) return;
  // Read into a copy so that a failing read leaves the value as it was.
  Bytes record{};
  file.Read(1, record);
  bytes_ = record;
}

}  // namespace brix::records
