#pragma once
// A board in a scratch directory and the editor started on it, on the scripted terminal.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/application.hpp"
#include "forms/terminal/scripted_display.hpp"
#include "journal/journal.hpp"
#include "mainwindow/form1_template.hpp"
#include "startup/editor.hpp"
#include "test_support/board_records.hpp"
#include "test_support/temp_board.hpp"

namespace brix::testing {

class EditorFixture {
 public:
  explicit EditorFixture(int rows = 25) : display_(80, rows) {}

  TempBoard& Board() { return board_; }

  void WriteGroups(const std::vector<records::GroupRecord>& groups) {
    board_.Write("DBGROUP.CFG", RecordBytes(groups));
  }
  void WriteBases(const std::vector<records::MessageBaseRecord>& bases) {
    board_.Write("database.cfg", RecordBytes(bases));
  }

  // Start-up up to the running window; the result is an exit code when it already ended.
  std::optional<int> Start() {
    editor_ = std::make_unique<startup::Editor>(display_, OpenJournal());
    return editor_->Start();
  }
  // Start-up and the event loop over the events queued on Display(), as the program runs.
  int StartAndRun() {
    editor_ = std::make_unique<startup::Editor>(display_, OpenJournal());
    return editor_->StartAndRun();
  }
  // The read-only view instead, its index in `indexDirectory`; no journal, no lock.
  std::optional<int> StartView(const std::string& indexDirectory) {
    editor_ = std::make_unique<startup::Editor>(display_, indexDirectory);
    return editor_->Start();
  }
  int StartViewAndRun(const std::string& indexDirectory) {
    editor_ = std::make_unique<startup::Editor>(display_, indexDirectory);
    return editor_->StartAndRun();
  }
  // The board's journal, as the program opens it with the lock.
  journal::Journal& Journal() { return *journal_; }

  startup::Editor& Editor() { return *editor_; }
  forms::Application& App() { return editor_->App(); }
  forms::Window& Form() { return App().Get(mainwindow::kForm1); }
  // By Form1's handle, so a misspelt control does not compile.
  forms::Control& Ctl(const forms::ControlRef& control) { return Form()[control]; }
  forms::ScriptedDisplay& Display() { return display_; }

  void Key(forms::Key key, bool shift = false) {
    App().Dispatch(forms::InputEvent::Special(key, shift));
  }
  void Char(std::uint8_t c, bool alt = false) { App().Dispatch(forms::InputEvent::Char(c, alt)); }

  // The long names that the list of bases shows, in order.
  std::vector<std::string> Listed() {
    std::vector<std::string> items;
    for (int i = 0; i < Ctl(mainwindow::kBases).ListCount(); ++i)
      items.push_back(Ctl(mainwindow::kBases).List(i));
    return items;
  }

  // Screen row y as text.
  std::string Row(int y) {
    App().Redraw();
    return App().Screen().RowText(y);
  }

 private:
  journal::Journal& OpenJournal() {
    auto made = fileio::OwnDirectory::Make(board_.Path().string());
    directory_.emplace(std::move(std::get<fileio::OwnDirectory>(made)));
    journal_.emplace(journal::Journal::Open(*directory_));
    return *journal_;
  }

  TempBoard board_;
  forms::ScriptedDisplay display_;
  std::optional<fileio::OwnDirectory> directory_;
  std::optional<journal::Journal> journal_;
  std::unique_ptr<startup::Editor> editor_;
};

}  // namespace brix::testing
