#include "journal/journal_frames.hpp"

#include <array>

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

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (char byte : bytes) c = kCrcTable[(c ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string Frame(std::string_view payload) {
  std::string frame(kFrameMagic);
  PutNumber(frame, static_cast<std::uint32_t>(payload.size()));
  PutNumber(frame, Crc32(payload));
  frame += payload;
  return frame;
}

std::vector<FoundFrame> ReadFrames(std::string_view file) {
  std::vector<FoundFrame> frames;
  std::size_t at = 0;
  while (at + kFrameHeaderSize <= file.size()) {
    if (file.substr(at, kFrameMagic.size()) != kFrameMagic) {
      const std::size_t next = file.find(kFrameMagic, at + 1);
      if (next == std::string_view::npos) break;
      at = next;
      continue;
    }
    const std::size_t length = NumberAt(file, at + 4);
    const std::uint32_t checksum = NumberAt(file, at + 8);
    if (length <= file.size() - at - kFrameHeaderSize) {
      const std::string_view payload = file.substr(at + kFrameHeaderSize, length);
      if (Crc32(payload) == checksum) {
        frames.push_back({at, kFrameHeaderSize + length, payload});
        at += kFrameHeaderSize + length;
        continue;
      }
    }
    ++at;  // torn or damaged: look for the next frame
  }
  return frames;
}

}  // namespace brix::journal
