/*
 * Checks how failures become error codes, from the code's text and number up to real refused
 * system calls. The first tests compare the messages and the errno mapping with tables. The later
 * ones cause real failures through the file types and file operations, and RaisedCode turns each
 * action into a number, 0 when nothing was raised. Actions that need lowered limits or an ordinary
 * account go through RunInChild or RunUnprivileged, which hand that number back to the test. After
 * the failures the directory is inspected, because a refused call must also leave the right files
 * and bytes behind.
 */
#include "fileio/error_code.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fileio/file_ops.hpp"
#include "fileio/posix_error.hpp"
#include "fileio/record_file.hpp"
#include "fileio/text_line_file.hpp"
#include "test_support/raised_code.hpp"
#include "test_support/temp_dir.hpp"
#include "test_support/unprivileged.hpp"

namespace brix::fileio {
namespace {

using namespace std::string_literals;

using test::RaisedCode;

TEST(ErrorCodeTest, MeaningsAndMessages) {
  const std::vector<std::pair<ErrorCode, std::string>> cases = {
      {ErrorCode::IllegalFunctionCall, "illegal function call"},
      {ErrorCode::Overflow, "overflow"},
      {ErrorCode::OutOfMemory, "out of memory"},
      {ErrorCode::BadChannelNumber, "bad channel number"},
      {ErrorCode::FileNotFound, "file not found"},
      {ErrorCode::BadFileMode, "bad file mode"},
      {ErrorCode::FileAlreadyOpen, "file already open"},
      {ErrorCode::BadRecordLength, "bad record length"},
      {ErrorCode::DiskFull, "disk full"},
      {ErrorCode::InputPastEnd, "input past end of file"},
      {ErrorCode::BadRecordNumber, "bad record number"},
      {ErrorCode::BadFileName, "bad file name"},
      {ErrorCode::TooManyFiles, "too many files"},
      {ErrorCode::PermissionDenied, "permission denied"},
      {ErrorCode::PathFileAccessError, "path/file access error"},
      {ErrorCode::PathNotFound, "path not found"},
  };
  for (const auto& [code, meaning] : cases) {
    EXPECT_EQ(ErrorMeaning(code), meaning) << static_cast<int>(code);
  }
  // The text is the meaning, the number in parentheses, then a colon and the file name. With an
  // empty name the colon goes too, as in "overflow (6)".
  const FileError named(ErrorCode::FileNotFound, "DATABASE.CFG");
  EXPECT_STREQ(named.what(), "file not found (53): DATABASE.CFG");
  EXPECT_EQ(named.FileName(), "DATABASE.CFG");
  EXPECT_EQ(named.Code(), ErrorCode::FileNotFound);
  EXPECT_STREQ(FileError(ErrorCode::Overflow, "").what(), "overflow (6)");
  // The numeric values are part of what is checked, since they appear in messages and are compared
  // as plain integers in the tests below.
  EXPECT_EQ(static_cast<int>(ErrorCode::InputPastEnd), 62);
  EXPECT_EQ(static_cast<int>(ErrorCode::PathNotFound), 76);
}

TEST(ErrnoMappingTest, MapsEachHostFailure) {
  test::TempDir dir;
  // Neither file is created; the two paths differ in whether the parent directory exists.
  const std::string inExistingDir = dir / "DATABASE.CFG";
  const std::string inMissingDir = dir / "NODIR/DATABASE.CFG";
  struct Case {
    int errnoValue;
    std::string path;
    ErrorCode code;
  };
  // ENOENT alone does not tell a missing file from a missing directory, so the path decides. A
  // bare name counts as a missing file, while DATABASE.CFG/x has a parent that does not exist and
  // gives PathNotFound. The remaining rows reuse one path and vary only the errno.
  const std::vector<Case> cases = {
      {ENOENT, inExistingDir, ErrorCode::FileNotFound},
      {ENOENT, "database.cfg", ErrorCode::FileNotFound},
      {ENOENT, inMissingDir, ErrorCode::PathNotFound},
      {ENOENT, dir / "DATABASE.CFG/x", ErrorCode::PathNotFound},
      {ENOTDIR, inExistingDir, ErrorCode::PathNotFound},
      {EACCES, inExistingDir, ErrorCode::PathFileAccessError},
      {EPERM, inExistingDir, ErrorCode::PathFileAccessError},
      {EROFS, inExistingDir, ErrorCode::PathFileAccessError},
      {EISDIR, inExistingDir, ErrorCode::PathFileAccessError},
      {EIO, inExistingDir, ErrorCode::PathFileAccessError},
      {EMFILE, inExistingDir, ErrorCode::TooManyFiles},
      {ENFILE, inExistingDir, ErrorCode::TooManyFiles},
      {ENOSPC, inExistingDir, ErrorCode::DiskFull},
      {EDQUOT, inExistingDir, ErrorCode::DiskFull},
      {EFBIG, inExistingDir, ErrorCode::DiskFull},
      {ENOMEM, inExistingDir, ErrorCode::OutOfMemory},
      {ENAMETOOLONG, inExistingDir, ErrorCode::BadFileName},
      {EINVAL, inExistingDir, ErrorCode::BadFileName},
      {ELOOP, inExistingDir, ErrorCode::BadFileName},
      {EBUSY, inExistingDir, ErrorCode::PermissionDenied},
      {ETXTBSY, inExistingDir, ErrorCode::PermissionDenied},
      {EWOULDBLOCK, inExistingDir, ErrorCode::PermissionDenied},
      {EBADF, inExistingDir, ErrorCode::BadChannelNumber},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorFromErrno(c.errnoValue, c.path), c.code)
        << "errno " << c.errnoValue << " on " << c.path;
  }
}

// Real failures of real calls, each with the code it must raise.
TEST(ErrnoMappingTest, RealFailuresRaiseTheirCodes) {
  test::TempDir dir;
  dir.Write("FILE.TXT", "x");
  dir.MakeDir("SUB");
  ::symlink((dir / "LOOP").c_str(), (dir / "LOOP").c_str());
  // 300 bytes is over the 255 that common Linux file systems allow for one component, so the host
  // refuses the name with ENAMETOOLONG.
  const std::string longComponent(300, 'n');
  struct Case {
    const char* what;
    std::function<void()> action;
    ErrorCode code;
  };
  // The s suffix on the zero-byte name matters: a plain literal would end at DATA and test an
  // ordinary name instead.
  const std::vector<Case> cases = {
      {"input of a missing file", [&] { TextLineFile::OpenInput(dir / "MISSING.NET"); },
       ErrorCode::FileNotFound},
      {"record file in a missing directory",
       [&] { RecordFile::Open(dir / "NODIR/DATABASE.CFG", 131, Access::ReadWrite); },
       ErrorCode::PathNotFound},
      {"a file used as a directory",
       [&] { RecordFile::Open(dir / "FILE.TXT/DATABASE.CFG", 131, Access::ReadOnly); },
       ErrorCode::PathNotFound},
      {"a name holding a zero byte",
       [&] { RecordFile::Open(dir / "DATA\0BASE.CFG"s, 131, Access::ReadOnly); },
       ErrorCode::BadFileName},
      {"a component too long", [&] { TextLineFile::OpenOutput(dir / longComponent); },
       ErrorCode::BadFileName},
      {"a symbolic link loop", [&] { TextLineFile::OpenInput(dir / "LOOP"); },
       ErrorCode::BadFileName},
      {"deleting a missing file", [&] { DeleteFile(dir / "MISSING.DAT"); },
       ErrorCode::FileNotFound},
      {"input of a directory", [&] { TextLineFile::OpenInput(dir / "SUB"); },
       ErrorCode::PathFileAccessError},
      {"output to a directory", [&] { TextLineFile::OpenOutput(dir / "SUB"); },
       ErrorCode::PathFileAccessError},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RaisedCode(c.action), static_cast<int>(c.code)) << c.what;
  }
  // No refused call may leave anything behind: no NODIR, no MISSING.NET. LOOP is listed as the
  // link itself, since it leads to no file.
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"FILE.TXT", "LOOP", "SUB"}));
}

TEST(ErrnoMappingTest, DeniedAccessRaisesPathFileAccessError) {
  test::TempDir dir;
  dir.MakeDir("LOCKED");
  dir.Write("LOCKED/DATABASE.CFG", "old");
  // The file is written before the modes are tightened, as an ordinary account could not create it
  // in a directory with mode 0555.
  dir.Chmod("LOCKED/DATABASE.CFG", 0444);
  dir.Chmod("LOCKED", 0555);
  struct Case {
    const char* what;
    std::function<void()> action;
  };
  // Two different permissions are at work. Creating and deleting are refused by the directory's
  // 0555, opening the existing file for writing by its own 0444.
  const std::vector<Case> cases = {
      {"creating a record file",
       [&] { RecordFile::Open(dir / "LOCKED/DBGROUP.CFG", 128, Access::ReadOnly); }},
      {"opening a read-only file for writing",
       [&] { RecordFile::Open(dir / "LOCKED/DATABASE.CFG", 131, Access::ReadWrite); }},
      {"creating a text file", [&] { TextLineFile::OpenOutput(dir / "LOCKED/nettemp.dat"); }},
      {"deleting a file", [&] { DeleteFile(dir / "LOCKED/DATABASE.CFG"); }},
      {"replacing a file", [&] { ReplaceFile(dir / "LOCKED/DATABASE.CFG", "new"); }},
  };
  for (const auto& c : cases) {
    // Root is not held back by permission bits, so the same actions could succeed in a root run
    // without the change of account.
    EXPECT_EQ(test::RunUnprivileged([&] { return RaisedCode(c.action); }),
              static_cast<int>(ErrorCode::PathFileAccessError))
        << c.what;
  }
  EXPECT_EQ(dir.Entries("LOCKED"), (std::vector<std::string>{"DATABASE.CFG"}));
  EXPECT_EQ(dir.Read("LOCKED/DATABASE.CFG"), "old");
  // Reading is still allowed.
  EXPECT_EQ(test::RunUnprivileged([&] {
              return RaisedCode([&] {
                auto file = RecordFile::Open(dir / "LOCKED/DATABASE.CFG", 3, Access::ReadOnly);
                // The three bytes of "old" make one record at length 3. Any other count is thrown
                // as an error, so the result is no longer 0 and the outer check fails.
                if (file.RecordCount() != 1) throw FileError(ErrorCode::BadRecordLength, "");
              });
            }),
            0);
}

TEST(ErrnoMappingTest, NoFreeHandleRaisesTooManyFiles) {
  test::TempDir dir;
  dir.Write("DATABASE.CFG", "");
  const int result = test::RunInChild([&] {
    // The sanitizers check an exception's type once and need descriptors to do so: raise one
    // while descriptors are still free.
    if (RaisedCode([&] { TextLineFile::OpenInput(dir / "MISSING.NET"); }) == 0) return 251;
    // Both the soft and the hard limit are lowered, and an ordinary process cannot raise a hard
    // limit again, so this has to stay inside the child.
    const rlimit limit{32, 32};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return 250;
    // Copies descriptor 0 until the kernel refuses, which leaves no free descriptor for the open
    // that follows.
    while (::dup(0) >= 0) {
    }
    return RaisedCode([&] { RecordFile::Open(dir / "DATABASE.CFG", 131, Access::ReadWrite); });
  });
  // The values 250 and 251 returned above mark a setup step that failed, so a mismatch here shows
  // which one it was.
  EXPECT_EQ(result, static_cast<int>(ErrorCode::TooManyFiles));
}

// A file size limit makes the kernel refuse writes as a full disk would.
TEST(ErrnoMappingTest, RefusedWritesRaiseDiskFullAndKeepOldBytes) {
  test::TempDir dir;
  dir.Write("DATABASE.CFG", std::string(8, 'o'));
  dir.Write("LIST.NET", "old\r\n");
  dir.Write("LINKED.NET", "old\r\n");
  // The second hard link sets this file apart from LIST.NET. Swapping in a new file under one name
  // would leave the other name on the old bytes, hence the case labelled in-place.
  ASSERT_EQ(::link((dir / "LINKED.NET").c_str(), (dir / "LINK2.NET").c_str()), 0);
  struct Case {
    const char* what;
    std::function<void()> action;
  };
  const std::vector<Case> cases = {
      {"a record beyond the limit",
       [&] {
         auto file = RecordFile::Open(dir / "DATABASE.CFG", 8, Access::ReadWrite);
         const std::vector<std::uint8_t> record(8, 'n');
         // Record 3 at length 8 starts at byte (3 - 1) * 8 = 16, exactly at the limit, so not one
         // byte of it can be written and the file keeps its 8 old bytes.
         file.Write(3, record);
       }},
      {"a text file closed beyond the limit",
       [&] {
         auto file = TextLineFile::OpenOutput(dir / "nettemp.dat");
         file.WriteTextLine(std::string(100, 'x'));
         // The line and its ending come to 102 bytes against a limit of 16. Closing inside the
         // action makes the refusal surface where RaisedCode can see it.
         file.Close();
       }},
      {"a replacement beyond the limit",
       [&] { ReplaceFile(dir / "LIST.NET", std::string(100, 'n')); }},
      {"an in-place replacement beyond the limit",
       [&] { ReplaceFile(dir / "LINKED.NET", std::string(100, 'n')); }},
  };
  for (const auto& c : cases) {
    // SIGXFSZ would by default kill the child at the refused write. Once it is ignored, the write
    // fails with EFBIG instead, which maps to DiskFull.
    const int result = test::RunInChild([&] {
      ::signal(SIGXFSZ, SIG_IGN);
      // The limit is in bytes. The files written beforehand hold 8 and 5 bytes, so they fit and
      // only the new data goes past it.
      const rlimit limit{16, 16};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 250;
      return RaisedCode(c.action);
    });
    EXPECT_EQ(result, static_cast<int>(ErrorCode::DiskFull)) << c.what;
  }
  EXPECT_EQ(dir.Read("DATABASE.CFG"), std::string(8, 'o'));
  EXPECT_EQ(dir.Read("LIST.NET"), "old\r\n");
  // The in-place case must also keep the old content, although there is no separate new file that
  // could simply be thrown away.
  EXPECT_EQ(dir.Read("LINKED.NET"), "old\r\n");
  // nettemp.dat stays because opening for output creates it before the write is refused. The exact
  // list also shows that a failed replacement leaves no extra file.
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"DATABASE.CFG", "LINK2.NET", "LINKED.NET",
                                                     "LIST.NET", "nettemp.dat"}));
}

}  // namespace
}  // namespace brix::fileio
