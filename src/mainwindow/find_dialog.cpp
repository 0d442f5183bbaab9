#include "mainwindow/find_dialog.hpp"

#include <algorithm>

#include "forms/application.hpp"
#include "forms/window.hpp"
#include "mainwindow/status_help.hpp"

namespace brix::mainwindow {

namespace {

using forms::ControlKind;
using forms::NameOf;

constexpr int kWidth = 50;
constexpr int kHeight = 9;

// One row per control, in creation order; Down and Up are one group of option buttons.
forms::WindowTemplate MakeTemplate() {
  using enum ControlKind;
  // clang-format off
  return {
      .name = std::string(kFindDialog),
      .caption = " Find ",
      .left = (80 - kWidth) / 2,
      .width = kWidth,
      .height = kHeight,
      .borderStyle = forms::kBorderDouble,
      .controls = {
          {.name = NameOf(kFindWhatLabel), .kind = Label, .caption = "Fi&nd what:", .left = 2, .top = 1, .width = 11, .tabIndex = 0},
          {.name = NameOf(kFindWhat), .kind = TextBox, .left = 13, .top = 1, .width = 33, .tabIndex = 1, .borderStyle = forms::kBorderSingle},
          {.name = NameOf(kMatchCase), .kind = CheckBox, .caption = "Match &case", .left = 2, .top = 3, .width = 16, .tabIndex = 2},
          {.name = NameOf(kWholeWord), .kind = CheckBox, .caption = "&Whole word", .left = 2, .top = 4, .width = 16, .tabIndex = 3},
          {.name = NameOf(kDirectionLabel), .kind = Label, .caption = "Direction:", .left = 24, .top = 3, .width = 11, .tabIndex = 4},
          {.name = NameOf(kDown), .kind = OptionButton, .caption = "&Down", .left = 35, .top = 3, .width = 9, .tabIndex = 5, .group = 1},
          {.name = NameOf(kUp), .kind = OptionButton, .caption = "&Up", .left = 35, .top = 4, .width = 9, .tabIndex = 6, .group = 1},
          {.name = NameOf(kFindNext), .kind = CommandButton, .caption = "&Find Next", .left = 9, .top = 6, .width = 13, .tabIndex = 7, .defaultButton = true},
          {.name = NameOf(kCancelFind), .kind = CommandButton, .caption = "Cancel", .left = 27, .top = 6, .width = 10, .tabIndex = 8, .cancelButton = true},
      }};
  // clang-format on
}

constexpr ControlHelp kHelp[] = {
    {kFindWhat, "Find what: in long names and file names"},
    {kMatchCase, "Match case: capitals and small letters differ"},
    {kWholeWord, "Whole word: not within a longer word"},
    {kDown, "Direction: down the index, then from its start"},
    {kUp, "Direction: up the index, then from its end"},
    {kFindNext, "Find Next: select the next base that matches"},
    {kCancelFind, "Cancel: close, finding nothing"},
};

}  // namespace

const forms::WindowTemplate& FindDialogTemplate() {
  static const forms::WindowTemplate design = MakeTemplate();
  return design;
}

FindDialog::FindDialog(forms::Application& app, std::function<bool(const SearchOptions&)> search)
    : app_(app), search_(std::move(search)) {}

void FindDialog::Register() {
  app_.Register(FindDialogTemplate());
  app_.SetStatusHints(kFindDialog, "Enter Find Next  Esc Cancel");
  app_.On(kFindNext, forms::Event::Click, [this] { PressFindNext(); });
  app_.On(kCancelFind, forms::Event::Click, [this] { app_.Unload(kFindDialog); });
}

void FindDialog::Open() {
  forms::Window& dialog = app_.Load(kFindDialog);
  AttachHelp(dialog, kHelp);
  dialog[kFindWhat].SetText(last_.text);
  dialog[kMatchCase].SetValue(last_.matchCase ? 1 : 0);
  dialog[kWholeWord].SetValue(last_.wholeWord ? 1 : 0);
  dialog[last_.up ? kUp : kDown].SetValue(1);
  // As Tab enters it: the last text selected, so that typing replaces it.
  dialog.FocusControl(dialog[kFindWhat], forms::FocusReason::Tab);
  Fit();
  app_.ShowModal(kFindDialog);
}

void FindDialog::Fit() {
  if (!app_.IsLoaded(kFindDialog)) return;
  app_.Get(kFindDialog).SetTop(std::max((app_.ScreenRows() - 1 - kHeight) / 2, 0));
}

void FindDialog::FindAgain() {
  if (last_.text.empty()) {
    Open();
    return;
  }
  SearchAndSay(last_);
}

void FindDialog::PressFindNext() {
  forms::Window& dialog = app_.Get(kFindDialog);
  SearchOptions options;
  options.text = dialog[kFindWhat].Text();
  options.matchCase = dialog[kMatchCase].Value() != 0;
  options.wholeWord = dialog[kWholeWord].Value() != 0;
  options.up = dialog[kUp].Value() != 0;
  if (options.text.empty()) return;  // nothing to look for: the dialog waits for a text
  last_ = options;
  // A hit moves the window behind; once the dialog is gone its list has the focus. No hit
  // keeps the dialog, for another text: the text box has the focus again, its text selected
  // so that typing replaces it, whichever control pressed Find Next.
  if (SearchAndSay(options)) {
    app_.Unload(kFindDialog);
  } else if (app_.IsLoaded(kFindDialog)) {
    dialog.FocusControl(dialog[kFindWhat], forms::FocusReason::Tab);
  }
}

bool FindDialog::SearchAndSay(const SearchOptions& options) {
  if (search_(options)) return true;
  app_.MessageBox("No base matches \"" + options.text + "\".");
  return false;
}

}  // namespace brix::mainwindow
