/*
 * Carries signals to the event loop through a non-blocking pipe: a resize writes 'w', a resume
 * writes 'c', and Drain reads them back as two flags. The pipe and the saved action are file-wide
 * because a signal handler gets no object, so only one ResizeWatch may exist at a time.
 */
#include "forms/terminal/resize_watch.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace brix::forms::terminal {
namespace {

int g_pipe[2] = {-1, -1};
struct sigaction g_cursesAction {};

void OnResize(int signal) {
  const int savedErrno = errno;
  if (g_cursesAction.sa_flags & SA_SIGINFO) {
    // curses installs a plain handler; one taking siginfo would need the real arguments.
  } else if (g_cursesAction.sa_handler != SIG_DFL && g_cursesAction.sa_handler != SIG_IGN &&
             g_cursesAction.sa_handler != nullptr) {
    g_cursesAction.sa_handler(signal);
  }
  // The write end does not block, so when the pipe is full the byte is dropped and the handler
  // still returns; the reader has bytes waiting anyway.
  if (g_pipe[1] >= 0) (void)!::write(g_pipe[1], "w", 1);
  errno = savedErrno;
}

}  // namespace

ResizeWatch::ResizeWatch() {
  if (::pipe(g_pipe) != 0) {
    g_pipe[0] = g_pipe[1] = -1;
    return;
  }
  for (int fd : g_pipe) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  struct sigaction action {};
  action.sa_handler = OnResize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read is interrupted, as curses expects
  ::sigaction(SIGWINCH, &action, &g_cursesAction);
}

ResizeWatch::~ResizeWatch() {
  if (g_pipe[0] < 0) return;
  ::sigaction(SIGWINCH, &g_cursesAction, nullptr);
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

int ResizeWatch::Fd() const { return g_pipe[0]; }

ResizeWatch::Woken ResizeWatch::Drain() {
  Woken woken;
  char buffer[64];
  ssize_t n = 0;
  // Reads until the empty pipe fails with EAGAIN, so many signals fold into one result; a blocking
  // read end would hang here.
  while (g_pipe[0] >= 0 && (n = ::read(g_pipe[0], buffer, sizeof buffer)) > 0) {
    for (ssize_t i = 0; i < n; ++i) (buffer[i] == 'c' ? woken.resumed : woken.resized) = true;
  }
  return woken;
}

void ResizeWatch::WakeForResume() {
  const int savedErrno = errno;
  if (g_pipe[1] >= 0) (void)!::write(g_pipe[1], "c", 1);
  errno = savedErrno;
}

}  // namespace brix::forms::terminal
