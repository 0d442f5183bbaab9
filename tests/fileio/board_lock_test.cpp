// The board lock: one holder per board, whatever path reaches it, named to the one refused; kept
// while the board's files are opened and closed; dropped by the kernel when its process ends.
// And the program's own directory it lives in.

#include "fileio/board_lock.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "fileio/file_ops.hpp"
#include "fileio/process_identity.hpp"
#include "fileio/record_file.hpp"
#include "test_support/temp_dir.hpp"
#include "test_support/unprivileged.hpp"

namespace brix::fileio {
namespace {

OwnDirectory Made(const std::string& board) {
  auto made = OwnDirectory::Make(board);
  if (auto* failed = std::get_if<OwnDirectoryFailure>(&made)) {
    throw std::runtime_error("cannot make .brixdbm: " + std::to_string(failed->error));
  }
  return std::move(std::get<OwnDirectory>(made));
}

bool Taken(const std::variant<BoardLock, BoardLockRefused>& result) {
  return std::holds_alternative<BoardLock>(result);
}

const BoardLockRefused& Refusal(const std::variant<BoardLock, BoardLockRefused>& result) {
  return std::get<BoardLockRefused>(result);
}

TEST(BoardLock, EveryPathToTheBoardMeetsTheOneLockAndTheHolderIsNamed) {
  test::TempDir root;
  root.MakeDir("board");
  std::filesystem::create_directory_symlink(root / "board", root / "link");
  const std::string ways[] = {root / "board", root / "board/", root / "board/.", root / "link",
                              root / "board/../board"};
  const ProcessIdentity me = ThisProcess();
  for (const std::string& first : ways) {
    const OwnDirectory held = Made(first);
    auto lock = BoardLock::TryTake(held);
    ASSERT_TRUE(Taken(lock)) << first;
    for (const std::string& second : ways) {
      const OwnDirectory other = Made(second);
      auto again = BoardLock::TryTake(other);
      ASSERT_FALSE(Taken(again)) << first << " then " << second;
      EXPECT_TRUE(Refusal(again).held) << second;
      ASSERT_TRUE(Refusal(again).holder.has_value()) << second;
      EXPECT_EQ(HolderText(*Refusal(again).holder),
                std::to_string(::getpid()) + " of " + me.user + " on " + me.host);
    }
  }
  EXPECT_EQ(root.Entries("board"), std::vector<std::string>{".brixdbm"});
  EXPECT_EQ(root.Entries("board/.brixdbm"), std::vector<std::string>{"lock"});
}

TEST(BoardLock, KeptWhileTheBoardsFilesAreOpenedWrittenLockedAndClosed) {
  test::TempDir board;
  board.Write("database.cfg", std::string(131, 'x'));
  const OwnDirectory directory = Made(board.Path());
  auto held = BoardLock::TryTake(directory);
  ASSERT_TRUE(Taken(held));
  // What the program and the board software do with the files and the directory itself,
  // locks of their own included.
  {
    RecordFile bases = RecordFile::Open(board / "database.cfg", 131, Access::ReadWrite);
    bases.Write(1, std::vector<std::uint8_t>(131, 'y'));
    bases.Close();
  }
  ReplaceFile(board / "BASE.NET", "NET1\r\n");
  const int fileFd = ::open((board / "database.cfg").c_str(), O_RDWR);
  ASSERT_GE(fileFd, 0);
  struct flock range {};
  range.l_type = F_WRLCK;
  EXPECT_EQ(::fcntl(fileFd, F_OFD_SETLK, &range), 0);
  ::close(fileFd);
  const int dirFd = ::open(board.Path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dirFd, 0);
  ::close(dirFd);

  EXPECT_FALSE(Taken(BoardLock::TryTake(Made(board.Path()))));
}

TEST(BoardLock, AnotherProcessIsNamedByWhatItWroteAndItsEndFreesTheBoard) {
  test::TempDir board;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setenv("SUDO_USER", "alice", 1);
    const OwnDirectory directory = Made(board.Path());
    auto held = BoardLock::TryTake(directory);
    const char answer = Taken(held) ? 'y' : 'n';
    (void)::write(ready[1], &answer, 1);
    ::pause();  // holds the lock until killed
    ::_exit(0);
  }
  ::close(ready[1]);
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(answer, 'y');

  const ProcessIdentity me = ThisProcess();
  EXPECT_EQ(board.Read(".brixdbm/lock"), "pid " + std::to_string(child) + "\nuser " + me.user +
                                             "\nsudo alice\nhost " + me.host + "\n");
  auto refused = BoardLock::TryTake(Made(board.Path()));
  ASSERT_FALSE(Taken(refused));
  ASSERT_TRUE(Refusal(refused).holder.has_value());
  EXPECT_EQ(HolderText(*Refusal(refused).holder),
            std::to_string(child) + " of alice through sudo on " + me.host);

  // A holder that dies without a word (no clean-up of its own) leaves no lock behind, and the
  // file stays for the next one: never two files of that name.
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(Taken(BoardLock::TryTake(Made(board.Path()))));
  EXPECT_TRUE(board.Exists(".brixdbm/lock"));
}

// What another account wrote into the lock file reaches the refusal only as plain name bytes.
TEST(BoardLock, AHoldersLinesAreShownOnlyAsPlainNames) {
  test::TempDir board;
  const OwnDirectory directory = Made(board.Path());
  const OwnDirectory other = Made(board.Path());
  OwnFile file = directory.OpenFile("lock");
  struct flock range {};
  range.l_type = F_WRLCK;
  ASSERT_EQ(::fcntl(file.Fd(), F_OFD_SETLK, &range), 0);
  file.Overwrite("pid 77\nuser ev\x1b[2Jil\nhost no de\x07\n");
  auto refused = BoardLock::TryTake(other);
  ASSERT_TRUE(Refusal(refused).holder.has_value());
  EXPECT_EQ(HolderText(*Refusal(refused).holder), "77 of ev[2Jil on node");
}

TEST(OwnDirectory, ABoardDirectoryWithoutWritePermissionIsRefusedAndNothingMade) {
  test::TempDir root;
  root.MakeDir("board");
  ::chmod((root / "board").c_str(), 0555);
  const int result = test::RunUnprivileged([&] {
    auto made = OwnDirectory::Make(root / "board");
    auto* failed = std::get_if<OwnDirectoryFailure>(&made);
    return failed != nullptr && failed->error == EACCES ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(root.Exists("board/.brixdbm"));

  // Made by another account, the lock file not writable for this one: refused by its reason.
  ::chmod((root / "board").c_str(), 0755);
  {
    auto made = Made(root / "board");
    (void)BoardLock::TryTake(made);
  }
  const int lockResult = test::RunUnprivileged([&] {
    auto made = OwnDirectory::Make(root / "board");
    if (!std::holds_alternative<OwnDirectory>(made)) return 2;
    auto taken = BoardLock::TryTake(std::get<OwnDirectory>(made));
    return !Taken(taken) && !Refusal(taken).held && Refusal(taken).error == EACCES ? 0 : 1;
  });
  EXPECT_EQ(lockResult, 0);
}

TEST(OwnDirectory, ALinkOrAFileOfItsNameIsRefused) {
  test::TempDir root;
  root.MakeDir("board");
  root.MakeDir("elsewhere");
  std::filesystem::create_directory_symlink(root / "elsewhere", root / "board/.brixdbm");
  auto linked = OwnDirectory::Make(root / "board");
  ASSERT_TRUE(std::holds_alternative<OwnDirectoryFailure>(linked));
  EXPECT_EQ(std::get<OwnDirectoryFailure>(linked).error, ENOTDIR);
  EXPECT_EQ(root.Entries("elsewhere"), std::vector<std::string>{});

  std::filesystem::remove(root / "board/.brixdbm");
  root.Write("board/.brixdbm", "");
  auto file = OwnDirectory::Make(root / "board");
  ASSERT_TRUE(std::holds_alternative<OwnDirectoryFailure>(file));
  EXPECT_EQ(std::get<OwnDirectoryFailure>(file).error, ENOTDIR);
}

// A root run gives what it makes to the board directory's owner, with its permission bits (the
// files without the execute ones), so that the board's own account can use it next.
TEST(OwnDirectory, MadeByRootWithTheBoardDirectorysOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make files for another account";
  test::TempDir root;
  root.MakeDir("board");
  ASSERT_EQ(::chown((root / "board").c_str(), test::kUnprivilegedId, test::kUnprivilegedId), 0);
  ASSERT_EQ(::chmod((root / "board").c_str(), 02770), 0);
  const mode_t mask = ::umask(077);
  {
    const OwnDirectory directory = Made(root / "board");
    ASSERT_TRUE(Taken(BoardLock::TryTake(directory)));
  }
  ::umask(mask);
  struct stat dir {
  }, lock{};
  ASSERT_EQ(::stat((root / "board/.brixdbm").c_str(), &dir), 0);
  ASSERT_EQ(::stat((root / "board/.brixdbm/lock").c_str(), &lock), 0);
  EXPECT_EQ(dir.st_uid, test::kUnprivilegedId);
  EXPECT_EQ(dir.st_gid, test::kUnprivilegedId);
  EXPECT_EQ(dir.st_mode & 07777, 0770u);
  EXPECT_EQ(lock.st_uid, test::kUnprivilegedId);
  EXPECT_EQ(lock.st_gid, test::kUnprivilegedId);
  EXPECT_EQ(lock.st_mode & 07777, 0660u);
  // The board's account can take the lock root left.
  EXPECT_EQ(test::RunUnprivileged([&] {
              auto made = OwnDirectory::Make(root / "board");
              if (!std::holds_alternative<OwnDirectory>(made)) return 1;
              return Taken(BoardLock::TryTake(std::get<OwnDirectory>(made))) ? 0 : 2;
            }),
            0);
}

}  // namespace
}  // namespace brix::fileio
