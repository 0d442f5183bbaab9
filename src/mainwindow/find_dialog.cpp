#include "mainwindow/find_dialog.hpp"

#include <algorithm>

#include "forms/application.hpp"
#include "forms/window.hpp"
#include "mainwindow/status_help.hpp"

namespace brix::mainwindow {

namespace {

using forms::ControlKind;
using forms::ControlTemplate;

constexpr int kWidth = 50;
constexpr int kHeight = 9;

ControlTemplate Row(const forms::ControlRef& ref, ControlKind kind, const char* caption, int left,
                    int top, int width, int tab) {
  ControlTemplate row;
  row.name = std::string(ref.control);
  row.kind = kind;
  row.caption = caption;
  row.left = left;
  row.top = top;
  row.width = width;
  row.tabIndex = tab;
  return row;
}

forms::WindowTemplate MakeTemplate() {
  forms::WindowTemplate design;
  design.name = std::string(kFindDialog);
  design.caption = " Find ";
  design.left = (80 - kWidth) / 2;
  design.width = kWidth;
  design.height = kHeight;
  design.borderStyle = forms::kBorderDouble;
  // clang-format off
  design.controls = {
      Row(kFindWhatLabel, ControlKind::Label, "Fi&nd what:", 2, 1, 11, 0),
      Row(kFindWhat, ControlKind::TextBox, "", 13, 1, 33, 1),
      Row(kMatchCase, ControlKind::CheckBox, "Match &case", 2, 3, 16, 2),
      Row(kWholeWord, ControlKind::CheckBox, "&Whole word", 2, 4, 16, 3),
      Row(kDirectionLabel, ControlKind::Label, "Direction:", 24, 3, 11, 4),
      Row(kDown, ControlKind::OptionButton, "&Down", 35, 3, 9, 5),
      Row(kUp, ControlKind::OptionButton, "&Up", 35, 4, 9, 6),
      Row(kFindNext, ControlKind::CommandButton, "&Find Next", 9, 6, 13, 7),
      Row(kCancelFind, ControlKind::CommandButton, "Cancel", 27, 6, 10, 8),
  };
  // clang-format on
  for (ControlTemplate& row : design.controls) {
    if (row.name == kFindWhat.control) row.borderStyle = forms::kBorderSingle;
    if (row.name == kDown.control || row.name == kUp.control) row.group = 1;
    if (row.name == kFindNext.control) row.defaultButton = true;
    if (row.name == kCancelFind.control) row.cancelButton = true;
  }
  return design;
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
