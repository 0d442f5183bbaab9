// The frame scan against crafted bytes: headers that claim the rest of the file cost no more
// than the file's length, and the frames it finds are those a scan from the start, testing each
// header's checksum over what it claims, would find.

#include "journal/journal_frames.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace brix::journal {
namespace {

std::string Header(std::uint32_t length, std::uint32_t checksum) {
  std::string header(kFrameMagic);
  for (const std::uint32_t value : {length, checksum}) {
    for (int i = 0; i < 4; ++i) header += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  return header;
}

// The scan as the format defines it: at each header, the checksum over what it claims; on a
// mismatch, on from the next byte. Quadratic for crafted files, plain for small ones.
std::vector<std::pair<std::size_t, std::size_t>> ScanFromTheStart(std::string_view file) {
  std::vector<std::pair<std::size_t, std::size_t>> frames;
  for (std::size_t at = 0; at + kFrameHeaderSize <= file.size();) {
    if (file.substr(at, 4) == kFrameMagic) {
      std::uint32_t length = 0, checksum = 0;
      for (int i = 0; i < 4; ++i) {
        length |= std::uint32_t{static_cast<std::uint8_t>(file[at + 4 + i])} << (8 * i);
        checksum |= std::uint32_t{static_cast<std::uint8_t>(file[at + 8 + i])} << (8 * i);
      }
      if (length <= file.size() - at - kFrameHeaderSize &&
          Crc32(file.substr(at + kFrameHeaderSize, length)) == checksum) {
        frames.emplace_back(at, kFrameHeaderSize + length);
        at += kFrameHeaderSize + length;
        continue;
      }
    }
    ++at;
  }
  return frames;
}

std::vector<std::pair<std::size_t, std::size_t>> Found(std::string_view file) {
  std::vector<std::pair<std::size_t, std::size_t>> found;
  for (const FoundFrame& frame : ReadFrames(file)) {
    EXPECT_EQ(frame.payload,
              file.substr(frame.offset + kFrameHeaderSize, frame.size - kFrameHeaderSize));
    found.emplace_back(frame.offset, frame.size);
  }
  return found;
}

TEST(JournalFrames, HeadersClaimingTheRestCostNoMoreThanTwiceTheFile) {
  constexpr std::size_t kSize = 4 * 1024 * 1024;
  const std::string whole = Frame("a whole frame after them");
  struct Case {
    const char* what;
    std::uint32_t checksum;  // of every crafted header
    bool thenAFrame;         // a whole frame after the crafted ones, inside what they claim
  };
  const Case cases[] = {{"wrong checksums", 0, false},
                        {"wrong checksums, then a frame", 0, true},
                        {"checksums of nothing", Crc32(""), true}};
  for (const Case& c : cases) {
    std::string file;
    const std::size_t tail = c.thenAFrame ? whole.size() : 0;
    while (file.size() + kFrameHeaderSize + tail <= kSize) {
      file +=
          Header(static_cast<std::uint32_t>(kSize - file.size() - kFrameHeaderSize), c.checksum);
    }
    if (c.thenAFrame) file += whole;
    FrameScanCost cost;
    const std::vector<FoundFrame> frames = ReadFrames(file, &cost);
    EXPECT_LE(cost.checksummedBytes, 2 * file.size()) << c.what;
    ASSERT_EQ(frames.size(), c.thenAFrame ? 1u : 0u) << c.what;
    if (c.thenAFrame) {
      EXPECT_EQ(frames[0].offset, file.size() - whole.size()) << c.what;
    }
  }
}

// Whole frames, frames cut short, flipped bytes, headers inside payloads and stray magics, at
// random: the frames found are the scan's from the start, header for header.
TEST(JournalFrames, EveryMixFindsTheFramesOfAScanFromTheStart) {
  std::mt19937 random(20261224);
  const std::string payloads[] = {"",
                                  "E",
                                  "MBXJ1",
                                  "BXJ1BXJ1BXJ1",
                                  std::string(300, 'x'),
                                  Frame("a frame inside a payload"),
                                  Header(3, 0) + "abc"};
  for (int round = 0; round < 2000; ++round) {
    std::string file;
    const int pieces = 1 + static_cast<int>(random() % 8);
    for (int piece = 0; piece < pieces; ++piece) {
      std::string frame = Frame(payloads[random() % std::size(payloads)]);
      switch (random() % 5) {
        case 0:
          frame.resize(random() % frame.size());
          break;  // torn
        case 1:
          frame[random() % frame.size()] ^= 0x20;
          break;  // damaged
        case 2:
          frame = Header(static_cast<std::uint32_t>(random() % 400), random());
          break;
        default:
          break;
      }
      file += frame;
    }
    ASSERT_EQ(Found(file), ScanFromTheStart(file)) << "round " << round;
  }
}

}  // namespace
}  // namespace brix::journal
