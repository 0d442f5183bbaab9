#pragma once
// A loaded window: its frame, caption, optional menu bar row and its controls.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/canvas.hpp"
#include "forms/control.hpp"
#include "forms/control_ref.hpp"
#include "forms/event.hpp"
#include "forms/window_template.hpp"

namespace brix::forms {

class Menu;

enum class TabDirection { Forward, Backward };

// What controls call back into: the application's handler table and window order.
class ControlHost {
 public:
  virtual ~ControlHost() = default;
  virtual void Raise(Window& window, Control& control, Event event) = 0;
  // Returns the code after the handlers (0 = swallowed).
  virtual int RaiseKeyPress(Window& window, Control& control, int keyAscii) = 0;
  // A control asked for the focus: bring its window to the front when it is visible.
  virtual void Activate(Window& window) = 0;
};

class Window {
 public:
  Window(const WindowTemplate& design, ControlHost& host);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { caption_ = std::move(caption); }

  // Unknown name: throws std::out_of_range.
  Control& operator[](std::string_view controlName);
  const Control& operator[](std::string_view controlName) const;
  Control* Find(std::string_view controlName);
  // By handle; a handle on another window's control throws std::logic_error.
  Control& operator[](const ControlRef& ref);
  const Control& operator[](const ControlRef& ref) const;

  int Left() const { return left_; }
  void SetLeft(int left) { left_ = left; }
  int Top() const { return top_; }
  void SetTop(int top) { top_ = top; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetHeight(int height) { height_ = height < 0 ? 0 : height; }
  int InnerWidth() const;
  int InnerHeight() const;
  // Screen cell of the inner area's top-left cell.
  int InnerLeft() const { return left_ + 1; }
  int InnerTop() const { return top_ + 1 + (hasMenuBar_ ? 1 : 0); }
  bool HasMenuBar() const { return hasMenuBar_; }

  Color BackColor() const { return backColor_; }
  Color ForeColor() const { return foreColor_; }
  int BorderStyle() const { return borderStyle_; }

  bool Loaded() const { return loaded_; }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  // Blanks the inner area; the controls are not drawn until the window is shown again.
  void ClearInner() { cleared_ = true; }
  bool Cleared() const { return cleared_; }

  // The control with the focus, or none when no control can take it.
  Control* Focused();
  // The control that last took the focus, as it stands (for drawing).
  const Control* FocusedControl() const { return focused_; }
  // The visible, enabled default button (pressed by Enter) and cancel button (pressed by
  // Esc), or none.
  Control* DefaultButton();
  Control* CancelButton();
  // Gives the focus to `control` when it can take it; returns whether it did.
  bool FocusControl(Control& control, FocusReason reason);
  // The window receives the focus: the control that last had it, else the first in tab order.
  void EnsureFocus();
  // Tab (Forward) / Shift+Tab (Backward).
  void FocusNext(TabDirection direction);
  // The control that Tab or Shift+Tab moves to from `after`: one that can take the focus and
  // is a tab stop. Wraps round; none when no other control qualifies.
  Control* NextTabStop(const Control& after, TabDirection direction);
  // The control after `after` in tab order that can take the focus, tab stop or not: where a
  // label hands the focus on.
  Control* NextFocusable(const Control& after);

  // Alt+letter: acts on the visible, enabled control whose caption marks the letter.
  bool PressAccessKey(char letter);

  // Controls in creation order.
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
  // The topmost visible control under screen cell (x, y), or none.
  Control* ControlAt(int x, int y);
  // The menu bar entry under screen cell (x, y), or none.
  Menu* MenuAt(int x, int y);

  // Draws frame, caption, menu bar and controls. `active` picks the frame colours.
  void Draw(CellGrid& grid, bool active, Color activeBack, Color activeFore) const;
  // The focused control's caret in screen cells.
  std::optional<CursorPos> Caret();

  ControlHost& Host() { return *host_; }
  void MarkLoaded(bool loaded) { loaded_ = loaded; }

 private:
  std::vector<Control*> TabOrder();
  Control* NextInTabOrder(const Control& after, TabDirection direction, bool tabStopsOnly);

  ControlHost* host_;
  std::string name_;
  std::string caption_;
  int left_, top_, width_, height_;
  int borderStyle_;
  bool hasMenuBar_;
  Color backColor_, foreColor_;
  bool loaded_ = false;
  bool visible_ = false;
  bool cleared_ = false;
  std::vector<std::unique_ptr<Control>> controls_;
  Control* focused_ = nullptr;
};

}  // namespace brix::forms
