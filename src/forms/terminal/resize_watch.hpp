#pragma once
// Makes SIGWINCH, and the program's return from a stop, wake a waiting read: a signal that
// lands just before the wait begins would otherwise wait for the next key. The handler writes
// to a pipe the backend polls with its input.

namespace brix::forms::terminal {

class ResizeWatch {
 public:
  // Installs the handler over curses' own, which it still calls. Install after curses started.
  ResizeWatch();
  ~ResizeWatch();  // puts curses' handler back
  ResizeWatch(const ResizeWatch&) = delete;
  ResizeWatch& operator=(const ResizeWatch&) = delete;

  // Readable after a SIGWINCH; -1 when the pipe could not be made (then only curses watches).
  int Fd() const;
  // What woke the pipe since the last Drain; empties it.
  struct Woken {
    bool resized = false;
    bool resumed = false;
  };
  Woken Drain();
  // From a signal handler (async-signal-safe): the program was stopped and goes on.
  static void WakeForResume();
};

}  // namespace brix::forms::terminal
