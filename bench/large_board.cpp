/*
 * Writes synthetic message boards as raw record files for the benchmarks to work on. Each file is
 * put together in memory from record objects and written in one go, and everything in it follows
 * from the board's shape and the base's index, so the same shape gives the same bytes. A scratch
 * board wraps this in a temporary directory and makes that the current directory of the whole
 * process, so benchmarks can open the files by bare name while it lives.
 */
#include "large_board.hpp"

#include <stdlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <stdexcept>
#include <vector>

#include "fileio/fixed_text.hpp"
#include "records/group_record.hpp"
#include "records/message_base_record.hpp"
#include "records/system_paths.hpp"

namespace brix::bench {

namespace {

using records::GroupRecord;
using records::MessageBaseRecord;

void WriteWhole(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

// The size is used as a byte count, so the elements of `raw` must be one byte wide.
template <typename Bytes>
void AppendRaw(std::string& to, const Bytes& raw) {
  to.append(reinterpret_cast<const char*>(raw.data()), raw.size());
}

// An even spread divides by the number of groups, so the caller must rule out 0 groups first.
int GroupOf(const BoardShape& shape, int base) {
  return shape.spread == Spread::Even ? base % shape.groups : 0;
}

}  // namespace

// Index 0 gives 1 and 254 gives 255; 255 would start again at 1, which is why a board has at most
// 255 groups.
std::uint8_t GroupCode(int group) { return static_cast<std::uint8_t>(group % 255 + 1); }

// The format makes more than 32 characters and the copy cuts it there, so the name fills its width
// with blanks.
std::string BaseLongName(int base) {
  char name[40];
  std::snprintf(name, sizeof name, "Base %06d of the board          ", base + 1);
  return std::string(name, 32);
}

std::string NetworkListLine(int base) { return "FIDONET 1:" + std::to_string(base + 1) + "/0"; }

int EntryCount(const BoardShape& shape) { return shape.groups > 0 ? shape.bases : 0; }

void WriteLargeBoard(const std::filesystem::path& dir, const BoardShape& shape) {
  if (shape.groups < 0 || shape.groups > 255 || shape.bases < 0) {
    throw std::invalid_argument("a board has 0 to 255 groups and no negative number of bases");
  }
  std::filesystem::create_directories(dir / "NETS");

  std::string groups;
  for (int i = 0; i < shape.groups; ++i) {
    GroupRecord group;
    group.SetCode(GroupCode(i));
    group.SetBaseType(i % 3 == 2 ? 'F' : 'M');
    group.SetName("Group " + std::to_string(i + 1));
    AppendRaw(groups, group.Raw());
  }
  WriteWhole(dir / "DBGROUP.CFG", groups);

  std::string bases;
  // Reserving once spares the string from growing and copying again on large boards.
  bases.reserve(static_cast<std::size_t>(shape.bases) * MessageBaseRecord::kSize);
  std::vector<int> groupLists(static_cast<std::size_t>(std::max(shape.groups, 1)), 0);
  for (int j = 0; j < shape.bases; ++j) {
    MessageBaseRecord base;
    const int group = shape.groups > 0 ? GroupOf(shape, j) : 0;
    char fileName[16];
    std::snprintf(fileName, sizeof fileName, "B%07d", j + 1);
    base.SetText(records::BaseField::FileName, fileName);
    base.SetText(records::BaseField::LongName, BaseLongName(j));
    // With no groups, the code matches none, in keeping with an entry count of 0.
    base.SetNumber(records::BaseField::Group, shape.groups > 0 ? GroupCode(group) : 'A');
    base.SetNumber(records::BaseField::MaxNo, 500);
    base.SetNumber(records::BaseField::ReadSL, 10);
    base.SetNumber(records::BaseField::WriteSL, 20);
    // The remainder keeps the number within 16 signed bits; base 30,000 starts again at 0.
    base.SetNumber(records::BaseField::QwkNumber, static_cast<std::int16_t>(j % 30000));
    base.SetNumber(records::BaseField::HdCd, 8224);
    AppendRaw(bases, base.Raw());
    // With 255 groups, an even spread and one list per group, bases 0 to 254 get a list and base
    // 255 does not.
    if (shape.groups > 0 && groupLists[static_cast<std::size_t>(group)] < shape.listsPerGroup) {
      ++groupLists[static_cast<std::size_t>(group)];
      WriteWhole(dir / "NETS" / (std::string(fileName) + ".NET"),
                 NetworkListLine(j) + "\r\nWWIVNET @" + std::to_string(j + 1) + "\r\n");
    }
  }
  WriteWhole(dir / "database.cfg", bases);

  std::array<std::uint8_t, records::SystemPaths::kSize> paths{};
  // Covers the whole record, so it must come before the directory field is stored.
  fileio::StoreFixed(std::span(paths).subspan(0, records::SystemPaths::kSize), "");
  const records::RecordField& listDir =
      records::kSystemPathsFields[records::SystemPaths::kNetworkListDirIndex];
  fileio::StoreFixed(std::span(paths).subspan(listDir.offset, listDir.width), "NETS");
  std::string pathBytes;
  AppendRaw(pathBytes, paths);
  WriteWhole(dir / "syspaths.cfg", pathBytes);
}

void WriteEmptyBoard(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  for (const char* name : {"DBGROUP.CFG", "database.cfg", "syspaths.cfg"})
    WriteWhole(dir / name, "");
}

ScratchBoard::ScratchBoard(const BoardShape& shape) : shape_(shape) {
  std::string pattern = (std::filesystem::temp_directory_path() / "brix-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  dir_ = pattern;
  WriteLargeBoard(dir_, shape_);
  // Comes last, after the files are written under the full path.
  std::filesystem::current_path(dir_);
}

// Leaves the directory before removing it. The error codes keep a failure from throwing out of the
// destructor.
ScratchBoard::~ScratchBoard() {
  std::error_code ignored;
  std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
  std::filesystem::remove_all(dir_, ignored);
}

}  // namespace brix::bench
