// Building the working index in one pass over database.cfg: the bases are read once and
// sorted by their group byte, then each group in record order emits its own bases. The lines
// are the same, byte for byte, as reading every base again for every group.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fileio/record_file.hpp"
#include "fileio/text_line_file.hpp"
#include "records/group_record.hpp"
#include "records/index_entry.hpp"
#include "records/message_base_record.hpp"

namespace brix::records {

namespace {

struct IndexedBase {
  std::int32_t recordNumber;
  std::int16_t qwkNumber;
  std::string longName;
};

}  // namespace

std::vector<GroupRecord> ReadGroups(fileio::RecordFile& groups) {
  const auto groupCount = static_cast<std::int32_t>(groups.RecordCount());
  std::vector<GroupRecord> groupRecords(static_cast<std::size_t>(groupCount));
  for (std::int32_t i = 1; i <= groupCount; ++i) {
    groups.Read(i, groupRecords[static_cast<std::size_t>(i - 1)].Raw());
  }
  return groupRecords;
}

void WriteIndex(fileio::TextLineFile& out, fileio::RecordFile& groups, fileio::RecordFile& bases) {
  WriteIndex(out, ReadGroups(groups), bases);
}

void WriteIndex(fileio::TextLineFile& out, std::span<const GroupRecord> groupRecords,
                fileio::RecordFile& bases) {
  if (groupRecords.empty()) return;

  std::array<std::vector<IndexedBase>, 256> byCode;
  const auto baseCount = static_cast<std::int32_t>(bases.RecordCount());
  MessageBaseRecord base;
  for (std::int32_t j = 1; j <= baseCount; ++j) {
    bases.Read(j, base.Raw());
    byCode[base.Group()].push_back({j, base.QwkNumber(), base.LongName()});
  }

  for (const GroupRecord& group : groupRecords) {
    for (const IndexedBase& entry : byCode[group.Code()]) {
      WriteIndexEntry(out, group.Code(), group.BaseType(), entry.longName, entry.recordNumber,
                      entry.qwkNumber);
    }
  }
}

}  // namespace brix::records
