// The application's event loop: dispatching input, composing the screen, the modal
// message box.

#include <algorithm>

#include "forms/access_key.hpp"
#include "forms/application.hpp"
#include "forms/menu.hpp"
#include "forms/status_line.hpp"

namespace brix::forms {

namespace {

constexpr Cell kDesktop{' ', 7, 0};

// Counts nested dispatching; windows unloaded meanwhile are freed when the outermost ends,
// since a handler may unload the window whose control is still running.
class DepthGuard {
 public:
  explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  bool Outermost() const { return depth_ == 1; }

 private:
  int& depth_;
};

bool IsCharacterKey(const InputEvent& event) {
  return (event.key == Key::Char && !event.alt && !event.ctrl) || event.key == Key::Backspace;
}

}  // namespace

int Application::Run() {
  try {
    if (!closed_ && !windows_.empty()) Redraw();
    while (!windows_.empty() && !closed_) Dispatch(display_.WaitEvent());
  } catch (const ProgramEnd& end) {
    Bury();
    return end.exitCode;
  }
  Bury();
  return closed_ ? kTerminalClosedExitCode : 0;
}

void Application::Dispatch(const InputEvent& received) {
  DepthGuard depth(dispatchDepth_);
  if (depth.Outermost()) Bury();
  const std::optional<InputEvent> fed = escPrefix_.Feed(received, clock_(), EscAnswered());
  if (!fed) {
    // An Esc that may start an Alt pair does nothing by itself here, but the frame of the
    // keys before it may have been held back while it waited.
    if (frameOwed_) DrawUnlessInputWaits();
    return;
  }
  const InputEvent& event = *fed;
  switch (event.kind) {
    case InputEvent::Kind::Key:
      statusMessage_.clear();
      DispatchKey(event);
      break;
    case InputEvent::Kind::Mouse:
      if (event.mouse == MouseAction::Click || event.mouse == MouseAction::DoubleClick) {
        statusMessage_.clear();
      }
      DispatchMouse(event);
      break;
    case InputEvent::Kind::Resize:
      HandleResize();
      break;
    case InputEvent::Kind::Paste:
      statusMessage_.clear();
      DispatchPaste(event.text);
      break;
    case InputEvent::Kind::Closed:
      closed_ = true;
      return;
  }
  DrawUnlessInputWaits();
}

void Application::DispatchPaste(const std::string& text) {
  Window* window = ActiveWindow();
  if (window == nullptr || window->Cleared()) return;
  Control* control = window->Focused();
  if (control != nullptr && control->Locked() && !control->OverlayOpen() &&
      control->HandlePaste(text)) {
    NoteRefusal(*control);
    return;
  }
  if (control != nullptr && !control->OverlayOpen() && control->HandlePaste(text)) return;
  // Elsewhere a paste is what typing it would be; a line break is one Enter.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && i > 0 && text[i - 1] == '\r') continue;
    const auto ch = static_cast<std::uint8_t>(text[i] == '\n' ? kKeyEnter : text[i]);
    DispatchKey(InputEvent::Char(ch));
    if (ActiveWindow() != window) return;  // a key closed the window or opened another
  }
}

// Input that has already arrived replaces this frame at once (a paste arrives as a run of
// keys): the frame is owed and drawn after the last of it.
void Application::DrawUnlessInputWaits() {
  if (closed_) return;
  if (display_.InputPending()) {
    frameOwed_ = true;
  } else {
    Redraw();
  }
}

void Application::DispatchKey(const InputEvent& event) {
  Window* window = ActiveWindow();
  if (window == nullptr || window->Cleared()) return;  // its controls are not on the screen
  Control* control = window->Focused();
  if (control != nullptr && control->OverlayOpen() && control->HandleKey(event)) return;
  if (const auto preview = keyPreviews_.find(window->Name()); preview != keyPreviews_.end()) {
    const std::function<bool(const InputEvent&)> handler = preview->second;
    if (handler && handler(event)) return;
    if (!window->Loaded()) return;
    control = window->Focused();
  }
  if (event.key == Key::Tab || event.key == Key::BackTab) {
    CloseOverlay();
    const bool backwards = event.key == Key::BackTab || event.shift;
    window->FocusNext(backwards ? TabDirection::Backward : TabDirection::Forward);
    return;
  }
  if (event.key == Key::Char && event.alt) {
    CloseOverlay();
    window->PressAccessKey(FoldKey(event.ch));
    return;
  }
  if (control == nullptr) {
    PressDialogButton(*window, event);
    return;
  }
  // A locked control raises nothing while it refuses, so it is still there to be asked; any
  // other may have closed its window.
  const bool locked = control->Locked();
  if (!IsCharacterKey(event)) {
    control->HandleKey(event);
    if (locked) NoteRefusal(*control);
    return;
  }
  // Every character key raises KeyPress first; the handler may change or swallow the code.
  const int code = event.key == Key::Backspace ? kKeyBackspace : event.ch;
  const int after = RaiseKeyPress(*window, *control, code);
  if (after == 0 || !window->Loaded()) return;
  if (after == kKeyBackspace) {
    control->HandleKey(InputEvent::Special(Key::Backspace));
    if (locked) NoteRefusal(*control);
    return;
  }
  const InputEvent typed = InputEvent::Char(static_cast<std::uint8_t>(after & 0xFF));
  const bool used = control->HandleKey(typed);
  if (locked) NoteRefusal(*control);
  if (!used) PressDialogButton(*window, typed);
}

void Application::NoteRefusal(Control& control) {
  if (control.TakeRefusal() && lockedRefusal_) {
    const std::function<void()> handler = lockedRefusal_;
    handler();
  }
}

bool Application::PressDialogButton(Window& window, const InputEvent& event) {
  if (event.key != Key::Char || event.alt || event.ctrl) return false;
  Control* button = nullptr;
  if (event.ch == kKeyEnter) button = window.DefaultButton();
  if (event.ch == kKeyEscape) button = window.CancelButton();
  if (button == nullptr) return false;
  button->PressAccessKey();
  return true;
}

bool Application::EscAnswered() {
  Window* window = ActiveWindow();
  if (window == nullptr || !escPrefixWindows_.contains(window->Name())) return true;
  Control* focused = window->Focused();
  return focused != nullptr && focused->OverlayOpen();
}

void Application::DispatchMouse(const InputEvent& event) {
  if (event.mouse == MouseAction::Press || event.mouse == MouseAction::Release) return;
  const bool wheel = event.mouse == MouseAction::WheelUp || event.mouse == MouseAction::WheelDown;
  if (Window* active = ActiveWindow()) {
    Control* focused = active->Focused();
    if (focused != nullptr && focused->OverlayOpen()) {
      if (focused->HandleOverlayMouse(event, event.x, event.y)) return;
      focused->CloseOverlay();
    }
  }
  Window* target = nullptr;
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
    Window& w = **it;
    if (w.Visible() && event.x >= w.Left() && event.y >= w.Top() &&
        event.x < w.Left() + w.Width() && event.y < w.Top() + w.Height()) {
      target = &w;
      break;
    }
  }
  if (target == nullptr) return;
  // Behind a modal dialog nothing answers the mouse.
  if (!modal_.empty() && target != modal_.back()) return;
  if (!wheel) Activate(*target);
  if (Menu* menu = target->MenuAt(event.x, event.y)) {
    if (!wheel && menu->Enabled()) menu->Choose();
    return;
  }
  Control* control = target->ControlAt(event.x, event.y);
  if (control == nullptr || !control->Enabled()) return;
  if (!wheel && control->CanFocus()) target->FocusControl(*control, FocusReason::Mouse);
  const bool locked = control->Locked();
  control->HandleMouse(event, event.x - target->InnerLeft() - control->Left(),
                       event.y - target->InnerTop() - control->Top());
  if (locked) NoteRefusal(*control);
}

void Application::HandleResize() {
  screen_ = CellGrid(display_.Columns(), display_.Rows());
  if (resizeHandler_) {
    const std::function<void()> handler = resizeHandler_;
    handler();
  }
}

std::optional<CursorPos> Application::Compose() {
  if (screen_.Width() != display_.Columns() || screen_.Height() != display_.Rows()) {
    screen_ = CellGrid(display_.Columns(), display_.Rows());
  }
  screen_.Fill(0, 0, screen_.Width(), screen_.Height(), kDesktop);
  Window* active = ActiveWindow();
  // Asked first: a control hidden or disabled since the last event hands its focus on.
  Control* focused = active != nullptr ? active->Focused() : nullptr;
  for (const auto& window : windows_) {
    if (!window->Visible()) continue;
    window->Draw(screen_, window.get() == active && messageBox_ == nullptr, appearance_[0],
                 appearance_[1]);
  }
  std::optional<CursorPos> caret;
  if (focused != nullptr && focused->OverlayOpen()) {
    Canvas whole(screen_);
    focused->DrawOverlay(whole, active->InnerLeft(), active->InnerTop());
  }
  StatusLine status;
  status.hints = statusHints_;
  if (active != nullptr) {
    if (const auto hints = windowHints_.find(active->Name()); hints != windowHints_.end()) {
      status.hints = hints->second;
    }
  }
  status.text = focused != nullptr ? std::string_view(focused->Help()) : std::string_view{};
  if (!statusMessage_.empty()) {
    status.text = statusMessage_;
    status.message = true;
  }
  StatusMark mark;
  if (statusMark_) mark = statusMark_();
  status.mark = mark.mark;
  status.markDetail = mark.detail;
  DrawStatusLine(screen_, status);
  if (messageBox_ != nullptr) {
    messageBox_->Draw(screen_, appearance_[0], appearance_[1]);
  } else if (active != nullptr) {
    caret = active->Caret();
  }
  return caret;
}

void Application::Redraw() {
  frameOwed_ = false;
  const std::optional<CursorPos> caret = Compose();
  display_.Present(screen_, caret);
}

void Application::ShowModal(std::string_view window) {
  if (closed_) return;
  CloseOverlay();
  Window& dialog = Load(window);
  if (!dialog.Loaded()) return;
  modal_.push_back(&dialog);
  struct Pop {
    std::vector<Window*>& modal;
    ~Pop() { modal.pop_back(); }
  } pop{modal_};
  Show(window);
  // The window object lives until the outermost event ends, even when unloaded meanwhile.
  while (!closed_ && dialog.Loaded() && dialog.Visible()) Dispatch(display_.WaitEvent());
}

MessageBoxResult Application::MessageBox(std::string_view message, MessageBoxButtons buttons,
                                         std::string_view title) {
  return ResultOf(buttons, MessageBox(message, ChoicesOf(buttons), title));
}

std::size_t Application::MessageBox(std::string_view message, const MessageBoxChoices& choices,
                                    std::string_view title) {
  MessageBoxView view(message, title, choices);
  if (closed_) return view.CancelButton();
  CloseOverlay();
  const MessageBoxView* outer = messageBox_;
  messageBox_ = &view;
  struct Restore {
    Application& app;
    const MessageBoxView* outer;
    ~Restore() { app.messageBox_ = outer; }
  } restore{*this, outer};
  Redraw();
  std::optional<std::size_t> answer;
  while (!answer) {
    const InputEvent event = display_.WaitEvent();
    switch (event.kind) {
      case InputEvent::Kind::Closed:
        closed_ = true;
        return view.CancelButton();
      case InputEvent::Kind::Resize:
        HandleResize();
        break;
      case InputEvent::Kind::Key:
        answer = view.HandleKey(event);
        break;
      case InputEvent::Kind::Mouse:
        if (event.mouse == MouseAction::Click || event.mouse == MouseAction::DoubleClick) {
          answer = view.HandleClick(event.x, event.y, screen_.Width(), screen_.Height());
        }
        break;
      case InputEvent::Kind::Paste:  // a message box has nothing to paste into
        break;
    }
    if (!answer) Redraw();
  }
  messageBox_ = outer;
  Redraw();
  return *answer;
}

}  // namespace brix::forms
