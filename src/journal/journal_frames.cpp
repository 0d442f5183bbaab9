#include "journal/journal_frames.hpp"

#include <algorithm>
#include <array>
#include <numeric>

namespace brix::journal {

namespace {

// Built once from the polynomial; no library of the set-up offers the checksum alone.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

void PutNumber(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t NumberAt(std::string_view in, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    value |= std::uint32_t{static_cast<std::uint8_t>(in[at + static_cast<std::size_t>(i)])}
             << (8 * i);
  }
  return value;
}

std::uint32_t ExtendCrc(std::uint32_t crc, std::string_view bytes) {
  std::uint32_t c = crc ^ 0xFFFFFFFFu;
  for (char byte : bytes) c = kCrcTable[(c ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Polynomials modulo the checksum's, in its reflected bit order (x^0 is the top bit). The
// checksum of a range follows from those of the file's beginnings: for the beginnings A and AB,
// crc(B) = crc(AB) ^ crc(A) * x^(8 |B|).
constexpr std::uint32_t MultiplyModulo(std::uint32_t a, std::uint32_t b) {
  std::uint32_t product = 0;
  for (std::uint32_t m = 1u << 31; m != 0; m >>= 1) {
    if ((a & m) != 0) product ^= b;
    b = (b & 1) != 0 ? 0xEDB88320u ^ (b >> 1) : b >> 1;
  }
  return product;
}

constexpr std::uint32_t kOne = 1u << 31;

// x^(8 n) for each byte of a 32-bit n: four multiplications give any length's power.
struct LengthPowers {
  std::array<std::array<std::uint32_t, 256>, 4> ofByte{};
  LengthPowers() {
    std::uint32_t base = 1u << 23;  // x^8: a byte
    for (auto& powers : ofByte) {
      powers[0] = kOne;
      for (std::size_t b = 1; b < 256; ++b) powers[b] = MultiplyModulo(powers[b - 1], base);
      for (int i = 0; i < 8; ++i) base = MultiplyModulo(base, base);
    }
  }
};

// crc(A) * x^(8 length): what crc(A) contributes to the checksum of A followed by `length` bytes.
std::uint32_t Shifted(std::uint32_t crc, std::uint32_t length) {
  static const LengthPowers powers;
  std::uint32_t power = kOne;
  for (std::size_t k = 0; k < 4; ++k) {
    const std::uint32_t b = (length >> (8 * k)) & 0xFF;
    if (b != 0) power = MultiplyModulo(power, powers.ofByte[k][b]);
  }
  return MultiplyModulo(power, crc);
}

// A header whose length fits in the file. It is whole when the checksum of the file's first
// `end` bytes is `wanted`.
struct Candidate {
  std::size_t offset = 0;
  std::size_t end = 0;
  std::uint32_t wanted = 0;
  bool whole = false;
};

// The checksum of every beginning of `file` ending at a candidate's end, in one pass.
void TestCandidates(std::string_view file, std::vector<Candidate>& candidates,
                    std::uint64_t& checksummed) {
  std::vector<std::size_t> byEnd(candidates.size());
  std::iota(byEnd.begin(), byEnd.end(), std::size_t{0});
  std::sort(byEnd.begin(), byEnd.end(), [&candidates](std::size_t a, std::size_t b) {
    return candidates[a].end < candidates[b].end;
  });
  std::uint32_t crc = 0;
  std::size_t at = 0;
  for (const std::size_t i : byEnd) {
    crc = ExtendCrc(crc, file.substr(at, candidates[i].end - at));
    checksummed += candidates[i].end - at;
    at = candidates[i].end;
    candidates[i].whole = crc == candidates[i].wanted;
  }
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) { return ExtendCrc(0, bytes); }

std::string Frame(std::string_view payload) {
  std::string frame(kFrameMagic);
  PutNumber(frame, static_cast<std::uint32_t>(payload.size()));
  PutNumber(frame, Crc32(payload));
  frame += payload;
  return frame;
}

// Every header is tested, each from the checksums of two beginnings of the file (two passes
// over it in all), and the frames are then taken as a scan from the start would take them: the
// first whole one, then the first whole one at or after its end, and so on. So a header that
// claims the rest of the file costs no more than one that claims nothing.
std::vector<FoundFrame> ReadFrames(std::string_view file, FrameScanCost* cost) {
  std::vector<Candidate> candidates;
  std::uint64_t checksummed = 0;
  std::uint32_t crc = 0;  // of the file's first `at` bytes
  std::size_t at = 0;
  for (std::size_t found = file.find(kFrameMagic); found != std::string_view::npos;
       found = file.find(kFrameMagic, found + 1)) {
    if (found + kFrameHeaderSize > file.size()) break;
    const std::uint32_t length = NumberAt(file, found + 4);
    const std::size_t start = found + kFrameHeaderSize;
    if (length > file.size() - start) continue;
    crc = ExtendCrc(crc, file.substr(at, start - at));
    checksummed += start - at;
    at = start;
    candidates.push_back({found, start + length, NumberAt(file, found + 8) ^ Shifted(crc, length)});
  }
  TestCandidates(file, candidates, checksummed);
  std::vector<FoundFrame> frames;
  std::size_t next = 0;
  for (const Candidate& candidate : candidates) {
    if (!candidate.whole || candidate.offset < next) continue;
    const std::size_t start = candidate.offset + kFrameHeaderSize;
    frames.push_back({candidate.offset, candidate.end - candidate.offset,
                      file.substr(start, candidate.end - start)});
    next = candidate.end;
  }
  if (cost != nullptr) cost->checksummedBytes += checksummed;
  return frames;
}

}  // namespace brix::journal
