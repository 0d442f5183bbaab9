#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mainwindow/find_dialog.hpp"
#include "mainwindow/help_window.hpp"
#include "mainwindow/listed_bases.hpp"
#include "mainwindow/shown_base.hpp"
#include "mainwindow/startup_files.hpp"
#include "records/group_record.hpp"
#include "records/index_entry.hpp"
#include "records/system_paths.hpp"

namespace brix::forms {
class Application;
class Window;
struct InputEvent;
}  // namespace brix::forms

namespace brix::mainwindow {

// What the read-only view says of a key that would change a field, and of Save.
inline constexpr std::string_view kReadOnlyLine = "Read-only view: nothing can be changed";

// The main window's module: its design, its routines and the state they share for the run.
class MainWindow {
 public:
  // `busyNotice` names the window shown while the window opens (the busy notice lives in a
  // layer of its own, which this one does not include). Every save goes through `journal`;
  // without one the window is the read-only view: it shows and finds as ever, and changes and
  // saves nothing.
  MainWindow(forms::Application& app, const records::SystemPaths& paths, StartupFiles& files,
             journal::Journal* journal, std::string_view busyNotice);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Makes Form1 known to the application and binds its routines to their events.
  void Register();

  const std::optional<records::IndexEntry>& Shown() const { return shown_.Entry(); }
  // Whether a field or the network list differs from what the base shown had when it was
  // shown, reverted or last saved.
  bool FieldsChanged();
  // Whether the edits in the window may be dropped: there are none, or the operator said so
  // when asked.
  bool EditsMayGo();
  const FindDialog& Finder() const { return find_; }

 private:
  forms::Window& Form();

  void Open();       // Form1's load
  void ListGroup();  // Combo1's click
  // The index written from groups_, and the first group's list read back from it where
  // start-up could.
  void WriteIndex();
  void ShowBase();  // List1's double click, or Enter in it
  // Fills the window from the base of `wanted` as it is on disk now.
  void ShowEntry(const records::IndexEntry& wanted);
  // The list's mark on the base shown, when the list holds it.
  void MarkShownBase();
  // The Networks box, its label and the File Name help for the list as Show read it.
  void ShowList(const ShowRead& read);
  void Revert();  // F5
  void Help();    // F1
  // Moves the group box and the base list to the next base that matches; false: none does.
  bool FindInIndex(const SearchOptions& options);
  // What a key of the key table does in the window; false: the table has no action for it.
  bool HandleWindowKey(const forms::InputEvent& event);
  void RememberFields();
  // Why the network list directory cannot be reached, or nothing when it can.
  std::optional<std::string> UnreachableListDirectory() const;
  void SaveBase();  // Command4's click
  // The "Not saved" box and line: `error`, and what the write left.
  void NotSaved(const fileio::FileError& error, const journal::WriteOutcome& outcome);
  // Whether the group code in the Group box is one of a group, or the operator saves anyway.
  bool GroupMayBeSaved();
  // The index and the base list after a save (or a merge) that changed what they show of the
  // base; why they could not follow, or nothing.
  std::optional<std::string> FollowSave();
  void Quit();    // Command2's click
  void LayOut();  // the window fitted to the screen's height
  // The read-only view's title, and its boxes locked.
  void MakeReadOnly();
  // The File Name and Networks help for the list `name`; `notShown` says why a list that may
  // be there is not shown (its directory unreachable, or the list too large).
  void DescribeNetworkList(forms::Window& form, const std::string& name, bool present,
                           const std::optional<std::string>& notShown);

  forms::Application& app_;
  const records::SystemPaths& paths_;
  StartupFiles& files_;
  bool readOnly_;
  std::string busyNotice_;
  // List1's items: the long names of the chosen group's entries, the list shows them from
  // here. Beside them only what else names each item's entry: the code the list was filled
  // for, and record numbers.
  std::string listedCode_;
  ListedBases listed_;
  // The first group's list as start-up read it back from the index while writing it, for the
  // group box's first choice; given up when that list is made.
  struct FirstListed {
    std::string code;
    ListedBases bases;
  };
  std::optional<FirstListed> firstListed_;
  // The base whose fields the window shows: Save writes into its record and no other, and
  // compares the disk with what the window knew of it first, so that a change another
  // program made meanwhile is never lost without a word.
  ShownBase shown_;
  // Where the working index holds each group's entries, from writing it.
  records::IndexLayout index_;
  // The group records in group box order, as the window read them when it opened.
  std::vector<records::GroupRecord> groups_;
  FindDialog find_;
  HelpWindow help_;
};

}  // namespace brix::mainwindow
