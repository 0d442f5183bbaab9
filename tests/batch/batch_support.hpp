#pragma once
// Running the real binary on a scratch board, and snapshots of every file of a board.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/temp_dir.hpp"

namespace brix::testing {

struct Run {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a batch mode in this process, its two streams captured.
template <typename Mode>
Run Captured(Mode mode) {
  std::ostringstream out;
  std::ostringstream err;
  Run run;
  run.status = mode(out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The binary for a child dropped to another account (unprivileged.hpp). A checkout in a
// directory only root may enter (as mktemp -d makes it) keeps that account from the build
// tree, so the binary is opened before the drop and run through its descriptor, which the
// child inherits.
class BinaryForEveryAccount {
 public:
  BinaryForEveryAccount() : fd_(::open(BRIX_BINARY, O_RDONLY)) {}
  ~BinaryForEveryAccount() {
    if (fd_ >= 0) ::close(fd_);
  }
  BinaryForEveryAccount(const BinaryForEveryAccount&) = delete;
  BinaryForEveryAccount& operator=(const BinaryForEveryAccount&) = delete;
  std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  int fd_;
};

// Runs `command` under /bin/sh in `dir`; the text BRIX stands for `binary`. Standard input
// is `input`.
inline Run RunShell(const std::filesystem::path& dir, std::string command,
                    const std::string& input = "", const std::string& binary = BRIX_BINARY) {
  const test::TempDir io;
  {
    std::ofstream in(io.Path() / "in", std::ios::binary);
    in << input;
  }
  for (std::size_t at; (at = command.find("BRIX")) != std::string::npos;) {
    command.replace(at, 4, binary);
  }
  const std::string line = "cd '" + dir.string() + "' && (" + command + ") <'" + io / "in" +
                           "' >'" + io / "out" + "' 2>'" + io / "err" + "'";
  const int raw = std::system(line.c_str());
  Run run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = Slurp(io.Path() / "out");
  run.err = Slurp(io.Path() / "err");
  return run;
}

// Runs the binary with `args` in `dir`, its standard output a pipe nobody reads any more, so
// that every write to it fails; its status is -1 when a signal ended it. Nothing is read.
inline Run RunIntoAClosedPipe(const std::filesystem::path& dir, std::vector<std::string> args) {
  const test::TempDir io;
  const std::string errFile = io / "err";
  Run run;
  int fds[2];
  if (::pipe(fds) != 0) return run;
  ::close(fds[0]);
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::signal(SIGPIPE, SIG_DFL);  // as a shell would start it
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::dup2(fds[1], 1);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(BRIX_BINARY)};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(BRIX_BINARY, argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  int raw = 0;
  if (pid < 0 || ::waitpid(pid, &raw, 0) != pid) return run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.err = Slurp(errFile);
  return run;
}

// Every file below `dir` with its bytes and modification time.
struct FileState {
  std::string bytes;
  struct timespec mtime {};
  bool operator==(const FileState& o) const {
    return bytes == o.bytes && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
  }
};
using BoardState = std::map<std::string, FileState>;

inline bool IsBoardDirectory(const std::filesystem::path& path) {
  std::error_code error;
  for (const char* name : {"database.cfg", "DBGROUP.CFG", "dbgroup.cfg", ".brixdbm"}) {
    if (std::filesystem::exists(path / name, error)) return true;
  }
  return false;
}

// The program's own directory (the lock, the journal) is left out: every writing mode makes it,
// and tests that are about it look at it themselves. So is the time of a board directory, which
// making it changes.
inline BoardState StateOf(const std::filesystem::path& dir) {
  BoardState state;
  for (auto it = std::filesystem::recursive_directory_iterator(dir);
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    const auto& entry = *it;
    if (entry.path().filename() == ".brixdbm") {
      it.disable_recursion_pending();
      continue;
    }
    struct stat info {};
    ::lstat(entry.path().c_str(), &info);
    FileState file;
    if (!IsBoardDirectory(entry.path())) file.mtime = info.st_mtim;
    if (entry.is_regular_file()) file.bytes = Slurp(entry.path());
    state[entry.path().lexically_relative(dir).string()] = file;
  }
  return state;
}

}  // namespace brix::testing
