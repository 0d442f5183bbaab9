#pragma once
// Captions with access keys: "&Quit" shows "Quit" with Q as its key; "&&" shows one "&".

#include <string>
#include <string_view>

#include "forms/canvas.hpp"

namespace brix::forms {

struct Caption {
  std::string shown;  // the caption as drawn
  int keyIndex = -1;  // position in `shown` of the access key, -1 = none
  char key = 0;       // the access key in lower case, 0 = none
};

// The first single ampersand marks the key; a trailing lone ampersand is dropped.
Caption ParseCaption(std::string_view caption);

// Lower case of an ASCII letter; other bytes unchanged (access keys compare without case).
char FoldKey(unsigned char ch);

// Draws the shown caption at (x, y), its access key in `keyStyle`.
void DrawCaption(Canvas& canvas, int x, int y, const Caption& caption, const Cell& style,
                 const Cell& keyStyle);

}  // namespace brix::forms
