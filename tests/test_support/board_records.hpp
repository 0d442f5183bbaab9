#pragma once
// Bases with every field set and system paths with a chosen network list directory, for
// fixture boards.

#include <algorithm>
#include <cstdint>
#include <string>

#include "records/message_base_record.hpp"

namespace brix::testing {

struct Fields {
  std::uint8_t group = 'M';
  std::string fileName = "GENERAL";
  std::string path;
  std::string longName = "General Chat";
  std::int16_t dbRes = 0, maxNo = 500, readSL = 10, writeSL = 20, age = 0, tag = 0, hra = 0,
               qwk = 7, co = 0, validate = 0, freq = 0, hdCd = 8224;
};

// Reserved bytes get a pattern of their own, so that a save that touches them shows.
inline records::MessageBaseRecord FullBase(const Fields& f) {
  records::MessageBaseRecord r;
  for (std::size_t i = 0; i < r.Raw().size(); ++i) r.Raw()[i] = static_cast<std::uint8_t>(0xA0 + i);
  r.SetFileName(f.fileName);
  r.SetPath(f.path);
  r.SetLongName(f.longName);
  r.SetGroup(f.group);
  r.SetDbRes(f.dbRes);
  r.SetMaxNo(f.maxNo);
  r.SetReadSL(f.readSL);
  r.SetWriteSL(f.writeSL);
  r.SetAge(f.age);
  r.SetTag(f.tag);
  r.SetHra(f.hra);
  r.SetQwkNumber(f.qwk);
  r.SetCo(f.co);
  r.SetValidate(f.validate);
  r.SetFreq(f.freq);
  r.SetHdCd(f.hdCd);
  return r;
}

// The bytes of a stored record after `change`: what a save that changes only those fields
// must leave on disk.
template <typename Change>
std::string Changed(const std::string& storedRecord, Change change) {
  records::MessageBaseRecord record;
  std::copy(storedRecord.begin(), storedRecord.end(), record.Raw().begin());
  change(record);
  return std::string(record.Raw().begin(), record.Raw().end());
}

// A syspaths.cfg whose network list directory is `dir` (blank-filled like the board's own).
inline std::string SysPathsWith(const std::string& dir) {
  std::string bytes(360, ' ');
  bytes.replace(280, dir.size(), dir);
  return bytes;
}

}  // namespace brix::testing
