// The input half of the curses backend: the terminal's bytes through the key decoder, the
// mouse, resizes, the return from a stop, and a vanished terminal. curses reads nothing: its
// own key table follows TERM, which need not be the terminal that sends the keys.

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "forms/terminal/curses_display.hpp"
#include "forms/terminal/resize_watch.hpp"

#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace brix::forms::terminal {
namespace {

constexpr int kMaxReadErrors = 5;

}  // namespace

void CursesDisplay::Queue(const std::vector<DecodedInput>& decoded) {
  for (const DecodedInput& d : decoded) {
    switch (d.kind) {
      case DecodedInput::Kind::Key:
        queued_.push_back(d.key);
        break;
      case DecodedInput::Kind::Mouse:
        if (auto e = mouse_.Feed(d.button, d.x, d.y, MouseTracker::Clock::now())) {
          queued_.push_back(*e);
        }
        break;
      case DecodedInput::Kind::Refused:
        beep();
        break;
    }
  }
}

void CursesDisplay::TakeNewSize() {
  winsize ws{};
  if (ioctl(inFd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0 &&
      (ws.ws_col != COLS || ws.ws_row != LINES)) {
    resizeterm(ws.ws_row, ws.ws_col);
  }
  UpdateSize();
  shown_.reset();
  if (TooSmall()) {
    ShowNotice();
  } else {
    queued_.push_back(InputEvent::Resized());
  }
}

bool CursesDisplay::Wait(int waitMs) {
  pollfd fds[2] = {{inFd_, POLLIN, 0}, {resizeWatch_ ? resizeWatch_->Fd() : -1, POLLIN, 0}};
  const int ready = poll(fds, 2, waitMs);
  if (ready < 0) return errno == EINTR;  // a signal: its pipe byte is read next
  if (ready == 0) return true;
  if (fds[1].revents & POLLIN) {
    const ResizeWatch::Woken woken = resizeWatch_->Drain();
    // Back from a stop, the terminal shows what the shell left there: all is sent again.
    if (woken.resumed) clearok(curscr, TRUE);
    TakeNewSize();
  }
  if (fds[0].revents & POLLIN) {
    char buffer[256];
    const ssize_t n = read(inFd_, buffer, sizeof buffer);
    if (n > 0) {
      Queue(decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)),
                          KeyDecoder::Clock::now()));
      return true;
    }
    return n < 0 && (errno == EINTR || errno == EAGAIN);
  }
  return !(fds[0].revents & (POLLHUP | POLLERR | POLLNVAL));
}

std::optional<InputEvent> CursesDisplay::NextEvent(bool block) {
  while (!closed_) {
    if (!queued_.empty()) {
      const InputEvent e = queued_.front();
      queued_.pop_front();
      // Keys and clicks meant for a screen the notice covers are swallowed.
      if (!TooSmall()) return e;
      continue;
    }
    int waitMs = block ? -1 : 0;
    if (const auto deadline = decoder_.Deadline(); deadline && block) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(*deadline - KeyDecoder::Clock::now());
      waitMs = static_cast<int>(std::max<long long>(0, left.count()));
    }
    if (!Wait(waitMs)) {
      if (!block) return std::nullopt;
      // A read fails over and over only when the terminal is gone; never spin on it.
      if (++readErrors_ >= kMaxReadErrors) return InputEvent::EndOfInput();
      continue;
    }
    readErrors_ = 0;
    Queue(decoder_.Expire(KeyDecoder::Clock::now()));
    if (queued_.empty() && !block) return std::nullopt;
  }
  return block ? std::optional<InputEvent>(InputEvent::EndOfInput()) : std::nullopt;
}

InputEvent CursesDisplay::WaitEvent() { return *NextEvent(true); }

// Only input that makes an event counts: a refused key or a mouse report that makes no event
// must not hold back the frame of the event before it. Bytes held as the start of a key
// sequence count: the key follows within the sequence window.
bool CursesDisplay::InputPending() {
  if (closed_) return false;
  const std::optional<InputEvent> next = NextEvent(false);
  if (next) {
    queued_.push_front(*next);
    return true;
  }
  return decoder_.Deadline().has_value();
}

}  // namespace brix::forms::terminal
