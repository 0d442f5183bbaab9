#pragma once
// The working index as the straightforward loop builds it: database.cfg read once for every
// group. The one-pass writer must produce the same bytes.

#include "fileio/record_file.hpp"
#include "fileio/text_line_file.hpp"
#include "records/group_record.hpp"
#include "records/index_entry.hpp"
#include "records/message_base_record.hpp"

namespace brix::testing {

inline void WriteIndexGroupsTimesBases(fileio::TextLineFile& out, fileio::RecordFile& groups,
                                       fileio::RecordFile& bases) {
  const auto groupCount = static_cast<std::int32_t>(groups.RecordCount());
  const auto baseCount = static_cast<std::int32_t>(bases.RecordCount());
  for (std::int32_t i = 1; i <= groupCount; ++i) {
    records::GroupRecord group;
    groups.Read(i, group.Raw());
    for (std::int32_t j = 1; j <= baseCount; ++j) {
      records::MessageBaseRecord base;
      bases.Read(j, base.Raw());
      if (base.Number(records::BaseField::Group) == group.Code()) {
        records::WriteIndexEntry(out, group.Code(), group.BaseType(),
                                 base.Text(records::BaseField::LongName), j,
                                 base.Number(records::BaseField::QwkNumber));
      }
    }
  }
}

}  // namespace brix::testing
