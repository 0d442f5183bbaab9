#pragma once
// The forms application: the loaded windows in z-order, the handler table, the appearance
// table, the status line and the event loop.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "forms/cell_grid.hpp"
#include "forms/display.hpp"
#include "forms/esc_prefix.hpp"
#include "forms/event.hpp"
#include "forms/input_event.hpp"
#include "forms/message_box.hpp"
#include "forms/status_line.hpp"
#include "forms/window.hpp"
#include "forms/window_template.hpp"

namespace brix::forms {

// Thrown by Application::End, caught by Run.
struct ProgramEnd {
  int exitCode;
};

// Run's result when the terminal went away (input ended) before the program ended itself.
inline constexpr int kTerminalClosedExitCode = 1;

class Application : private ControlHost {
 public:
  explicit Application(Display& display);
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Known, not loaded. Registering a name again replaces its template.
  void Register(WindowTemplate design);
  // Loads once and raises its Load event; loading a loaded window does nothing.
  // Unknown name: throws std::out_of_range.
  Window& Load(std::string_view window);
  // Modeless: load if needed, make visible, bring to front, give it the focus, draw now.
  void Show(std::string_view window);
  // Hides a loaded window without unloading it.
  void Hide(std::string_view window);
  // Removes the window from the screen and from memory; not loaded: does nothing.
  void Unload(std::string_view window);
  // A loaded window; not loaded or unknown: throws std::out_of_range.
  Window& Get(std::string_view window);
  bool IsLoaded(std::string_view window) const;

  // Binding again replaces the handler. The window must be registered, the control in its
  // template and the event one its kind raises (KindRaises); KeyPress binds through
  // OnKeyPress. Anything else throws std::invalid_argument here, not silently never fires.
  void On(const ControlRef& control, Event event, std::function<void()> handler);
  void On(std::string_view window, std::string_view control, Event event,
          std::function<void()> handler);
  // The window's own Load event.
  void OnLoad(std::string_view window, std::function<void()> handler);
  void OnKeyPress(const ControlRef& control, std::function<void(int& keyAscii)> handler);
  void OnKeyPress(std::string_view window, std::string_view control,
                  std::function<void(int& keyAscii)> handler);

  int ScreenRows() const;
  int ScreenColumns() const;

  // Entry 1: background of the active window's frame, 2: its foreground. Others are kept
  // but unused. Entries outside 1..16 throw std::out_of_range.
  void SetAppearance(int entry, Color value);
  Color Appearance(int entry) const;

  // Modal; returns the button pressed when it closes. Should the terminal go away meanwhile
  // (or be gone already), the answer is Esc's: OK, or No.
  MessageBoxResult MessageBox(std::string_view message,
                              MessageBoxButtons buttons = MessageBoxButtons::Ok,
                              std::string_view title = "");
  // The same with the caller's own buttons; returns the index of the one pressed (the cancel
  // button's when the terminal goes away).
  std::size_t MessageBox(std::string_view message, const MessageBoxChoices& choices,
                         std::string_view title = "");

  // Shows the window as a modal dialog: it stands in front, keys and clicks go to it alone,
  // and the call returns once its handlers have hidden or unloaded it (or the terminal went
  // away). The window is loaded first when it is not; its Load handler may fill it.
  void ShowModal(std::string_view window);
  // Whether a modal dialog or message box stands on the screen.
  bool InModal() const { return !modal_.empty() || messageBox_ != nullptr; }

  // Sees every key meant for `window` while it is active, before its focused control (after
  // a dropped list, which has the first word); returns whether it used the key.
  void OnKeyPreview(std::string_view window, std::function<bool(const InputEvent&)> handler);

  // Called when a locked control refused a key, a paste or a click that would have changed it.
  void OnLockedInput(std::function<void()> handler) { lockedRefusal_ = std::move(handler); }

  // Ends the program at once from inside a handler.
  [[noreturn]] void End(int exitCode);

  // Until no window is loaded or End; returns the exit code.
  int Run();
  // One event: what Run does per event.
  void Dispatch(const InputEvent& event);
  // Compose and Present now.
  void Redraw();
  // The last composed grid.
  const CellGrid& Screen() const { return screen_; }

  // Bottom screen row: key hints, then the help of the focused control, or the message of the
  // moment in its place; the mark at the right end (status_line.hpp has the rule).
  void SetStatusHints(std::string hints);
  // The hints while `window` is active, in place of the others.
  void SetStatusHints(std::string_view window, std::string hints);
  // Shown in place of the focused control's help until the next key or click.
  void SetStatusMessage(std::string message);
  const std::string& StatusMessage() const { return statusMessage_; }
  // Asked at every redraw for the mark at the right end.
  void SetStatusMark(std::function<StatusMark()> source);
  // Called after the screen size changed, before the redraw.
  void OnResize(std::function<void()> handler);

  // In `window` a lone Esc does nothing, so there Esc and then a letter within a second stands
  // for Alt+letter, for terminals where Alt is not Meta. In every other window (dialogs) and in
  // a message box Esc acts at once.
  void UseEscAsAltPrefix(std::string_view window) { escPrefixWindows_.emplace(window); }

  // Where the time of each event comes from (the Esc prefix measures by it); tests set their
  // own.
  void SetClock(std::function<EscPrefix::Clock::time_point()> now) { clock_ = std::move(now); }

  // The window that has the focus (the frontmost visible one), or none.
  Window* ActiveWindow();
  // True once the terminal went away: Run ends after the current event.
  bool Closed() const { return closed_; }

 private:
  void Raise(Window& window, Control& control, Event event) override;
  int RaiseKeyPress(Window& window, Control& control, int keyAscii) override;
  void Activate(Window& window) override;

  void RaiseWindowLoad(Window& window);
  void DispatchKey(const InputEvent& event);
  // To the focused control as one edit when it takes pastes, else as the keys of the text.
  void DispatchPaste(const std::string& text);
  // Whether Esc means something where a key goes now (a window that did not choose the Esc
  // prefix, an open drop-down list), so that it must pass at once instead of waiting.
  bool EscAnswered();
  void DispatchMouse(const InputEvent& event);
  // Enter or Esc that the focused control did not use: the default or cancel button.
  bool PressDialogButton(Window& window, const InputEvent& event);
  // Tells the locked-input handler when `control` refused the input it was just given.
  void NoteRefusal(Control& control);
  void HandleResize();
  // Redraw, unless input is waiting that would replace the frame at once; then it is owed.
  void DrawUnlessInputWaits();
  std::optional<CursorPos> Compose();
  void BringToFront(Window& window);
  // Closes the dropped list of the active window, if any.
  void CloseOverlay();
  void Bury();
  // Throws unless `event` of `control` ("" = the window itself) can ever be raised.
  void CheckBinding(std::string_view window, std::string_view control, Event event) const;

  Display& display_;
  CellGrid screen_;
  std::map<std::string, WindowTemplate, std::less<>> designs_;
  // Loaded windows, back to front.
  std::vector<std::unique_ptr<Window>> windows_;
  // Unloaded during an event: kept alive until the event is over, since a handler may unload
  // the window whose control is still running.
  std::vector<std::unique_ptr<Window>> unloaded_;
  // A handler's place: window, control ("" for the window itself), event.
  struct HandlerKey {
    std::string window;
    std::string control;
    Event event;
    auto operator<=>(const HandlerKey&) const = default;
  };
  static HandlerKey KeyOf(std::string_view window, std::string_view control, Event event);
  std::map<HandlerKey, std::function<void()>> handlers_;
  std::map<HandlerKey, std::function<void(int&)>> keyHandlers_;
  std::function<void()> resizeHandler_;
  std::function<void()> lockedRefusal_;
  std::function<EscPrefix::Clock::time_point()> clock_ = [] { return EscPrefix::Clock::now(); };
  EscPrefix escPrefix_;
  std::set<std::string, std::less<>> escPrefixWindows_;
  Color appearance_[16];
  std::string statusHints_;
  std::map<std::string, std::string, std::less<>> windowHints_;
  std::string statusMessage_;
  std::function<StatusMark()> statusMark_;
  std::map<std::string, std::function<bool(const InputEvent&)>, std::less<>> keyPreviews_;
  // Modal dialogs, outermost first.
  std::vector<Window*> modal_;
  const MessageBoxView* messageBox_ = nullptr;
  int dispatchDepth_ = 0;
  bool closed_ = false;
  // A frame was held back because more input was waiting.
  bool frameOwed_ = false;
};

}  // namespace brix::forms
