/*
 * Keeps the loaded windows in one list whose order is their depth: the last visible one is the
 * active window. Designs are registered by name first; handlers are then bound against them, and
 * Load builds a window from its design and raises its Load event. Show goes on from there to make
 * the window visible, bring it forward and redraw. Handlers are found by window name, control name
 * and event, so they outlive the window and serve it again after a reload. Unloaded windows leave
 * the list at once but are destroyed in Bury.
 */
#include "forms/application.hpp"

#include <algorithm>
#include <stdexcept>

namespace brix::forms {

Application::Application(Display& display)
    : display_(display), screen_(display.Columns(), display.Rows()) {
  std::fill(std::begin(appearance_), std::end(appearance_), Color{0});
  appearance_[0] = 7;
  appearance_[1] = 0;
}

Application::~Application() = default;

// The name is copied because the design, moved in after it, keeps its own. A second design of the
// same name replaces the first.
void Application::Register(WindowTemplate design) {
  std::string name = design.name;
  designs_.insert_or_assign(std::move(name), std::move(design));
}

bool Application::IsLoaded(std::string_view window) const {
  return std::any_of(windows_.begin(), windows_.end(),
                     [&](const auto& w) { return w->Name() == window; });
}

// Unlike Load, this never builds a window: a name that is not loaded throws.
Window& Application::Get(std::string_view window) {
  for (auto& w : windows_) {
    if (w->Name() == window) return *w;
  }
  throw std::out_of_range("window " + std::string(window) + " is not loaded");
}

// A window already loaded comes back as it is, without a second Load event.
Window& Application::Load(std::string_view window) {
  for (auto& w : windows_) {
    if (w->Name() == window) return *w;
  }
  const auto design = designs_.find(window);
  if (design == designs_.end()) {
    throw std::out_of_range("no window " + std::string(window) + " is registered");
  }
  windows_.push_back(std::make_unique<Window>(design->second, static_cast<ControlHost&>(*this)));
  Window& loaded = *windows_.back();
  // In the list and marked loaded before its handler runs, so a handler that names its own window
  // gets this one instead of building another without end.
  loaded.MarkLoaded(true);
  RaiseWindowLoad(loaded);
  return loaded;
}

void Application::Show(std::string_view window) {
  Window& shown = Load(window);
  if (!shown.Loaded()) return;  // its Load handler unloaded it again
  // Visible first, since Activate ignores a window that is not.
  shown.SetVisible(true);
  Activate(shown);
  Redraw();
}

void Application::Hide(std::string_view window) {
  if (!IsLoaded(window)) return;
  Window& hidden = Get(window);
  // The overlay goes while the window is still visible: CloseOverlay works on the active window,
  // which after SetVisible(false) would be the one behind.
  if (ActiveWindow() == &hidden) CloseOverlay();
  hidden.SetVisible(false);
}

void Application::Unload(std::string_view window) {
  const auto it = std::find_if(windows_.begin(), windows_.end(),
                               [&](const auto& w) { return w->Name() == window; });
  if (it == windows_.end()) return;
  if (ActiveWindow() == it->get()) CloseOverlay();
  (*it)->MarkLoaded(false);
  (*it)->SetVisible(false);
  // Kept alive, not destroyed, because callers may still hold a reference: Show asks Loaded() of a
  // window that its own Load handler may have unloaded.
  unloaded_.push_back(std::move(*it));
  windows_.erase(it);
  // The window that is now in front takes over the input, so it needs a focused control.
  if (Window* front = ActiveWindow()) front->EnsureFocus();
}

// Destroys the unloaded windows, so it must run when no handler or caller still uses a reference
// to one.
void Application::Bury() { unloaded_.clear(); }

Application::HandlerKey Application::KeyOf(std::string_view window, std::string_view control,
                                           Event event) {
  return HandlerKey{std::string(window), std::string(control), event};
}

// Checks against the registered design, not a loaded window, so a handler can be bound before its
// window exists. OnLoad depends on that, as Load raises the event while it builds. A wrong name
// throws here instead of leaving a handler that never runs.
void Application::CheckBinding(std::string_view window, std::string_view control,
                               Event event) const {
  const auto design = designs_.find(window);
  if (design == designs_.end()) {
    throw std::invalid_argument("binding to window " + std::string(window) +
                                ", which is not registered");
  }
  // An empty control name stands for the window itself.
  if (control.empty()) {
    if (event != Event::Load) {
      throw std::invalid_argument("window " + std::string(window) + " raises only Load");
    }
    return;
  }
  const auto& controls = design->second.controls;
  const auto row = std::find_if(controls.begin(), controls.end(),
                                [&](const ControlTemplate& c) { return c.name == control; });
  if (row == controls.end()) {
    throw std::invalid_argument("window " + std::string(window) + " has no control " +
                                std::string(control));
  }
  if (!KindRaises(row->kind, event)) {
    throw std::invalid_argument("control " + std::string(control) + " of window " +
                                std::string(window) + " never raises that event");
  }
}

void Application::On(std::string_view window, std::string_view control, Event event,
                     std::function<void()> handler) {
  // Refused because RaiseKeyPress looks in keyHandlers_ alone; a handler stored here would never
  // be called.
  if (event == Event::KeyPress) {
    throw std::invalid_argument("KeyPress of " + std::string(control) +
                                " binds through OnKeyPress");
  }
  CheckBinding(window, control, event);
  // One handler for each window, control and event: binding again replaces the earlier one.
  handlers_.insert_or_assign(KeyOf(window, control, event), std::move(handler));
}

void Application::On(const ControlRef& control, Event event, std::function<void()> handler) {
  On(control.window, control.control, event, std::move(handler));
}

void Application::OnLoad(std::string_view window, std::function<void()> handler) {
  On(window, "", Event::Load, std::move(handler));
}

void Application::OnKeyPress(std::string_view window, std::string_view control,
                             std::function<void(int& keyAscii)> handler) {
  CheckBinding(window, control, Event::KeyPress);
  keyHandlers_.insert_or_assign(KeyOf(window, control, Event::KeyPress), std::move(handler));
}

void Application::OnKeyPress(const ControlRef& control,
                             std::function<void(int& keyAscii)> handler) {
  OnKeyPress(control.window, control.control, std::move(handler));
}

void Application::RaiseWindowLoad(Window& window) {
  const auto it = handlers_.find(KeyOf(window.Name(), "", Event::Load));
  if (it == handlers_.end() || !it->second) return;
  const std::function<void()> handler = it->second;  // the handler may rebind itself
  handler();
}

void Application::Raise(Window& window, Control& control, Event event) {
  // An event can still arrive from a window that a handler has just unloaded; it is dropped.
  if (!window.Loaded()) return;
  const auto it = handlers_.find(KeyOf(window.Name(), control.Name(), event));
  if (it == handlers_.end() || !it->second) return;
  // A copy, for the same reason as in RaiseWindowLoad.
  const std::function<void()> handler = it->second;
  handler();
}

// The handler gets keyAscii by reference, and what it leaves there is returned; with no handler
// the key comes back unchanged.
int Application::RaiseKeyPress(Window& window, Control& control, int keyAscii) {
  if (!window.Loaded()) return keyAscii;
  const auto it = keyHandlers_.find(KeyOf(window.Name(), control.Name(), Event::KeyPress));
  if (it == keyHandlers_.end() || !it->second) return keyAscii;
  const std::function<void(int&)> handler = it->second;
  handler(keyAscii);
  return keyAscii;
}

// Searches from the back of the list: with A visible, B visible and C hidden, in that order, the
// answer is B.
Window* Application::ActiveWindow() {
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
    if ((*it)->Visible()) return it->get();
  }
  return nullptr;
}

void Application::CloseOverlay() {
  Window* active = ActiveWindow();
  if (active == nullptr) return;
  if (Control* focused = active->Focused()) focused->CloseOverlay();
}

void Application::BringToFront(Window& window) {
  const auto it = std::find_if(windows_.begin(), windows_.end(),
                               [&](const auto& w) { return w.get() == &window; });
  if (it == windows_.end() || it + 1 == windows_.end()) return;
  // Moved out before the erase, which would otherwise destroy the window. Only the pointer changes
  // place, so references to the window stay valid: A, B, C with A brought forward becomes B, C, A.
  std::unique_ptr<Window> moved = std::move(*it);
  windows_.erase(it);
  windows_.push_back(std::move(moved));
}

void Application::Activate(Window& window) {
  if (!window.Loaded() || !window.Visible()) return;
  // Nothing comes in front of a modal dialog: a window behind it keeps its focus for later.
  if (!modal_.empty() && &window != modal_.back()) {
    window.EnsureFocus();
    return;
  }
  // Comes before BringToFront, after which CloseOverlay would reach this window and not the one it
  // covers.
  if (ActiveWindow() != &window) CloseOverlay();
  BringToFront(window);
  window.EnsureFocus();
}

int Application::ScreenRows() const { return display_.Rows(); }

int Application::ScreenColumns() const { return display_.Columns(); }

void Application::SetAppearance(int entry, Color value) {
  // Entries count from 1 but are stored from 0: entry 16 is appearance_[15].
  if (entry < 1 || entry > 16) {
    throw std::out_of_range("appearance entry " + std::to_string(entry) + " does not exist");
  }
  if (value > 15) {
    throw std::out_of_range("colour " + std::to_string(value) + " is not a palette colour");
  }
  appearance_[entry - 1] = value;
}

Color Application::Appearance(int entry) const {
  if (entry < 1 || entry > 16) {
    throw std::out_of_range("appearance entry " + std::to_string(entry) + " does not exist");
  }
  return appearance_[entry - 1];
}

void Application::SetStatusHints(std::string hints) { statusHints_ = std::move(hints); }

void Application::SetStatusHints(std::string_view window, std::string hints) {
  windowHints_.insert_or_assign(std::string(window), std::move(hints));
}

void Application::SetStatusMessage(std::string message) { statusMessage_ = std::move(message); }

void Application::SetStatusMark(std::function<StatusMark()> source) {
  statusMark_ = std::move(source);
}

// One preview for each window, the latest replacing the one before. The name is not checked, so
// the window need not be registered yet.
void Application::OnKeyPreview(std::string_view window,
                               std::function<bool(const InputEvent&)> handler) {
  keyPreviews_.insert_or_assign(std::string(window), std::move(handler));
}

void Application::OnResize(std::function<void()> handler) { resizeHandler_ = std::move(handler); }

// Ends by throwing, so the stack unwinds and nothing after the call runs; a handler that catches
// everything must let ProgramEnd through.
void Application::End(int exitCode) { throw ProgramEnd{exitCode}; }

}  // namespace brix::forms
