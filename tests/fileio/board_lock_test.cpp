// The board lock: one holder per directory, whatever path reaches it; kept while the board's
// files are opened and closed; dropped by the kernel when its process ends.

#include "fileio/board_lock.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "fileio/dos_names.hpp"
#include "fileio/file_ops.hpp"
#include "fileio/record_file.hpp"
#include "test_support/temp_dir.hpp"

namespace brix::fileio {
namespace {

bool Taken(const std::variant<BoardLock, BoardLockRefused>& result) {
  return std::holds_alternative<BoardLock>(result);
}

const BoardLockRefused& Refusal(const std::variant<BoardLock, BoardLockRefused>& result) {
  return std::get<BoardLockRefused>(result);
}

TEST(BoardLock, EveryPathToTheDirectoryMeetsTheOneLock) {
  test::TempDir root;
  root.MakeDir("board");
  std::filesystem::create_directory_symlink(root / "board", root / "link");
  const std::string ways[] = {root / "board", root / "board/", root / "board/.", root / "link",
                              root / "board/../board"};
  for (const std::string& first : ways) {
    auto held = BoardLock::TryTake(first);
    ASSERT_TRUE(Taken(held)) << first;
    for (const std::string& second : ways) {
      auto again = BoardLock::TryTake(second);
      ASSERT_FALSE(Taken(again)) << first << " then " << second;
      EXPECT_TRUE(Refusal(again).held) << second;
      EXPECT_EQ(Refusal(again).holder, ::getpid()) << second;
    }
  }
  // Each lock above was released when its holder went: the directory is free again.
  EXPECT_TRUE(Taken(BoardLock::TryTake(root / "board")));
  EXPECT_EQ(root.Entries("board"), std::vector<std::string>{});
}

TEST(BoardLock, KeptWhileTheBoardsFilesAreOpenedWrittenAndClosed) {
  test::TempDir board;
  board.Write("database.cfg", std::string(131, 'x'));
  auto held = BoardLock::TryTake(board.Path().string());
  ASSERT_TRUE(Taken(held));
  // What the program and the board software do with the files and the directory itself.
  {
    RecordFile bases = RecordFile::Open(board / "database.cfg", 131, Access::ReadWrite);
    const std::vector<std::uint8_t> record(131, 'y');
    bases.Write(1, record);
    bases.Close();
  }
  ReplaceFile(board / "BASE.NET", "NET1\r\n");  // opens, fsyncs and closes the directory
  const int dirFd = ::open(board.Path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dirFd, 0);
  ::close(dirFd);
  const int fileFd = ::open((board / "database.cfg").c_str(), O_RDWR);
  ASSERT_GE(fileFd, 0);
  ::close(fileFd);

  auto again = BoardLock::TryTake(board.Path().string());
  ASSERT_FALSE(Taken(again));
  EXPECT_EQ(Refusal(again).holder, ::getpid());
}

TEST(BoardLock, AnotherProcessIsNamedAndItsEndFreesTheBoard) {
  test::TempDir board;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto held = BoardLock::TryTake(board.Path().string());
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

  auto refused = BoardLock::TryTake(board.Path().string());
  ASSERT_FALSE(Taken(refused));
  EXPECT_EQ(Refusal(refused).holder, child);
  EXPECT_EQ(DirectoryLockHolder(board.Path().string()), child);

  // A holder that dies without a word (no clean-up of its own) leaves no lock behind.
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(Taken(BoardLock::TryTake(board.Path().string())));
  EXPECT_EQ(DirectoryLockHolder(board.Path().string()), std::nullopt);
}

TEST(BoardLock, AMissingDirectoryIsRefusedAndNotCreated) {
  test::TempDir root;
  auto refused = BoardLock::TryTake(root / "nowhere");
  ASSERT_FALSE(Taken(refused));
  EXPECT_FALSE(Refusal(refused).held);
  EXPECT_EQ(Refusal(refused).error, ENOENT);
  EXPECT_FALSE(root.Exists("nowhere"));
}

}  // namespace
}  // namespace brix::fileio
