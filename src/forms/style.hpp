#pragma once
// The platform's colour choices for states that colour alone would carry: disabled,
// selected, focused, access keys. Flags are set as well so a monochrome terminal shows them.

#include "forms/cell_grid.hpp"

namespace brix::forms {

// Ordinary text in the control's colours; disabled: dimmed but readable.
inline Cell PlainStyle(Color back, Color fore, bool enabled) {
  Cell cell{' ', fore, back};
  if (!enabled) {
    cell.fg = back == 8 ? 7 : 8;
    cell.dim = true;
  }
  return cell;
}

// The selected item of a list, or selected text. With the focus it is the focus's own style,
// which nothing unfocused wears (white on blue, reversed without colours); the selection of a
// list without the focus is white on dark grey, underlined without colours.
inline Cell SelectedStyle(bool focused) {
  Cell cell{' ', 15, static_cast<Color>(focused ? 1 : 8)};
  cell.reverse = focused;
  cell.underline = !focused;
  return cell;
}

// The access key's letter within a caption drawn in `plain`.
inline Cell AccessKeyStyle(const Cell& plain) {
  if (plain.dim || plain.fg == plain.bg) return plain;
  Cell cell = plain;
  if (plain.bg == 7 || plain.bg == 15) {
    cell.fg = plain.fg == 4 ? 1 : 4;
  } else {
    cell.fg = plain.fg == 15 ? 14 : 15;
  }
  return cell;
}

// A line frame drawn round a text or list box: black, as the boxes' own border.
inline Cell BoxFrameStyle(Color back, bool enabled) {
  Cell cell{' ', static_cast<Color>(back == 0 ? 7 : 0), back};
  if (!enabled) {
    cell.fg = back == 8 ? 7 : 8;
    cell.dim = true;
  }
  return cell;
}

}  // namespace brix::forms
