/*
 * Translates coded base fields between stored numbers and box texts; since decoding accepts more
 * values than encoding produces, a round trip can change the number.
 */
#include "records/coded_fields.hpp"

namespace brix::records {

std::string DecodeHra(std::int16_t stored) {
  if (stored == 2) return "A";
  if (stored == 1) return "R";
  return "H";
}

std::int16_t EncodeHra(std::string_view text) {
  if (text == "A") return 2;
  if (text == "R") return 1;
  return 0;
}

// Any nonzero value reads as "YES", so a stored 5 comes back from EncodeValidate as 1.
std::string DecodeValidate(std::int16_t stored) { return stored == 0 ? "NO" : "YES"; }

std::int16_t EncodeValidate(std::string_view text) { return text == "YES" ? 1 : 0; }

std::string DecodeFreq(std::int16_t stored) { return stored == 1 ? "YES" : "NO"; }

std::int16_t EncodeFreq(std::string_view text) { return text == "YES" ? 1 : 0; }

std::string DecodeHdCd(std::int16_t stored) { return stored == kHdCdCd ? "CD" : "HD"; }

std::int16_t EncodeHdCd(std::string_view text) {
  if (text == "HD") return kHdCdHd;
  if (text == "CD") return kHdCdCd;
  return 0;
}

}  // namespace brix::records
