#pragma once
// The one interface between the forms layer and a terminal: show a grid, read input.

#include <optional>

#include "forms/cell_grid.hpp"
#include "forms/input_event.hpp"

namespace brix::forms {

class Display {
 public:
  virtual ~Display() = default;

  virtual int Columns() const = 0;
  virtual int Rows() const = 0;

  // Puts the grid on the terminal; a backend sends only what changed since the last call.
  // The caret is shown at `cursor` when there is one, hidden otherwise.
  virtual void Present(const CellGrid& grid, std::optional<CursorPos> cursor) = 0;

  // Blocks until the next input event.
  virtual InputEvent WaitEvent() = 0;
  // Whether input has arrived that WaitEvent would return at once. The application draws
  // no frame that such input would replace at once (a paste arrives as a run of keys).
  virtual bool InputPending() { return false; }

  virtual void Beep() {}
};

}  // namespace brix::forms
