#pragma once
// Runs a piece of a test where file permissions apply. Tests often run as root, and root
// passes every permission check, so the piece runs in a forked child that first drops to the
// unprivileged account 65534 when the process is root. The child reports through its exit
// status; assertions inside it would not reach the test, so return a value instead.

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <utility>

namespace brix::test {

// Exit statuses the helper itself uses; keep actions' results below them.
constexpr int kCouldNotDrop = 255;
constexpr int kActionThrew = 254;
constexpr int kChildDied = -1;

constexpr unsigned kUnprivilegedId = 65534;

namespace detail {

// Forks; the child drops its privileges first when asked to, runs `action` and exits with its
// result; the parent waits for that result.
template <typename Action>
int RunForked(Action&& action, bool dropPrivileges) {
  const pid_t pid = ::fork();
  if (pid < 0) return kChildDied;
  if (pid == 0) {
    if (dropPrivileges && ::geteuid() == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 ||
          ::setuid(kUnprivilegedId) != 0) {
        ::_exit(kCouldNotDrop);
      }
    }
    int result = kActionThrew;
    try {
      result = action();
    } catch (...) {
    }
    ::_exit(result & 0xFF);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return kChildDied;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : kChildDied;
}

}  // namespace detail

// `action` returns an int 0..253, which becomes the result. kChildDied when the child was
// killed or could not be started.
template <typename Action>
int RunUnprivileged(Action&& action) {
  return detail::RunForked(std::forward<Action>(action), true);
}

// Runs `action` in a forked child as the same account (for changing process limits without
// touching the test process). Same results as RunUnprivileged.
template <typename Action>
int RunInChild(Action&& action) {
  return detail::RunForked(std::forward<Action>(action), false);
}

}  // namespace brix::test
