// The input half of the curses backend: keys, the mouse, resizes and a vanished terminal.

#include <poll.h>

#include <cerrno>
#include <vector>

#include "forms/terminal/curses_display.hpp"
#include "forms/terminal/key_decoder.hpp"
#include "forms/terminal/resize_watch.hpp"

#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace brix::forms::terminal {
namespace {

constexpr int kMaxReadErrors = 5;

}  // namespace

std::optional<CursesDisplay::RawKey> CursesDisplay::ReadRaw(int waitMs) {
  if (pending_) {
    const RawKey k = *pending_;
    pending_.reset();
    return k;
  }
  wint_t ch = 0;
  if (waitMs >= 0) {
    timeout(waitMs);
    const int status = get_wch(&ch);
    if (status == ERR) return std::nullopt;
    return RawKey{status, static_cast<int>(ch)};
  }
  for (;;) {
    // What curses holds already, and a resize it has been told of: an update makes it look.
    refresh();
    timeout(0);
    int status = get_wch(&ch);
    if (status != ERR) return RawKey{status, static_cast<int>(ch)};
    pollfd fds[2] = {{inFd_, POLLIN, 0}, {resizeWatch_ ? resizeWatch_->Fd() : -1, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;  // SIGWINCH: the pipe or curses has it
      return std::nullopt;
    }
    if (fds[1].revents & POLLIN) {
      resizeWatch_->Drain();
      continue;
    }
    if (fds[0].revents & POLLIN) {
      timeout(-1);  // the rest of a key sequence, or curses' escape delay
      status = get_wch(&ch);
      if (status == ERR) return std::nullopt;
      return RawKey{status, static_cast<int>(ch)};
    }
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return std::nullopt;
  }
}

void CursesDisplay::ReadMouse() {
  // getmouse hands out the newest queued event first: take them all, then replay them
  // oldest first. Later KEY_MOUSE codes for events already taken find the queue empty.
  std::vector<MEVENT> events;
  MEVENT m;
  while (getmouse(&m) == OK) events.push_back(m);
  using B = MouseTracker::Button;
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    std::optional<B> button;
    if (it->bstate & BUTTON4_PRESSED) {
      button = B::WheelUp;
    } else if (it->bstate & BUTTON5_PRESSED) {
      button = B::WheelDown;
    } else if (it->bstate & BUTTON1_PRESSED) {
      button = B::LeftPress;
    } else if (it->bstate & BUTTON1_RELEASED) {
      button = B::LeftRelease;
    } else if (it->bstate & BUTTON1_DOUBLE_CLICKED) {
      button = B::LeftDoubleClick;
    } else if (it->bstate & BUTTON1_CLICKED) {
      button = B::LeftClick;
    }
    if (!button) continue;
    if (auto e = mouse_.Feed(*button, it->x, it->y, MouseTracker::Clock::now()))
      queued_.push_back(*e);
  }
}

std::optional<InputEvent> CursesDisplay::Translate(RawKey key, bool escPrefix) {
  const bool isKeyCode = key.status == KEY_CODE_YES;
  const char* name = isKeyCode && key.code > KEY_MAX ? keyname(key.code) : nullptr;
  const DecodedKey d = DecodeKey(key.code, isKeyCode, escPrefix, name ? name : "");
  if (d.outcome == DecodedKey::Outcome::Refused) beep();
  if (d.outcome != DecodedKey::Outcome::Event) return std::nullopt;
  return d.event;
}

std::optional<InputEvent> CursesDisplay::NextEvent(bool block) {
  while (!closed_) {
    if (!queued_.empty()) {
      const InputEvent e = queued_.front();
      queued_.pop_front();
      if (!TooSmall()) return e;
      continue;
    }
    const std::optional<RawKey> key = ReadRaw(block ? -1 : 0);
    if (!key) {
      if (!block) return std::nullopt;
      // A blocking read fails only when the terminal is gone; never spin on it.
      if (++readErrors_ >= kMaxReadErrors) return InputEvent::EndOfInput();
      continue;
    }
    readErrors_ = 0;
    const bool isKeyCode = key->status == KEY_CODE_YES;
    if (isKeyCode && key->code == KEY_RESIZE) {
      UpdateSize();
      shown_.reset();
      if (TooSmall()) {
        ShowNotice();
        continue;
      }
      return InputEvent::Resized();
    }
    if (isKeyCode && key->code == KEY_MOUSE) {
      ReadMouse();
      continue;
    }
    std::optional<InputEvent> e;
    if (!isKeyCode && key->code == 27) {
      // ESC then a key within the escape delay is how terminals send Alt+key.
      const std::optional<RawKey> next = ReadRaw(kEscDelayMs);
      const bool plainKey = next && !(next->status == KEY_CODE_YES &&
                                      (next->code == KEY_RESIZE || next->code == KEY_MOUSE));
      if (!plainKey || (next->status == OK && next->code == 27)) {
        if (next) pending_ = next;
        e = InputEvent::Char(27);
      } else {
        e = Translate(*next, true);
      }
    } else {
      e = Translate(*key, false);
    }
    if (e && !TooSmall()) return *e;
  }
  return block ? std::optional<InputEvent>(InputEvent::EndOfInput()) : std::nullopt;
}

InputEvent CursesDisplay::WaitEvent() { return *NextEvent(true); }

// Only input that makes an event counts: a refused key or a mouse report that makes no event
// must not hold back the frame of the event before it.
bool CursesDisplay::InputPending() {
  if (closed_) return false;
  const std::optional<InputEvent> next = NextEvent(false);
  if (!next) return false;
  queued_.push_front(*next);
  return true;
}

}  // namespace brix::forms::terminal
