#pragma once
// Makes SIGWINCH wake a waiting read. curses only notices a resize when its read is
// interrupted or the screen is updated, so a signal that lands just before the read begins
// would wait for the next key; here it also writes to a pipe the backend polls with input.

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
  // Empties the pipe.
  void Drain();
};

}  // namespace brix::forms::terminal
