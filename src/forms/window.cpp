/*
 * Builds a window's controls from its template, owns them, and decides which one has the focus,
 * which one lies under a cell and how the whole is drawn. The focus is mended on demand: Focused,
 * FocusNext and Caret first run EnsureFocus, which replaces a control that can no longer hold it.
 * Draw is const and takes the focus as it stands. Controls keep their design order in controls_,
 * which settles drawing and hit testing, while TabOrder gives a sorted copy for moving the focus.
 */
#include "forms/window.hpp"

#include <algorithm>
#include <stdexcept>

#include "forms/access_key.hpp"
#include "forms/check_box.hpp"
#include "forms/combo_box.hpp"
#include "forms/command_button.hpp"
#include "forms/label.hpp"
#include "forms/list_box.hpp"
#include "forms/menu.hpp"
#include "forms/option_button.hpp"
#include "forms/style.hpp"
#include "forms/text_box.hpp"
#include "forms/text_view.hpp"

namespace brix::forms {

namespace {

// Tab stops one by one, but an option group's buttons together are one.
bool IsTabStopNow(const Control& control) {
  if (!control.TabStop()) return false;
  if (control.Kind() != ControlKind::OptionButton) return true;
  return static_cast<const OptionButton&>(control).IsGroupStop();
}

std::unique_ptr<Control> MakeControl(Window& window, const ControlTemplate& design) {
  switch (design.kind) {
    case ControlKind::Label:
      return std::make_unique<Label>(window, design);
    case ControlKind::TextBox:
      return std::make_unique<TextBox>(window, design);
    case ControlKind::ComboBox:
      return std::make_unique<ComboBox>(window, design);
    case ControlKind::ListBox:
      return std::make_unique<ListBox>(window, design);
    case ControlKind::CommandButton:
      return std::make_unique<CommandButton>(window, design);
    case ControlKind::Menu:
      return std::make_unique<Menu>(window, design);
    case ControlKind::CheckBox:
      return std::make_unique<CheckBox>(window, design);
    case ControlKind::OptionButton:
      return std::make_unique<OptionButton>(window, design);
    case ControlKind::TextView:
      return std::make_unique<TextView>(window, design);
  }
  // Reached only by a kind value outside the cases above, since each of them returns.
  throw std::invalid_argument("control " + design.name + " is of an unknown kind");
}

}  // namespace

// Negative sizes become 0 and colours keep their low four bits, so 23 becomes 7. The controls are
// made last: each gets this window with the fields above already set, but the controls after it do
// not exist yet.
Window::Window(const WindowTemplate& design, ControlHost& host)
    : host_(&host),
      name_(design.name),
      caption_(design.caption),
      left_(design.left),
      top_(design.top),
      width_(std::max(design.width, 0)),
      height_(std::max(design.height, 0)),
      borderStyle_(design.borderStyle),
      hasMenuBar_(design.hasMenuBar),
      backColor_(design.backColor & 15),
      foreColor_(design.foreColor & 15) {
  controls_.reserve(design.controls.size());
  for (const ControlTemplate& control : design.controls) {
    controls_.push_back(MakeControl(*this, control));
  }
}

// The first control in design order wins when two share a name; null when there is none.
Control* Window::Find(std::string_view controlName) {
  for (auto& control : controls_) {
    if (control->Name() == controlName) return control.get();
  }
  return nullptr;
}

Control& Window::operator[](std::string_view controlName) {
  if (Control* control = Find(controlName)) return *control;
  throw std::out_of_range("window " + name_ + " has no control " + std::string(controlName));
}

// The cast only reuses the lookup above, which changes nothing in the window.
const Control& Window::operator[](std::string_view controlName) const {
  return const_cast<Window&>(*this)[controlName];
}

// The reference carries its window's name, so that a control of the same name in another window is
// not picked up by mistake.
Control& Window::operator[](const ControlRef& ref) {
  if (ref.window != name_) {
    throw std::logic_error("control " + std::string(ref.control) + " of window " +
                           std::string(ref.window) + " looked up in window " + name_);
  }
  return (*this)[ref.control];
}

const Control& Window::operator[](const ControlRef& ref) const {
  return const_cast<Window&>(*this)[ref];
}

// One cell at each side is set aside whatever the border style, so a width of 80 leaves 78.
int Window::InnerWidth() const { return std::max(width_ - 2, 0); }

// The menu bar takes one more row: a height of 25 leaves 22 with it and 23 without.
int Window::InnerHeight() const { return std::max(height_ - 2 - (hasMenuBar_ ? 1 : 0), 0); }

// Showing the window ends its cleared state; hiding it leaves that state alone.
void Window::SetVisible(bool visible) {
  visible_ = visible;
  if (visible) cleared_ = false;
}

std::vector<Control*> Window::TabOrder() {
  std::vector<Control*> order;
  order.reserve(controls_.size());
  for (auto& control : controls_) order.push_back(control.get());
  // Stable, so controls with the same TabIndex keep their design order.
  std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
    return a->TabIndex() < b->TabIndex();
  });
  return order;
}

Control* Window::NextInTabOrder(const Control& after, TabDirection direction, bool tabStopsOnly) {
  const bool backwards = direction == TabDirection::Backward;
  const std::vector<Control*> order = TabOrder();
  const auto found = std::find(order.begin(), order.end(), &after);
  if (found == order.end()) return nullptr;
  const long n = static_cast<long>(order.size());
  const long start = found - order.begin();
  // The last step comes back to the starting control, which is therefore returned when it is the
  // only one that qualifies.
  for (long step = 1; step <= n; ++step) {
    // Adding n before the second remainder keeps the index from going negative: one step back from
    // 0 among five gives -1, then 4.
    const long i = ((start + (backwards ? -step : step)) % n + n) % n;
    Control* candidate = order[static_cast<std::size_t>(i)];
    if (candidate->CanFocus() && (!tabStopsOnly || IsTabStopNow(*candidate))) return candidate;
  }
  return nullptr;
}

Control* Window::NextTabStop(const Control& after, TabDirection direction) {
  return NextInTabOrder(after, direction, true);
}

Control* Window::NextFocusable(const Control& after) {
  return NextInTabOrder(after, TabDirection::Forward, false);
}

// focused_ already names the new control when the old one's OnFocusLeave runs. OnFocusEnter runs
// even when the control had the focus before, so it must bear being called again with another
// reason.
bool Window::FocusControl(Control& control, FocusReason reason) {
  if (!control.CanFocus()) return false;
  if (focused_ != &control) {
    Control* before = focused_;
    focused_ = &control;
    if (before != nullptr) before->OnFocusLeave();
  }
  control.OnFocusEnter(reason);
  return true;
}

// Does nothing while the focused control can keep the focus, so it is cheap to call before each
// use of focused_.
void Window::EnsureFocus() {
  if (focused_ != nullptr && focused_->CanFocus()) return;
  Control* next = nullptr;
  if (focused_ != nullptr) {
    // The focused control was hidden or disabled: the focus moves on as by Tab.
    next = NextTabStop(*focused_, TabDirection::Forward);
    // With no tab stop left, a control that Tab passes over is still better than no focus.
    if (next == nullptr) next = NextFocusable(*focused_);
  } else {
    // No focus yet: the first tab stop in tab order gets it, or failing that the first control
    // that can take it at all.
    for (Control* control : TabOrder()) {
      if (control->CanFocus() && IsTabStopNow(*control)) {
        next = control;
        break;
      }
    }
    if (next == nullptr) {
      for (Control* control : TabOrder()) {
        if (control->CanFocus()) {
          next = control;
          break;
        }
      }
    }
  }
  if (next != nullptr) {
    FocusControl(*next, FocusReason::Window);
  } else if (focused_ != nullptr) {
    // Nothing can take the focus, so the old control is told that it lost it and the window has
    // none.
    focused_->OnFocusLeave();
    focused_ = nullptr;
  }
}

namespace {

// Takes the property to test as a member function pointer, so one search serves both buttons. The
// kind is checked before the cast; hidden and disabled buttons are passed over, and the first
// match in design order wins.
Control* ButtonWhere(const std::vector<std::unique_ptr<Control>>& controls,
                     bool (CommandButton::*is)() const) {
  for (const auto& control : controls) {
    if (control->Kind() != ControlKind::CommandButton || !control->Visible() ||
        !control->Enabled()) {
      continue;
    }
    if ((static_cast<const CommandButton&>(*control).*is)()) return control.get();
  }
  return nullptr;
}

}  // namespace

Control* Window::DefaultButton() { return ButtonWhere(controls_, &CommandButton::IsDefault); }

Control* Window::CancelButton() { return ButtonWhere(controls_, &CommandButton::IsCancel); }

Control* Window::Focused() {
  EnsureFocus();
  return focused_;
}

void Window::FocusNext(TabDirection direction) {
  EnsureFocus();
  if (focused_ == nullptr) return;
  if (Control* next = NextTabStop(*focused_, direction)) {
    FocusControl(*next,
                 direction == TabDirection::Backward ? FocusReason::BackTab : FocusReason::Tab);
  }
}

// Zero stands for no access key and never matches. Letters are compared as they are, without
// folding case, and only the first match in tab order is pressed.
bool Window::PressAccessKey(char letter) {
  for (Control* control : TabOrder()) {
    if (control->Visible() && control->Enabled() && control->AccessKey() != 0 &&
        control->AccessKey() == letter) {
      control->PressAccessKey();
      return true;
    }
  }
  return false;
}

Control* Window::ControlAt(int x, int y) {
  const int ix = x - InnerLeft();
  const int iy = y - InnerTop();
  if (ix < 0 || iy < 0 || ix >= InnerWidth() || iy >= InnerHeight() || cleared_) return nullptr;
  // Backwards, because Draw paints later controls over earlier ones: where two overlap, the one on
  // top is found. Disabled controls are found too.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    Control& control = **it;
    if (control.Kind() != ControlKind::Menu && control.Visible() && control.Contains(ix, iy)) {
      return &control;
    }
  }
  return nullptr;
}

// Walks the bar as Draw does, hidden menus taking no room, so BarWidth has to agree with what
// DrawInBar returns. With left_ 0 and widths 6 and 8, columns 1 to 6 hit the first menu and 7 to
// 14 the second.
Menu* Window::MenuAt(int x, int y) {
  if (!hasMenuBar_ || y != top_ + 1) return nullptr;
  int column = left_ + 1;
  for (auto& control : controls_) {
    if (control->Kind() != ControlKind::Menu || !control->Visible()) continue;
    auto& menu = static_cast<Menu&>(*control);
    if (x >= column && x < column + menu.BarWidth()) return &menu;
    column += menu.BarWidth();
  }
  return nullptr;
}

void Window::Draw(CellGrid& grid, bool active, Color activeBack, Color activeFore) const {
  Canvas whole(grid, left_, top_, Rect{left_, top_, width_, height_});
  const Cell plain{' ', foreColor_, backColor_};
  whole.Fill(0, 0, width_, height_, plain);

  // An inactive frame is drawn in colour 8 on the window's background, or in 7 when that
  // background is itself 8 and the frame would vanish.
  Cell frame = active ? Cell{' ', activeFore, activeBack}
                      : Cell{' ', static_cast<Color>(backColor_ == 8 ? 7 : 8), backColor_};
  if (borderStyle_ != kBorderNone) {
    whole.Frame(0, 0, width_, height_, borderStyle_ == kBorderDouble ? kDoubleFrame : kSingleFrame,
                frame);
  }
  if (!caption_.empty() && width_ > 2) {
    const int room = width_ - 2;
    // Centred over the frame's top row, hence drawn after it: 5 characters in a width of 20 start
    // at (18 - 5) / 2 = 6 within the title. One longer than the room starts at 0.
    const int length = std::min(static_cast<int>(caption_.size()), room);
    Canvas title = whole.Sub(1, 0, room, 1);
    title.Text((room - length) / 2, 0, caption_, frame);
  }
  if (hasMenuBar_) {
    Canvas bar = whole.Sub(1, 1, InnerWidth(), 1);
    int column = 0;
    for (const auto& control : controls_) {
      if (control->Kind() != ControlKind::Menu || !control->Visible()) continue;
      column += static_cast<const Menu&>(*control).DrawInBar(bar, column, plain);
    }
  }
  // A cleared window keeps its frame, caption and menu bar; only the controls are left out.
  if (cleared_) return;
  Canvas inner = whole.Sub(1, InnerTop() - top_, InnerWidth(), InnerHeight());
  for (const auto& control : controls_) {
    if (!control->Visible() || control->Kind() == ControlKind::Menu) continue;
    Canvas area = inner.Sub(control->Left(), control->Top(), control->Width(), control->Height());
    control->Draw(area, active && control.get() == focused_);
  }
}

// Not const, since asking for the focused control may move the focus.
std::optional<CursorPos> Window::Caret() {
  Control* control = Focused();
  if (control == nullptr || cleared_) return std::nullopt;
  const std::optional<CursorPos> caret = control->Caret();
  if (!caret) return std::nullopt;
  const int x = control->Left() + caret->x;
  const int y = control->Top() + caret->y;
  // The caret is dropped when it falls outside the inner area or, below, past the control's right
  // or bottom edge, where no cell of the control would be under it.
  if (x < 0 || y < 0 || x >= InnerWidth() || y >= InnerHeight()) return std::nullopt;
  if (caret->x >= control->Width() || caret->y >= control->Height()) return std::nullopt;
  return CursorPos{InnerLeft() + x, InnerTop() + y};
}

}  // namespace brix::forms
