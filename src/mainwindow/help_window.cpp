/*
 * Builds the help text from the focused field's help, the key table and a line on the mouse, and
 * shows it in a modal window sized to its text. Register must run before Open, which loads the
 * window, fills the text view, fits the height and then blocks until the Close button unloads it.
 * Fit can run again while the window is open.
 */
#include "mainwindow/help_window.hpp"

#include <algorithm>

#include "forms/application.hpp"
#include "forms/text_view.hpp"
#include "forms/window.hpp"
#include "forms/word_wrap.hpp"
#include "mainwindow/key_table.hpp"

namespace brix::mainwindow {

namespace {

constexpr int kWidth = 76;
// The frame takes two columns, and one blank column stays free on each side of the text.
constexpr int kViewWidth = kWidth - 4;
// The key column, its blank included.
constexpr int kKeyColumn = 22;
// The frame, and the row of the Close button.
constexpr int kChrome = 3;

constexpr std::string_view kMouse =
    "Mouse: a click focuses a field, selects a list item or presses a button; a double click on "
    "a base shows it; the wheel scrolls the lists.";

// 22 rows high until it opens and fits the screen.
constexpr int kHeight = 22;

forms::WindowTemplate MakeTemplate() {
  // clang-format off
  return {
      .name = std::string(kHelpWindow),
      .caption = " Help ",
      .left = (80 - kWidth) / 2,
      .width = kWidth,
      .height = kHeight,
      .borderStyle = forms::kBorderDouble,
      .controls = {
          {.name = forms::NameOf(kHelpText), .kind = forms::ControlKind::TextView, .left = 1, .width = kViewWidth, .height = kHeight - kChrome, .tabIndex = 0},
          {.name = forms::NameOf(kCloseHelp), .kind = forms::ControlKind::CommandButton, .caption = "Close", .left = (kWidth - 2 - 9) / 2, .top = kHeight - kChrome, .width = 9, .tabIndex = 1, .defaultButton = true, .cancelButton = true},
      }};
  // clang-format on
}

}  // namespace

const forms::WindowTemplate& HelpWindowTemplate() {
  static const forms::WindowTemplate design = MakeTemplate();
  return design;
}

// The width must be greater than kKeyColumn, since the descriptions get what is left: 72 less 22
// gives 50 cells.
std::vector<std::string> HelpLines(std::string_view fieldHelp, int width) {
  std::vector<std::string> lines = forms::WrapAtBlanks(
      fieldHelp.empty() ? std::string_view("No help for this field.") : fieldHelp, width);
  lines.emplace_back();
  lines.emplace_back("Keys");
  const int doesWidth = width - kKeyColumn;
  for (const KeyBinding& binding : KeyTable()) {
    std::vector<std::string> does = forms::WrapAtBlanks(binding.does, doesWidth);
    const std::string indent(kKeyColumn, ' ');
    // Keys of 22 characters or more would leave no blank before the description; "Esc, then a
    // letter within a second" is such a row.
    if (static_cast<int>(binding.keys.size()) >= kKeyColumn) {
      // A long list of keys takes its own lines, and what they do follows below.
      for (const std::string& keys : forms::WrapAtBlanks(binding.keys, width))
        lines.push_back(keys);
      for (const std::string& line : does) lines.push_back(indent + line);
      continue;
    }
    std::string first(binding.keys);
    // Pads the keys with blanks to the full column, so "Ctrl+F" gets 16. The next line takes the
    // first wrapped line of the description, so a table row needs a text there.
    first.resize(kKeyColumn, ' ');
    lines.push_back(first + does.front());
    for (std::size_t i = 1; i < does.size(); ++i) lines.push_back(indent + does[i]);
  }
  lines.emplace_back();
  for (const std::string& line : forms::WrapAtBlanks(kMouse, width)) lines.push_back(line);
  return lines;
}

void HelpWindow::Register() {
  app_.Register(HelpWindowTemplate());
  app_.SetStatusHints(kHelpWindow, "Up, Down, PgUp, PgDn scroll  Enter or Esc closes");
  app_.On(kCloseHelp, forms::Event::Click, [this] { app_.Unload(kHelpWindow); });
}

void HelpWindow::Open(std::string_view fieldHelp) {
  forms::Window& help = app_.Load(kHelpWindow);
  std::string text;
  for (const std::string& line : HelpLines(fieldHelp, kViewWidth)) text += line + "\r\n";
  help[kHelpText].SetText(text);
  help[kHelpText].SetFocus();
  // Fit counts the view's lines, so it has to follow SetText, and it must precede ShowModal, which
  // returns only after the window is closed.
  Fit();
  app_.ShowModal(kHelpWindow);
}

void HelpWindow::Fit() {
  if (!app_.IsLoaded(kHelpWindow)) return;
  forms::Window& help = app_.Get(kHelpWindow);
  const auto& view = static_cast<const forms::TextView&>(help[kHelpText]);
  // As high as the lines need, no higher than the screen above the status line allows.
  const int rows = app_.ScreenRows() - 1;
  const int lines = static_cast<int>(view.Lines().size());
  // With 40 lines on a 23-row screen, rows is 22, so the height is 22, the view gets 19 and
  // scrolls. With 30 lines on 51 rows the height is 33 and the top 8. The lower bound keeps one
  // line of text visible.
  const int height = std::max(std::min(lines + kChrome, rows), kChrome + 1);
  help.SetHeight(height);
  help.SetTop(std::max((rows - height) / 2, 0));
  help[kHelpText].SetHeight(height - kChrome);
  help[kCloseHelp].SetTop(height - kChrome);
}

}  // namespace brix::mainwindow
