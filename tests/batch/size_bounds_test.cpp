// The real binary on files whose length claims more than the program takes in: sparse files
// (ftruncate: they claim gigabytes and use no disk) are refused whole, by name and size, and the
// child's peak memory stays small.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "batch/batch_support.hpp"
#include "records/group_record.hpp"
#include "records/message_base_record.hpp"
#include "records/network_list_file.hpp"
#include "test_support/board_records.hpp"
#include "test_support/temp_board.hpp"

namespace brix::batch {
namespace {

using brix::testing::RecordBytes;
using brix::testing::TempBoard;

// Far above a refusal's needs (tens of MB, most of it the sanitizers' own), far below what
// sizing memory by the claim took (gigabytes).
constexpr long kMostKilobytes = 200 * 1024;

struct MeasuredRun {
  testing::Run run;
  long maxRssKilobytes = -1;
};

// The binary with `args` in `dir`, `input` on standard input, measured by wait4: this child's
// peak resident memory alone. With `cpuSeconds`, the child is killed past that much CPU time.
MeasuredRun RunMeasured(const std::filesystem::path& dir, std::vector<std::string> args,
                        const std::string& input = "", rlim_t cpuSeconds = 0) {
  const test::TempDir io;
  const std::string in_ = io / "in";
  const std::string out = io / "out";
  const std::string err = io / "err";
  io.Write("in", input);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const struct rlimit cpu { cpuSeconds, cpuSeconds };
    if (cpuSeconds != 0) ::setrlimit(RLIMIT_CPU, &cpu);
    const int in = ::open(in_.c_str(), O_RDONLY);
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || o < 0 || e < 0 || ::chdir(dir.c_str()) != 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(o, 1);
    ::dup2(e, 2);
    std::vector<char*> argv{const_cast<char*>(BRIX_BINARY)};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(BRIX_BINARY, argv.data());
    ::_exit(127);
  }
  MeasuredRun measured;
  int raw = 0;
  struct rusage usage {};
  if (pid < 0 || ::wait4(pid, &raw, 0, &usage) != pid) return measured;
  measured.run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  measured.run.out = testing::Slurp(out);
  measured.run.err = testing::Slurp(err);
  measured.maxRssKilobytes = usage.ru_maxrss;
  return measured;
}

// Each file of the board with its length and modification time, the program's own lock
// directory left out. Not the bytes: the sparse files claim gigabytes.
std::map<std::string, std::pair<std::uint64_t, std::int64_t>> BoardFilesOf(
    const std::filesystem::path& dir) {
  std::map<std::string, std::pair<std::uint64_t, std::int64_t>> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string name = entry.path().lexically_relative(dir).string();
    if (name.starts_with(".brixdbm")) continue;
    struct stat info {};
    ::lstat(entry.path().c_str(), &info);
    files[name] = {static_cast<std::uint64_t>(info.st_size),
                   info.st_mtim.tv_sec * 1'000'000'000 + info.st_mtim.tv_nsec};
  }
  return files;
}

// A file of `size` bytes that holds no data blocks.
void MakeSparse(const std::filesystem::path& path, std::uint64_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0) << path;
  ::close(fd);
}

TEST(SizeBoundsTest, ARecordFileBeyondItsBoundIsRefusedByNameAndSizeInEveryBatchMode) {
  struct Case {
    const char* file;
    std::uint64_t size;
    const char* most;
  };
  constexpr std::uint64_t kGiB = 1024ull * 1024 * 1024;
  const Case cases[] = {
      {"database.cfg", 10 * kGiB, "1000000 records"},
      // The record count no longer fits 32 bits.
      {"database.cfg", 300 * kGiB, "1000000 records"},
      // One record over: the bound is exact.
      {"database.cfg", 1'000'001ull * records::MessageBaseRecord::kSize, "1000000 records"},
      {"DBGROUP.CFG", 65'537ull * records::GroupRecord::kSize, "65536 records"},
  };
  const std::vector<std::vector<std::string>> modes = {
      {"--dump"}, {"--check"}, {"--apply", "-", "--dry-run"}, {"--apply", "-"}};
  for (const Case& c : cases) {
    TempBoard board;
    MakeSparse(board.Dir() / c.file, c.size);
    const auto before = BoardFilesOf(board.Dir());
    for (const std::vector<std::string>& args : modes) {
      const std::string what = std::string(c.file) + " of " + std::to_string(c.size) + " bytes, " +
                               args[0] + (args.size() > 2 ? " " + args[2] : "");
      const MeasuredRun measured = RunMeasured(board.Dir(), args);
      EXPECT_EQ(measured.run.status, 1) << what << "\n" << measured.run.err;
      const std::string expected = "brixdbm: cannot read " + std::string(c.file) + ": it is " +
                                   std::to_string(c.size) + " bytes, more than the " + c.most +
                                   " brixdbm reads (error 7)";
      EXPECT_NE(measured.run.err.find(expected), std::string::npos) << what << "\n"
                                                                    << measured.run.err;
      EXPECT_EQ(measured.run.out, "") << what;
      EXPECT_GT(measured.maxRssKilobytes, 0) << what;
      EXPECT_LT(measured.maxRssKilobytes, kMostKilobytes) << what;
      EXPECT_EQ(BoardFilesOf(board.Dir()), before) << what;
    }
  }
}

// The journal, the program's own file that the board's account may still make sparse: one
// beyond its bound is refused unread by every mode that reads it, and one just under it is
// read without ever holding it whole in memory for the empty apply that only needs its last
// entry.
TEST(SizeBoundsTest, ASparseJournalBeyondItsBoundIsRefusedUnread) {
  constexpr std::uint64_t kMost = 1024ull * 1024 * 1024;
  struct Case {
    const char* file;
    std::vector<std::string> args;
    std::string input;
  };
  const Case cases[] = {
      {"journal", {"--apply", "-"}, R"({"bases":[]})"},
      {"journal", {"--history"}, ""},
      {"journal.1", {"--history"}, ""},
  };
  for (const Case& c : cases) {
    TempBoard board;
    board.Write("database.cfg", RecordBytes(std::vector{testing::FullBase({})}));
    board.MakeDir(".brixdbm");
    MakeSparse(board.Dir() / ".brixdbm" / c.file, 3 * kMost);
    const auto before = BoardFilesOf(board.Dir());
    const std::string what = std::string(c.file) + " " + c.args[0];
    const MeasuredRun measured = RunMeasured(board.Dir(), c.args, c.input);
    EXPECT_NE(measured.run.status, 0) << what;
    const std::string expected = ".brixdbm/" + std::string(c.file) + ": it is " +
                                 std::to_string(3 * kMost) + " bytes, more than the " +
                                 std::to_string(kMost) + " bytes brixdbm reads (error 7)";
    EXPECT_NE(measured.run.err.find(expected), std::string::npos) << what << "\n"
                                                                  << measured.run.err;
    EXPECT_GT(measured.maxRssKilobytes, 0) << what;
    EXPECT_LT(measured.maxRssKilobytes, kMostKilobytes) << what;
    EXPECT_EQ(BoardFilesOf(board.Dir()), before) << what;
    EXPECT_EQ(std::filesystem::file_size(board.Dir() / ".brixdbm" / c.file), 3 * kMost) << what;
  }
}

// Headers every twelve bytes, each claiming the rest of the file with a wrong checksum: a scan
// that summed what each one claims would take hours over these 4 MiB; the apply reads past them
// and writes its entry after them well within a few seconds of CPU time.
TEST(SizeBoundsTest, AJournalOfHeadersClaimingTheRestIsReadInLinearTime) {
  constexpr std::size_t kSize = 4 * 1024 * 1024;
  std::string crafted;
  for (std::size_t at = 0; at + 12 <= kSize; at += 12) {
    const auto rest = static_cast<std::uint32_t>(kSize - at - 12);
    crafted += "BXJ1";
    for (int i = 0; i < 4; ++i) crafted += static_cast<char>((rest >> (8 * i)) & 0xFF);
    crafted += std::string(4, '\0');
  }
  TempBoard board;
  board.Write("database.cfg", RecordBytes(std::vector{testing::FullBase({})}));
  board.MakeDir(".brixdbm");
  board.Write(".brixdbm/journal", crafted);
  const MeasuredRun measured = RunMeasured(board.Dir(), {"--apply", "-"}, R"({"bases":[]})", 20);
  EXPECT_EQ(measured.run.status, 0) << measured.run.err;
  EXPECT_LT(measured.maxRssKilobytes, kMostKilobytes);
  const MeasuredRun history = RunMeasured(board.Dir(), {"--history"}, "", 20);
  EXPECT_EQ(history.run.status, 0) << history.run.err;
}

// The board lock of another process, in a lock file that its lines begin and that claims a
// gigabyte more: the refusal names the holder from those lines alone.
TEST(SizeBoundsTest, AHeldLockFileIsReadOnlyAsFarAsItsHoldersLines) {
  TempBoard board;
  board.Write("database.cfg", RecordBytes(std::vector{testing::FullBase({})}));
  board.MakeDir(".brixdbm");
  board.Write(".brixdbm/lock", "pid 4242\nuser alice\nhost node9\n");
  const std::filesystem::path lock = board.Dir() / ".brixdbm/lock";
  std::filesystem::resize_file(lock, 1024ull * 1024 * 1024);
  const int held = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &range), 0);
  const MeasuredRun measured = RunMeasured(board.Dir(), {"--apply", "-"});
  ::close(held);
  EXPECT_EQ(measured.run.status, 3) << measured.run.err;
  EXPECT_NE(measured.run.err.find("is already open in brixdbm process 4242 of alice on node9"),
            std::string::npos)
      << measured.run.err;
  EXPECT_LT(measured.maxRssKilobytes, kMostKilobytes);
}

// A board of one base whose network list file NETS/GENERAL.NET holds `listBytes` bytes.
void MakeBoardWithList(const TempBoard& board, std::uint64_t listBytes) {
  board.Write("syspaths.cfg", testing::SysPathsWith("NETS"));
  board.Write("database.cfg", RecordBytes(std::vector{testing::FullBase(
                                  {{records::BaseField::FileName, "GENERAL"},
                                   {records::BaseField::LongName, "General Chat"}})}));
  board.MakeDir("NETS");
  MakeSparse(board.Dir() / "NETS/GENERAL.NET", listBytes);
}

TEST(SizeBoundsTest, ATooLargeListIsNullInTheDumpAndSaidWithoutBeingRead) {
  constexpr std::uint64_t kSize = 2 * 1024 * 1024;
  TempBoard board;
  MakeBoardWithList(board, kSize);
  const MeasuredRun measured = RunMeasured(board.Dir(), {"--dump"});
  ASSERT_EQ(measured.run.status, 0) << measured.run.err;
  const nlohmann::json report = nlohmann::json::parse(measured.run.out);
  EXPECT_TRUE(report["bases"][0]["networks"].is_null());
  EXPECT_EQ(report["bases"][0]["longName"], "General Chat");
  EXPECT_EQ(measured.run.err,
            "brixdbm: record 1 (General Chat): network list not read: NETS\\GENERAL.NET: it is "
            "2097152 bytes, more than the 1048576 bytes brixdbm reads (error 7)\n");
  EXPECT_LT(measured.maxRssKilobytes, kMostKilobytes);
}

TEST(SizeBoundsTest, TheListBoundIsExact) {
  for (const std::uint64_t size : {std::uint64_t{records::NetworkListFile::kMostBytes},
                                   records::NetworkListFile::kMostBytes + 1}) {
    TempBoard board;
    MakeBoardWithList(board, size);
    const testing::Run run = testing::RunShell(board.Dir(), "BRIX --dump");
    ASSERT_EQ(run.status, 0) << run.err;
    const bool read = size <= records::NetworkListFile::kMostBytes;
    // A list of zero bytes reads as one empty line: the zero bytes are dropped.
    EXPECT_EQ(nlohmann::json::parse(run.out)["bases"][0]["networks"].is_string(), read) << size;
    EXPECT_EQ(run.err.empty(), read) << size << run.err;
  }
}

TEST(SizeBoundsTest, ApplyRefusesToReplaceATooLargeListAndLeavesItAlone) {
  TempBoard board;
  MakeBoardWithList(board, 2 * 1024 * 1024);
  const auto before = BoardFilesOf(board.Dir());
  const std::string input = R"({"bases": [{"record": 1, "readSL": 20, "networks": "A"}]})";
  for (const char* command : {"BRIX --apply - --dry-run", "BRIX --apply -"}) {
    const testing::Run run = testing::RunShell(board.Dir(), command, input);
    EXPECT_EQ(run.status, 1) << command << "\n" << run.err;
    EXPECT_NE(run.err.find("NETS\\GENERAL.NET: it is 2097152 bytes"), std::string::npos)
        << command << "\n"
        << run.err;
    EXPECT_NE(run.err.find("nothing was written"), std::string::npos) << command << run.err;
    EXPECT_EQ(BoardFilesOf(board.Dir()), before) << command;
  }
  // Without a text for the list, the base's other fields are written and the list stays.
  const testing::Run run = testing::RunShell(board.Dir(), "BRIX --apply -",
                                             R"({"bases": [{"record": 1, "readSL": 20}]})");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(std::filesystem::file_size(board.Dir() / "NETS/GENERAL.NET"), 2u * 1024 * 1024);
}

}  // namespace
}  // namespace brix::batch
