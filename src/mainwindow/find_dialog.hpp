#pragma once
// The Find dialog: a text to find in the bases' long names and file names, Match case, Whole
// word and a direction. Find Next (the default button) searches; a hit closes the dialog, no
// hit says so and keeps it open. The text and options are kept for the run, for F3.

#include <functional>
#include <string_view>

#include "forms/control_ref.hpp"
#include "forms/window_template.hpp"
#include "mainwindow/base_search.hpp"

namespace brix::forms {
class Application;
}

namespace brix::mainwindow {

inline constexpr std::string_view kFindDialog = "Find";

inline constexpr forms::ControlRef kFindWhatLabel{kFindDialog, "Label1"};
inline constexpr forms::ControlRef kFindWhat{kFindDialog, "Text1"};
inline constexpr forms::ControlRef kMatchCase{kFindDialog, "Check1"};
inline constexpr forms::ControlRef kWholeWord{kFindDialog, "Check2"};
inline constexpr forms::ControlRef kDirectionLabel{kFindDialog, "Label2"};
inline constexpr forms::ControlRef kDown{kFindDialog, "Option1"};
inline constexpr forms::ControlRef kUp{kFindDialog, "Option2"};
inline constexpr forms::ControlRef kFindNext{kFindDialog, "Command1"};
inline constexpr forms::ControlRef kCancelFind{kFindDialog, "Command2"};

// Centred on a screen of 80 columns; its top is set when it opens.
const forms::WindowTemplate& FindDialogTemplate();

class FindDialog {
 public:
  // `search` looks for the next base by the options, moves the main window to it and says
  // whether it found one.
  FindDialog(forms::Application& app, std::function<bool(const SearchOptions&)> search);

  // Makes the dialog known and binds its buttons.
  void Register();
  // Ctrl+F: opens the dialog with the last text, selected, and the last options; returns when
  // it closes.
  void Open();
  // F3: searches again with the last text and options; with no text yet, opens the dialog.
  void FindAgain();
  // Centres the open dialog on the screen's height again (after a resize).
  void Fit();

  const SearchOptions& Last() const { return last_; }

 private:
  void PressFindNext();
  bool SearchAndSay(const SearchOptions& options);

  forms::Application& app_;
  std::function<bool(const SearchOptions&)> search_;
  SearchOptions last_;
};

}  // namespace brix::mainwindow
