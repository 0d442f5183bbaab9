/*
 * One constant table serves both the help text and the key lookup, so a key's description and its
 * effect are changed in the same row. ActionOf returns the action of the first row that matches,
 * and rows without an action are passed over there.
 */
#include "mainwindow/key_table.hpp"

namespace brix::mainwindow {

namespace {

using forms::Key;

// Terminals send Ctrl with a letter as the letter's place in the alphabet, and F is the sixth.
constexpr std::uint8_t kCtrlF = 6;

// clang-format off
constexpr KeyBinding kKeys[] = {
    {"Tab, Shift+Tab", "next / previous field (entering a field selects its text; typing replaces it)", {}},
    {"Up, Down", "in the group box: the previous / next group; in the base list: move; in the Networks box: lines", {}},
    {"Alt+Down, F4", "open a drop-down list; Enter chooses, Esc closes", {}},
    {"Enter", "in the base list: show the selected base; on a button: press it", {}},
    {"Alt+Q, Alt+V", "Quit, Save (every save is journaled: brixdbm --history lists the saves, brixdbm --undo N undoes one)", {}},
    {"Ctrl+F", "find a base by its long name or file name, in every group; Enter shows the base found", KeyAction::Find, Key::Char, kCtrlF},
    {"F3", "find the next base with the last text and options", KeyAction::FindNext, Key::F3},
    {"F5", "read the base shown again from disk; with edits, asks before it drops them", KeyAction::Revert, Key::F5},
    {"F1", "this help: the field's help and the keys", KeyAction::Help, Key::F1},
    {"Esc, then a letter within a second", "in the main window: as Alt+letter, for terminals where Alt does not reach the program (in a dialog or message box Esc closes it at once)", {}},
    {"Home, End, Left, Right, Backspace, Delete, Insert", "edit a field", {}},
};
// clang-format on

}  // namespace

std::span<const KeyBinding> KeyTable() { return kKeys; }

std::optional<KeyAction> ActionOf(const forms::InputEvent& event) {
  // An Alt combination is left to the forms layer, so Alt+F3 does not count as F3.
  if (event.kind != forms::InputEvent::Kind::Key || event.alt) return std::nullopt;
  for (const KeyBinding& binding : kKeys) {
    if (!binding.action || binding.key != event.key) continue;
    // Typed characters share Key::Char, so the code must match too; otherwise any letter typed
    // into a field would start Find.
    if (event.key == Key::Char && event.ch != binding.ch) continue;
    return binding.action;
  }
  return std::nullopt;
}

}  // namespace brix::mainwindow
