// Writes a large board for trying the program by hand:
//
//   bench_make_large_board DIRECTORY GROUPS BASES [even|one] [LISTS]
//
// "even" (the default) spreads the bases over the groups in turn; "one" puts them all in
// the first group. LISTS (1 unless given) is how many of each group's first bases have a
// network list.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "large_board.hpp"

int main(int argc, char** argv) {
  if (argc < 4 || argc > 6) {
    std::fprintf(stderr, "usage: %s DIRECTORY GROUPS BASES [even|one] [LISTS]\n", argv[0]);
    return 2;
  }
  brix::bench::BoardShape shape;
  shape.groups = std::atoi(argv[2]);
  shape.bases = std::atoi(argv[3]);
  const std::string spread = argc >= 5 ? argv[4] : "even";
  if (argc == 6) shape.listsPerGroup = std::atoi(argv[5]);
  if (spread != "even" && spread != "one") {
    std::fprintf(stderr, "the spread is even or one, not %s\n", spread.c_str());
    return 2;
  }
  shape.spread = spread == "one" ? brix::bench::Spread::OneGroup : brix::bench::Spread::Even;
  try {
    brix::bench::WriteLargeBoard(argv[1], shape);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  std::printf("%d groups, %d bases, %d index entries in %s\n", shape.groups, shape.bases,
              brix::bench::EntryCount(shape), argv[1]);
  return 0;
}
