// A file-size limit refuses a write whole, before a byte of it reaches the file: the kernel
// would otherwise cut it short, even inside an existing file.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fileio/file_ops.hpp"
#include "fileio/record_file.hpp"
#include "test_support/raised_code.hpp"
#include "test_support/temp_dir.hpp"

namespace brix::fileio {
namespace {

// The code `action` raises in a child limited to `limit` bytes per file (0: none).
int RaisedUnderLimit(rlim_t limit, const std::function<void()>& action) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit lim{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(99);
    ::_exit(test::RaisedCode(action));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST(SizeLimit, ARecordOrAFileThatWouldCrossTheLimitIsNotWrittenAtAll) {
  test::TempDir dir;
  const std::string records(8 * 131, 'o');  // record 8 ends at byte 1048
  const std::string list = "OLD LIST\r\n";
  const std::vector<std::uint8_t> record(131, 'n');
  struct Case {
    const char* what;
    std::function<void()> action;
    int code;
    std::string records, list;  // the files afterwards
  };
  const std::string recordsWith7 =
      records.substr(0, 6 * 131) + std::string(131, 'n') + records.substr(7 * 131);
  const Case cases[] = {
      {"record 8 crosses 1024",
       [&] { RecordFile::Open(dir / "database.cfg", 131, Access::ReadWrite).Write(8, record); }, 61,
       records, list},
      {"record 7 fits",
       [&] { RecordFile::Open(dir / "database.cfg", 131, Access::ReadWrite).Write(7, record); }, 0,
       recordsWith7, list},
      {"a list of 1025 bytes", [&] { ReplaceFile(dir / "BASE.NET", std::string(1025, 'x')); }, 61,
       records, list},
      {"a list of 1024 bytes", [&] { ReplaceFile(dir / "BASE.NET", std::string(1024, 'x')); }, 0,
       records, std::string(1024, 'x')},
      {"the check alone", [&] { CheckFileSizeLimit(1025, "BASE.NET"); }, 61, records, list},
  };
  for (const Case& c : cases) {
    dir.Write("database.cfg", records);
    dir.Write("BASE.NET", list);
    EXPECT_EQ(RaisedUnderLimit(1024, c.action), c.code) << c.what;
    EXPECT_EQ(dir.Read("database.cfg"), c.records) << c.what;
    EXPECT_EQ(dir.Read("BASE.NET"), c.list) << c.what;
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"BASE.NET", "database.cfg"})) << c.what;
  }
  // Without a limit nothing is refused.
  EXPECT_EQ(RaisedUnderLimit(RLIM_INFINITY, [] { CheckFileSizeLimit(UINT64_MAX, "BIG"); }), 0);
}

}  // namespace
}  // namespace brix::fileio
