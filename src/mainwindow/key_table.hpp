#pragma once
// The main window's keys, one table: it decides what the window's own keys do, and the help
// window, the README and the manual page show it as it stands. Rows without an action are the
// forms layer's keys, listed so that the operator finds every key in one place.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "forms/input_event.hpp"

namespace brix::mainwindow {

enum class KeyAction { Find, FindNext, Revert, Help };

struct KeyBinding {
  std::string_view keys;  // as the operator reads them: "Ctrl+F", "Tab, Shift+Tab"
  std::string_view does;
  std::optional<KeyAction> action;  // none: the forms layer handles the key
  forms::Key key = forms::Key::None;
  std::uint8_t ch = 0;  // for forms::Key::Char: the key's code (Ctrl+F is 6)
};

// In the order the help shows them.
std::span<const KeyBinding> KeyTable();

// The main window's action for a key, if the table binds one to it.
std::optional<KeyAction> ActionOf(const forms::InputEvent& event);

}  // namespace brix::mainwindow
