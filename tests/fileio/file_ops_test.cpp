/*
 * Exercises deletion, bounded whole-file reading and whole-file replacement on real files in a
 * scratch directory. The tests seed files through TempDir, call the function on a path inside it,
 * then read back bytes, modes, owners and the directory listing, where a leftover temporary would
 * show as an extra entry. Failures are compared as error codes, caught as FileError or turned into
 * an int by RaisedCode, a form that can also be handed back from RunUnprivileged. The two tests
 * that need a file of another owner skip themselves unless run as root.
 */
#include "fileio/file_ops.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fileio/error_code.hpp"
#include "test_support/raised_code.hpp"
#include "test_support/temp_dir.hpp"
#include "test_support/unprivileged.hpp"

namespace brix::fileio {
namespace {

using namespace std::string_literals;

using test::RaisedCode;

// Sets the umask for one test and puts the old one back.
class UmaskGuard {
 public:
  // umask() returns the previous mask while setting the new one, so one call both applies and
  // saves. The mask belongs to the whole process, and without the restore it would leak into later
  // tests.
  explicit UmaskGuard(mode_t mask) : old_(::umask(mask)) {}
  ~UmaskGuard() { ::umask(old_); }

 private:
  mode_t old_;
};

TEST(DeleteFileTest, DeletesOrRaises) {
  test::TempDir dir;
  dir.Write("nettemp.dat", "x");
  dir.MakeDir("SUB");
  // The file was written in lower case, so this delete succeeds only if the name is matched
  // ignoring case.
  DeleteFile(dir / "NETTEMP.DAT");
  EXPECT_FALSE(dir.Exists("nettemp.dat"));
  struct Case {
    std::string name;
    ErrorCode code;
  };
  // The first row relies on the delete above having removed the file. A missing directory gives a
  // different code from a missing file, and a directory is refused.
  const std::vector<Case> cases = {
      {dir / "nettemp.dat", ErrorCode::FileNotFound},
      {dir / "NODIR/nettemp.dat", ErrorCode::PathNotFound},
      {dir / "SUB", ErrorCode::PathFileAccessError},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RaisedCode([&] { DeleteFile(c.name); }), static_cast<int>(c.code)) << c.name;
  }
  EXPECT_TRUE(dir.Exists("SUB"));
}

TEST(ReadWholeFileTest, ReadsAFileWithinItsBoundAndRefusesALongerOneUnread) {
  struct Case {
    std::string bytes;
    std::size_t most;
    bool refused;
  };
  // The bound is inclusive: 6 bytes with a bound of 6 are returned, with a bound of 5 they are
  // refused. An empty file passes even a bound of 0. CR and LF must come back untranslated.
  const Case cases[] = {
      {"", 0, false},
      {"A\r\nB\r\n", 6, false},
      {"A\r\nB\r\n", 5, true},
      {std::string(20000, 'x'), 20000, false},
      {std::string(20001, 'x'), 20000, true},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    dir.Write("LIST.NET", c.bytes);
    const std::string what =
        std::to_string(c.bytes.size()) + " bytes, at most " + std::to_string(c.most);
    if (!c.refused) {
      EXPECT_EQ(ReadWholeFile(dir / "LIST.NET", c.most), c.bytes) << what;
      continue;
    }
    try {
      ReadWholeFile(dir / "LIST.NET", c.most);
      // Reached only when the read returned instead of throwing; without it a missing refusal
      // would pass unnoticed.
      ADD_FAILURE() << what << ": not refused";
    } catch (const FileError& error) {
      EXPECT_EQ(error.Code(), ErrorCode::OutOfMemory) << what;
      EXPECT_EQ(error.FileName(), dir / "LIST.NET");
      EXPECT_EQ(error.Refusal(), "is " + std::to_string(c.bytes.size()) + " bytes, more than the " +
                                     std::to_string(c.most) + " bytes brixdbm reads");
    }
  }
  test::TempDir dir;
  // A missing file is an empty optional, not an error, which keeps it distinct from an empty file.
  EXPECT_EQ(ReadWholeFile(dir / "NONE.NET", 10), std::nullopt);
  // A length that claims less than the file gives: the bound holds for the bytes read.
  EXPECT_EQ(test::CodeOfFailure([] { ReadWholeFile("/proc/self/maps", 5); }),
            ErrorCode::OutOfMemory);
}

TEST(ReplaceFileTest, WritesExactlyTheBytes) {
  test::TempDir dir;
  // The s suffix on the third entry keeps its embedded NUL; a plain literal would end at "a". That
  // entry also holds 0x1A and 0xFF, which must pass through as ordinary bytes.
  const std::vector<std::string> contents = {
      "",
      "FIDONET\r\n",
      "a\0b\r\n\x1A\xFF\n"s,
      std::string(300000, 'z'),
  };
  for (const auto& bytes : contents) {
    // The 14 old bytes are longer than the first three contents and shorter than the last, so a
    // tail left uncut would show.
    dir.Write("GENERAL.NET", "old contents\r\n");
    ReplaceFile(dir / "GENERAL.NET", bytes);
    EXPECT_EQ(dir.Read("GENERAL.NET"), bytes) << "length " << bytes.size();
    ReplaceFile(dir / "NEW.NET", bytes);
    EXPECT_EQ(dir.Read("NEW.NET"), bytes) << "length " << bytes.size();
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"GENERAL.NET", "NEW.NET"}));
    // Removing the new file makes the next round create it again rather than replace it.
    DeleteFile(dir / "NEW.NET");
  }
}

TEST(ReplaceFileTest, KeepsPermissionBitsOrUsesTheUmask) {
  test::TempDir dir;
  UmaskGuard umask(022);
  // Under mask 022 a newly made file would lose the group write bit of 0664 and come out as 0644,
  // so the old mode has to be carried over explicitly.
  for (mode_t mode : {0600, 0640, 0664, 0755, 0604}) {
    dir.Write("GENERAL.NET", "old");
    dir.Chmod("GENERAL.NET", mode);
    ReplaceFile(dir / "GENERAL.NET", "new");
    EXPECT_EQ(dir.Mode("GENERAL.NET"), mode) << std::oct << mode;
  }
  ReplaceFile(dir / "FRESH.NET", "new");
  // With no old file to copy from, the mode is 0666 less the mask: 0644 under 022, and 0600 under
  // 077 below.
  EXPECT_EQ(dir.Mode("FRESH.NET"), 0644u);
  // Nested inside the first guard. Destruction runs in reverse order, so 022 comes back first and
  // then the mask the test started with.
  UmaskGuard tighter(077);
  ReplaceFile(dir / "PRIVATE.NET", "new");
  EXPECT_EQ(dir.Mode("PRIVATE.NET"), 0600u);
}

TEST(ReplaceFileTest, FindsTheExistingFileIgnoringCase) {
  test::TempDir dir;
  dir.MakeDir("NETS");
  dir.Write("NETS/GENERAL.NET", "old");
  // Backslashes act as separators, and both the directory and the file differ in case from the
  // disk. The listing below proves that no second, lower-case file was made.
  ReplaceFile(dir.Path().string() + "\\nets\\general.net", "new\r\n");
  EXPECT_EQ(dir.Entries("NETS"), (std::vector<std::string>{"GENERAL.NET"}));
  EXPECT_EQ(dir.Read("NETS/GENERAL.NET"), "new\r\n");
}

TEST(ReplaceFileTest, RewritesTheTargetOfASymbolicLink) {
  test::TempDir dir;
  dir.Write("REAL.NET", "old");
  // The link text is relative, so it resolves against the directory that holds the link.
  ASSERT_EQ(::symlink("REAL.NET", (dir / "LINK.NET").c_str()), 0);
  ReplaceFile(dir / "LINK.NET", "new");
  struct stat info {};
  // lstat() describes the link itself; stat() would follow it and could not tell whether the link
  // had been replaced by a regular file.
  ASSERT_EQ(::lstat((dir / "LINK.NET").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(dir.Read("REAL.NET"), "new");
}

TEST(ReplaceFileTest, KeepsTheOwnerWhenPrivileged) {
  if (::geteuid() != 0) GTEST_SKIP() << "only a privileged process can keep another owner";
  test::TempDir dir;
  dir.Write("GENERAL.NET", "old");
  ASSERT_EQ(::chown((dir / "GENERAL.NET").c_str(), test::kUnprivilegedId, test::kUnprivilegedId),
            0);
  ReplaceFile(dir / "GENERAL.NET", "new");
  struct stat info {};
  ASSERT_EQ(::stat((dir / "GENERAL.NET").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, test::kUnprivilegedId);
  EXPECT_EQ(info.st_gid, test::kUnprivilegedId);
}

TEST(ReplaceFileTest, KeepsOtherHardLinksSharingTheFile) {
  test::TempDir dir;
  dir.Write("GENERAL.NET", "old contents\r\n");
  ASSERT_EQ(::link((dir / "GENERAL.NET").c_str(), (dir / "OTHER.NET").c_str()), 0);
  // The lengths go from 14 bytes to 21, 5 and 0, covering growth, shrinking and emptying. Renaming
  // a fresh file over GENERAL.NET would leave OTHER.NET with the old bytes, so both names are
  // read.
  for (const std::string bytes : {"longer new contents\r\n", "new\r\n", ""}) {
    ReplaceFile(dir / "GENERAL.NET", bytes);
    EXPECT_EQ(dir.Read("GENERAL.NET"), bytes);
    EXPECT_EQ(dir.Read("OTHER.NET"), bytes);
  }
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"GENERAL.NET", "OTHER.NET"}));
}

TEST(ReplaceFileTest, AnotherOwnersFileStaysTheirs) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a file of another owner";
  test::TempDir dir;
  // Open modes on directory and file let the unprivileged process write to either. A newly made
  // file would belong to that process, so an owner of 0 afterwards shows that the existing file
  // was kept.
  dir.MakeDir("NETS", 0777);
  dir.Write("NETS/GENERAL.NET", "old");
  dir.Chmod("NETS/GENERAL.NET", 0666);
  const int result = test::RunUnprivileged(
      [&] { return RaisedCode([&] { ReplaceFile(dir / "NETS/GENERAL.NET", "new contents"); }); });
  EXPECT_EQ(result, 0);
  struct stat info {};
  ASSERT_EQ(::stat((dir / "NETS/GENERAL.NET").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 0u);
  // The mask drops the file type bits of st_mode, leaving the permission and set-id bits.
  EXPECT_EQ(info.st_mode & 07777, 0666u);
  EXPECT_EQ(dir.Read("NETS/GENERAL.NET"), "new contents");
  EXPECT_EQ(dir.Entries("NETS"), (std::vector<std::string>{"GENERAL.NET"}));
}

TEST(ReplaceFileTest, FailureLeavesTheOldFileAndNoTemporary) {
  struct Case {
    const char* what;
    mode_t dirMode;                 // of NETS
    std::optional<mode_t> oldMode;  // NETS/GENERAL.NET holds "old" with this mode, if set
    std::string name;               // within the scratch directory
    ErrorCode code;
  };
  // The read-only file sits in a writable directory, where a rename over it would be permitted, so
  // the refusal has to follow the file's own mode. The last row aims at NETS itself, which must
  // stay an empty directory.
  const std::vector<Case> cases = {
      {"directory not writable", 0555, 0666, "NETS/GENERAL.NET", ErrorCode::PathFileAccessError},
      {"new file, directory not writable", 0555, std::nullopt, "NETS/GENERAL.NET",
       ErrorCode::PathFileAccessError},
      {"old file not writable", 0777, 0444, "NETS/GENERAL.NET", ErrorCode::PathFileAccessError},
      {"directory missing", 0777, std::nullopt, "NETS/NODIR/GENERAL.NET", ErrorCode::PathNotFound},
      {"name is a directory", 0777, std::nullopt, "NETS", ErrorCode::PathFileAccessError},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    dir.MakeDir("NETS");
    // The file is made before the directory gets its mode, because 0555 would stop an ordinary
    // user from creating it.
    if (c.oldMode) {
      dir.Write("NETS/GENERAL.NET", "old");
      dir.Chmod("NETS/GENERAL.NET", *c.oldMode);
    }
    dir.Chmod("NETS", c.dirMode);
    // Root passes permission checks, so the replacement has to run unprivileged for these modes to
    // matter.
    const int result = test::RunUnprivileged(
        [&] { return RaisedCode([&] { ReplaceFile(dir / c.name, "new"); }); });
    EXPECT_EQ(result, static_cast<int>(c.code)) << c.what;
    const std::vector<std::string> expected =
        c.oldMode ? std::vector<std::string>{"GENERAL.NET"} : std::vector<std::string>{};
    EXPECT_EQ(dir.Entries("NETS"), expected) << c.what;
    if (c.oldMode) {
      EXPECT_EQ(dir.Read("NETS/GENERAL.NET"), "old") << c.what;
      EXPECT_EQ(dir.Mode("NETS/GENERAL.NET"), *c.oldMode) << c.what;
    }
  }
}

// A temporary file's name planned beforehand, for a journal to record, is not looked up: the
// file's O_EXCL making is its test. Taken by then, the making fails as that name's own failure,
// nothing written and the file that holds the name left as it is.
TEST(ReplaceFileTest, APlannedTemporaryNameTakenOnDiskFailsWithNothingWritten) {
  test::TempDir dir;
  dir.MakeDir("NETS");
  dir.Write("NETS/GENERAL.NET", "old");
  const HostDirectory nets = HostDirectory::Open(dir / "NETS", "NETS");
  const ReplacePlan plan = PlanReplace(nets, "GENERAL.NET", "NETS\\GENERAL.NET", true);
  // rfind() with position 0 can match only at the start, which makes this a prefix test.
  ASSERT_EQ(plan.temporary.rfind(".brix-new-", 0), 0u);
  // The name is taken between planning and replacing, the gap in which a planned name can go
  // stale.
  dir.Write("NETS/" + plan.temporary, "another's");
  EXPECT_THROW(ReplaceFile(nets, "GENERAL.NET", "NETS\\GENERAL.NET", "new", plan),
               TemporaryNameTaken);
  EXPECT_EQ(dir.Read("NETS/GENERAL.NET"), "old");
  EXPECT_EQ(dir.Read("NETS/" + plan.temporary), "another's");
  // The old file and the other one are the two entries, so no further temporary was made under a
  // different name.
  EXPECT_EQ(dir.Entries("NETS").size(), 2u);
}

}  // namespace
}  // namespace brix::fileio
