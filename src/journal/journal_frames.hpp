#pragma once
// The journal file's framing. Each frame is the four bytes "BXJ1", the payload's length and its
// CRC-32 (both 32-bit little-endian), then the payload. A frame whose length runs past the end of
// the file or whose checksum does not match (a write cut short by a crash or a power loss) is
// passed over: the reader looks for the next frame after its first byte, and so finds the frames
// a later run appended after the torn bytes, inside the length the torn header claims.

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

// What a scan cost, for the tests that hold it to the file's length.
struct FrameScanCost {
  std::uint64_t checksummedBytes = 0;
};

// The whole frames of `file`, in order; what lies between them is ignored. Time and memory are
// linear in the file's length whatever its headers claim: each header's checksum is tested from
// running checksums of the file's beginnings, never by a pass of its own over what it claims.
std::vector<FoundFrame> ReadFrames(std::string_view file, FrameScanCost* cost = nullptr);

}  // namespace brix::journal
