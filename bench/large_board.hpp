#pragma once
// Large boards for the benchmarks: any number of groups and bases, the bases spread evenly
// over the groups or all in the first one. Every base has a long name of its own, so that
// Show finds exactly the base that was chosen.

#include <cstdint>
#include <filesystem>
#include <string>

namespace brix::bench {

enum class Spread {
  Even,      // base j (from 0) belongs to group j mod groups
  OneGroup,  // every base in the first group; the others stay empty
};

struct BoardShape {
  int groups = 255;
  int bases = 20000;
  Spread spread = Spread::Even;
  int listsPerGroup = 1;  // the first bases of each group with a network list
};

// The group code of group i (from 0): 1, 2, ... 255, so that 255 groups use every code but
// the zero byte, and the 255th is the passthru group.
std::uint8_t GroupCode(int group);
// The long name of base j (from 0), 32 characters with its trailing blanks.
std::string BaseLongName(int base);
// The first line of the network list that the first base of every group has.
std::string NetworkListLine(int base);

// Writes DBGROUP.CFG, database.cfg, syspaths.cfg (its network list directory "NETS") and a
// network list for each of the first `listsPerGroup` bases of each group into `dir`, which is
// created if missing.
// Whatever the directory held of these files is replaced.
void WriteLargeBoard(const std::filesystem::path& dir, const BoardShape& shape);

// The three files, all empty: the smallest board there is.
void WriteEmptyBoard(const std::filesystem::path& dir);

// How many index entries the board gets (bases whose group exists).
int EntryCount(const BoardShape& shape);

// A large board written into a fresh temporary directory, which becomes the current one;
// removed with everything in it when the board goes.
class ScratchBoard {
 public:
  explicit ScratchBoard(const BoardShape& shape);
  ~ScratchBoard();
  ScratchBoard(const ScratchBoard&) = delete;
  ScratchBoard& operator=(const ScratchBoard&) = delete;

  const std::filesystem::path& Dir() const { return dir_; }
  int Entries() const { return EntryCount(shape_); }

 private:
  BoardShape shape_;
  std::filesystem::path dir_;
};

}  // namespace brix::bench
