#pragma once
// One control of a window: the settings the program reads and writes, and the hooks through
// which the window draws it and hands it input. Each kind is a subclass.

#include <optional>
#include <string>
#include <utility>

#include "forms/canvas.hpp"
#include "forms/event.hpp"
#include "forms/input_event.hpp"
#include "forms/window_template.hpp"

namespace brix::forms {

class Window;

class Control {
 public:
  Control(Window& window, const ControlTemplate& design);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  ControlKind Kind() const { return kind_; }
  Window& Parent() const { return *window_; }

  // Text box and combo edit part: the text; label, button and menu entry: the caption;
  // list box: the selected item.
  virtual std::string Text() const { return text_; }
  virtual void SetText(std::string text) { text_ = std::move(text); }

  int Left() const { return left_; }
  void SetLeft(int left) { left_ = left; }
  int Top() const { return top_; }
  void SetTop(int top) { top_ = top; }
  int Width() const { return width_; }
  void SetWidth(int width) {
    width_ = width < 0 ? 0 : width;
    OnResized();
  }
  int Height() const { return height_; }
  void SetHeight(int height) {
    height_ = height < 0 ? 0 : height;
    OnResized();
  }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // A locked text or combo box looks and moves as ever (caret, selection, scrolling) but
  // takes no change from the operator: a key, a paste or a click that would change it is
  // refused, the text as it was, and the application told.
  bool Locked() const { return locked_; }
  void SetLocked(bool locked) { locked_ = locked; }
  // Whether input was refused since the last call, which forgets it.
  bool TakeRefusal() { return std::exchange(refused_, false); }

  Color BackColor() const { return backColor_; }
  void SetBackColor(Color color) { backColor_ = color & 15; }
  Color ForeColor() const { return foreColor_; }
  void SetForeColor(Color color) { foreColor_ = color & 15; }
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int style) { borderStyle_ = style; }

  // Lists (list box, combo box). Other kinds hold no items: they report none, and adding
  // or removing one throws std::logic_error.
  virtual int ListCount() const { return 0; }
  virtual std::string List(int /*index*/) const { return {}; }
  virtual void AddItem(std::string item);
  virtual void RemoveItem(int index);
  // Every item at once; a control without items stays as it is.
  virtual void Clear();
  // -1 = none. Setting an index outside -1..ListCount()-1 throws std::out_of_range.
  virtual int ListIndex() const { return -1; }
  virtual void SetListIndex(int index);

  // Check box: 1 checked, 0 not; option button: 1 chosen, 0 not. Other kinds have no value:
  // they report 0, and setting one throws std::logic_error.
  virtual int Value() const { return 0; }
  virtual void SetValue(int value);

  int TabIndex() const { return tabIndex_; }
  bool TabStop() const { return tabStop_; }

  void SetHelp(std::string help) { help_ = std::move(help); }
  const std::string& Help() const { return help_; }

  // Gives this control the focus of its window (and brings a visible window to the front).
  // Does nothing when the control cannot take the focus now.
  void SetFocus();

  // --- what the window and the application use ---

  // Whether the kind ever takes the focus (labels and menus do not).
  virtual bool TakesFocus() const { return true; }
  bool CanFocus() const { return TakesFocus() && visible_ && enabled_; }
  // Whether a click on the cell (x, y), relative to the control, hits it.
  bool Contains(int x, int y) const {
    return x >= left_ && y >= top_ && x < left_ + width_ && y < top_ + height_;
  }

  // Draws the control; the canvas' origin is the window's inner area.
  virtual void Draw(Canvas& canvas, bool focused) const = 0;
  // Drawn after every window (a dropped list); the canvas is the whole screen.
  virtual void DrawOverlay(Canvas& /*screen*/, int /*innerX*/, int /*innerY*/) const {}
  // The caret while focused, relative to the inner area.
  virtual std::optional<CursorPos> Caret() const { return std::nullopt; }

  // A key for the focused control; returns whether it used it.
  virtual bool HandleKey(const InputEvent& /*event*/) { return false; }
  // Pasted text for the focused control, as one edit; false: it takes a paste as the keys of
  // its characters.
  virtual bool HandlePaste(const std::string& /*text*/) { return false; }
  // A click, double click or wheel at (x, y) relative to the control's top-left cell.
  virtual void HandleMouse(const InputEvent& /*event*/, int /*x*/, int /*y*/) {}
  // A click at a screen cell while this control's overlay is open; false = outside it.
  virtual bool HandleOverlayMouse(const InputEvent&, int /*innerX*/, int /*innerY*/) {
    return false;
  }
  virtual bool OverlayOpen() const { return false; }
  virtual void CloseOverlay() {}

  // The width or the height was set.
  virtual void OnResized() {}
  virtual void OnFocusEnter(FocusReason /*reason*/) {}
  virtual void OnFocusLeave() {}

  // The access key of the caption (lower case), or 0.
  virtual char AccessKey() const { return 0; }
  // Alt+access key: what the control does (buttons click, labels pass the focus on).
  virtual void PressAccessKey() {}

 protected:
  void Raise(Event event);
  // Returns the code after the handlers (0 = swallowed).
  int RaiseKeyPress(int keyAscii);
  // A locked control's input that would have changed it.
  void Refuse() { refused_ = true; }

  // Colours of ordinary, disabled and highlighted text for this control.
  Cell Plain() const;
  Cell Highlight() const;

  std::string text_;

 private:
  Window* window_;
  std::string name_;
  ControlKind kind_;
  int left_, top_, width_, height_;
  int tabIndex_;
  bool tabStop_;
  bool visible_, enabled_;
  bool locked_ = false;
  bool refused_ = false;
  Color backColor_, foreColor_;
  int borderStyle_;
  std::string help_;
};

}  // namespace brix::forms
