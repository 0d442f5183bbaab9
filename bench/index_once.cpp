// Times the index build of a board in this process, round after round, beside its
// yardstick: database.cfg read whole with one read, and the same nettemp.dat bytes written
// with one write. Prints one line per round: "index NS yardstick NS read NS". Kept to the
// record and index calls that every version of the program has, so that the benchmark table
// can run it built from an older tree too.
//
//   bench_index_once BOARD-DIRECTORY ROUNDS

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fileio/record_file.hpp"
#include "fileio/text_line_file.hpp"
#include "records/group_record.hpp"
#include "records/index_entry.hpp"
#include "records/message_base_record.hpp"

namespace {

using Clock = std::chrono::steady_clock;

long long Since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

std::string ReadWhole(const char* name) {
  const int fd = ::open(name, O_RDONLY);
  if (fd < 0) std::abort();
  struct stat info {};
  ::fstat(fd, &info);
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  if (::read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  ::close(fd);
  return bytes;
}

void WriteWhole(const char* name, const std::string& bytes) {
  ::unlink(name);
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) std::abort();
  if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  ::close(fd);
}

void BuildIndex() {
  using brix::fileio::Access;
  using brix::fileio::RecordFile;
  ::unlink("nettemp.dat");
  auto groups =
      RecordFile::Open("DBGROUP.CFG", brix::records::GroupRecord::kSize, Access::ReadWrite);
  auto bases =
      RecordFile::Open("database.cfg", brix::records::MessageBaseRecord::kSize, Access::ReadWrite);
  auto out = brix::fileio::TextLineFile::OpenOutput("nettemp.dat");
  brix::records::WriteIndex(out, groups, bases);
  out.Close();
  groups.Close();
  bases.Close();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s BOARD-DIRECTORY ROUNDS\n", argv[0]);
    return 2;
  }
  std::filesystem::current_path(argv[1]);
  const int rounds = std::atoi(argv[2]);
  BuildIndex();
  const std::string index = ReadWhole("nettemp.dat");
  for (int round = 0; round < rounds; ++round) {
    Clock::time_point start = Clock::now();
    BuildIndex();
    const long long indexNs = Since(start);

    start = Clock::now();
    const std::string bases = ReadWhole("database.cfg");
    WriteWhole("nettemp.dat", index);
    const long long yardstickNs = Since(start);

    start = Clock::now();
    const std::string again = ReadWhole("database.cfg");
    const long long readNs = Since(start);
    if (bases.size() != again.size()) return 1;
    std::printf("index %lld yardstick %lld read %lld\n", indexNs, yardstickNs, readNs);
  }
  ::unlink("nettemp.dat");
  return 0;
}
