/*
 * Builds base and group records through their own setters, so that a fixture names only the values
 * it cares about.
 */
#pragma once
// Records built from field values, for fixtures.

#include <cstdint>
#include <string>

#include "records/group_record.hpp"
#include "records/message_base_record.hpp"

namespace brix::testing {

struct BaseFields {
  std::uint8_t group = 'A';
  std::string longName{};
  std::int16_t qwkNumber = 0;
  std::string fileName{};
};

// Sets five fields, the path always to blank; whatever else the record holds stays as its default
// constructor left it.
inline records::MessageBaseRecord MakeBase(const BaseFields& fields) {
  records::MessageBaseRecord base;
  base.SetFileName(fields.fileName);
  base.SetPath("");
  base.SetLongName(fields.longName);
  base.SetGroup(fields.group);
  base.SetQwkNumber(fields.qwkNumber);
  return base;
}

inline records::GroupRecord MakeGroup(std::uint8_t code, std::uint8_t baseType,
                                      const std::string& name) {
  records::GroupRecord group;
  group.SetCode(code);
  group.SetBaseType(baseType);
  group.SetName(name);
  return group;
}

}  // namespace brix::testing
