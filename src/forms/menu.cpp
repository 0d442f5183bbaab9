/*
 * Measures and draws one entry of a bar row shared with others, and turns choosing it into a
 * Click.
 */
#include "forms/menu.hpp"

#include "forms/access_key.hpp"
#include "forms/style.hpp"

namespace brix::forms {

// One blank stands on each side of the caption, so four letters take 6 cells; DrawInBar relies on
// this when it starts the text at x + 1.
int Menu::BarWidth() const { return static_cast<int>(ParseCaption(text_).shown.size()) + 2; }

int Menu::DrawInBar(Canvas& bar, int x, const Cell& style) const {
  const Cell plain = Enabled() ? style : PlainStyle(style.bg, style.fg, false);
  bar.Fill(x, 0, BarWidth(), 1, plain);
  DrawCaption(bar, x + 1, 0, ParseCaption(text_), plain, AccessKeyStyle(plain));
  return BarWidth();
}

void Menu::Choose() {
  if (!text_.empty()) Raise(Event::Click);
}

char Menu::AccessKey() const { return ParseCaption(text_).key; }

}  // namespace brix::forms
