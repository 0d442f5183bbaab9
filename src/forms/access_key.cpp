/*
 * Splits a marked caption into the text to draw and its key, then draws that text and puts the
 * key's character over it again in its own style.
 */
#include "forms/access_key.hpp"

namespace brix::forms {

char FoldKey(unsigned char ch) {
  if (ch >= 'A' && ch <= 'Z') return static_cast<char>(ch - 'A' + 'a');
  return static_cast<char>(ch);
}

Caption ParseCaption(std::string_view caption) {
  Caption out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    const char ch = caption[i];
    if (ch != '&') {
      out.shown.push_back(ch);
      continue;
    }
    if (i + 1 >= caption.size()) break;
    const char next = caption[++i];
    if (next == '&') {
      out.shown.push_back('&');
      continue;
    }
    // The first mark wins: "E&xit" gives shown "Exit", keyIndex 1 and key x. An ampersand before a
    // space marks nothing and is dropped, while the space stays.
    if (out.keyIndex < 0 && next != ' ') {
      out.keyIndex = static_cast<int>(out.shown.size());
      out.key = FoldKey(static_cast<unsigned char>(next));
    }
    out.shown.push_back(next);
  }
  return out;
}

void DrawCaption(Canvas& canvas, int x, int y, const Caption& caption, const Cell& style,
                 const Cell& keyStyle) {
  canvas.Text(x, y, caption.shown, style);
  if (caption.keyIndex >= 0) {
    canvas.Put(x + caption.keyIndex, y,
               Styled(static_cast<std::uint8_t>(caption.shown[caption.keyIndex]), keyStyle));
  }
}

}  // namespace brix::forms
