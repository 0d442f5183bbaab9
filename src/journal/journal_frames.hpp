#pragma once
// The journal file's framing. Each frame is the four bytes "BXJ1", the payload's length and its
// CRC-32 (both 32-bit little-endian), then the payload. A frame whose length runs past the end of
// the file or whose checksum does not match (a write cut short by a crash or a power loss) is
// passed over: the reader looks for the next frame after its first byte.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brix::journal {

inline constexpr std::string_view kFrameMagic = "BXJ1";
inline constexpr std::size_t kFrameHeaderSize = 12;

// CRC-32 as zip and PNG have it (reflected polynomial 0xEDB88320).
std::uint32_t Crc32(std::string_view bytes);

std::string Frame(std::string_view payload);

struct FoundFrame {
  std::size_t offset = 0;  // of the frame's first byte in the file
  std::size_t size = 0;    // header and payload
  std::string_view payload;
};

// The whole frames of `file`, in order; what lies between them is ignored.
std::vector<FoundFrame> ReadFrames(std::string_view file);

}  // namespace brix::journal
