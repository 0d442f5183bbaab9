#include "mainwindow/main_window.hpp"

#include <algorithm>
#include <utility>

#include "fileio/attempt.hpp"
#include "fileio/file_ops.hpp"
#include "fileio/fixed_text.hpp"
#include "forms/application.hpp"
#include "forms/list_box.hpp"
#include "mainwindow/error_rule.hpp"
#include "mainwindow/field_bindings.hpp"
#include "mainwindow/form1_template.hpp"
#include "mainwindow/layout.hpp"
#include "mainwindow/number_boxes.hpp"
#include "mainwindow/status_help.hpp"
#include "records/group_record.hpp"
#include "records/message_base_record.hpp"
#include "records/startup_index.hpp"

namespace brix::mainwindow {

MainWindow::MainWindow(forms::Application& app, const records::SystemPaths& paths,
                       StartupFiles& files, journal::Journal* journal, std::string_view busyNotice)
    : app_(app),
      paths_(paths),
      files_(files),
      readOnly_(journal == nullptr),
      busyNotice_(busyNotice),
      shown_(paths, groups_, journal, index_, files.indexName),
      find_(app, [this](const SearchOptions& options) { return FindInIndex(options); }),
      help_(app) {}

forms::Window& MainWindow::Form() { return app_.Get(kForm1); }

void MainWindow::Register() {
  app_.Register(Form1Template());
  app_.UseEscAsAltPrefix(kForm1);  // Esc alone does nothing in the main window
  app_.OnLoad(kForm1, [this] { Open(); });
  app_.On(kGroups, forms::Event::Click, Guarded(app_, [this] { ListGroup(); }));
  app_.On(kQuit, forms::Event::Click, Guarded(app_, [this] { Quit(); }));
  app_.On(kSave, forms::Event::Click, Guarded(app_, [this] { SaveBase(); }));
  std::function<void()> show = Guarded(app_, [this] { ShowBase(); });
  app_.On(kBases, forms::Event::DblClick, show);
  app_.OnKeyPress(kBases, [show](int& keyAscii) {
    if (keyAscii == forms::kKeyEnter) show();
  });
  app_.OnResize([this] {
    if (app_.IsLoaded(kForm1)) LayOut();
    find_.Fit();
    help_.Fit();
  });
  find_.Register();
  help_.Register();
  app_.OnKeyPreview(kForm1,
                    [this](const forms::InputEvent& event) { return HandleWindowKey(event); });
  if (readOnly_) app_.OnLockedInput([this] { app_.SetStatusMessage(std::string(kReadOnlyLine)); });
  app_.SetStatusMark([this] {
    return FieldsChanged() ? forms::StatusMark{"Changed", "Alt+V saves, F5 reverts"}
                           : forms::StatusMark{};
  });
}

void MainWindow::LayOut() { LayOutForm1(Form(), app_.ScreenRows()); }

// Errors here are not handled: the caller that loads the window applies the program-wide rule.
void MainWindow::Open() {
  app_.SetAppearance(1, 7);
  app_.Show(kForm1);
  forms::Window& form = Form();
  form[kHiddenList].SetVisible(false);
  app_.Show(busyNotice_);

  form[kQwkNumber].SetVisible(true);
  form[kDbType].SetEnabled(false);
  form[kDbTypeLabel].SetEnabled(false);
  form[kSave].SetEnabled(false);

  // The groups are read once, for the group box and for the index.
  groups_ =
      records::ReadGroups(Opened(files_.groups, files_.groupsError, records::kGroupsFileName));
  const std::vector<records::GroupRecord>& groups = groups_;
  for (const records::GroupRecord& group : groups) form[kGroups].AddItem(group.BoxItem());
  WriteIndex();

  // An empty group box has no first item to choose: the base list simply stays empty.
  if (form[kGroups].ListCount() > 0) form[kGroups].SetListIndex(0);

  AddChoices(form);
  GuardNumberBoxes(app_, form);

  LayOut();
  AttachFieldHelp(form);
  if (readOnly_) MakeReadOnly();
  app_.SetStatusHints(kMainWindowHints);
  app_.Unload(busyNotice_);
}

void MainWindow::WriteIndex() {
  const std::vector<records::GroupRecord>& groups = groups_;
  fileio::RecordFile& bases = Opened(files_.bases, files_.basesError, records::kBasesFileName);
  fileio::TextLineFile& index = Opened(files_.index, files_.indexError, files_.indexName);
  // Read back while the index is written, the list cannot wait for its group's size. A group of
  // many bases would move its list again and again as it grows, each time onto fresh memory:
  // past a few thousand it takes room for every base the board may hold at once (memory not
  // filled costs nothing), a small group stays small. By then database.cfg has passed its bound.
  constexpr int kGrowingUpTo = 4096;
  ListedBases first;
  const std::size_t most =
      std::min<std::size_t>(bases.RecordCount(), records::MessageBaseRecord::kMostInFile);
  const std::string code =
      groups.empty() ? "" : std::string(1, static_cast<char>(groups[0].Code()));
  records::FirstGroupReadBack readBack;
  index_ = records::WriteStartupIndex(
      index, groups, bases, files_.indexName,
      [&](const records::IndexEntryView& entry) {
        if (entry.code != code) return;
        if (first.Count() == kGrowingUpTo) first.Reserve(most, most * entry.longName.size());
        first.Add(entry.longName, entry.RecordNumber());
      },
      readBack);
  files_.CloseAll();
  // Only the index as written is read by its layout; a failure here leaves it read whole.
  fileio::Attempt([&] { records::NoteIndexWritten(index_, files_.indexName); });
  // The list read back stands for the one read afterwards only while the file is the one
  // written, just as a layout is used only for it.
  if (records::ReadBackHolds(index_, readBack)) firstListed_ = {code, std::move(first)};
}

void MainWindow::MakeReadOnly() {
  forms::Window& form = Form();
  form.SetCaption(" " + fileio::Trim(form.Caption()) + " (read-only) ");
  for (const FieldBinding& binding : FieldBindings()) form[binding.box].SetLocked(true);
}

namespace {

// The group's share of the index as written bounds what its list takes, the long names'
// bytes and the count of entries (five lines of two bytes at the least); an index changed
// since takes more room as it comes.
void ReserveForGroup(ListedBases& listed, const records::IndexLayout& layout,
                     std::string_view code) {
  constexpr std::uint64_t kLeastEntryBytes = 10;
  std::uint64_t bytes = 0;
  for (const records::IndexLayout::Group& group : layout.groups) {
    if (code.size() == 1 && group.code == static_cast<std::uint8_t>(code[0])) {
      bytes += group.end - group.begin;
    }
  }
  listed.Reserve(bytes / kLeastEntryBytes, bytes);
}

}  // namespace

void MainWindow::ListGroup() {
  forms::Window& form = Form();
  auto& list = static_cast<forms::ListBox&>(form[kBases]);
  const std::string code = fileio::Left(form[kGroups].Text(), 1);

  // Only an index read to its end fills the list: one cut short lists nothing. An index that
  // cannot be read at all leaves the list as it was.
  ListedBases listed;
  std::optional<FirstListed> first = std::exchange(firstListed_, std::nullopt);
  if (first && first->code == code) {
    listed = std::move(first->bases);
  } else {
    ReserveForGroup(listed, index_, code);
    records::ForEachIndexEntryOf(
        index_, code,
        [&](const records::IndexEntryView& entry) {
          if (entry.code == code) listed.Add(entry.longName, entry.RecordNumber());
        },
        files_.indexName);
  }
  list.Clear();
  listedCode_ = code;
  listed_ = std::move(listed);
  list.SetSource(&listed_);
  MarkShownBase();
  // The first base stands ready, so that Enter in the list opens it; nothing is shown yet.
  if (list.ListCount() > 0) list.SetListIndex(0);
}

void MainWindow::DescribeNetworkList(forms::Window& form, const std::string& name, bool present,
                                     const std::optional<std::string>& notShown) {
  if (notShown) {
    form[kFileName].SetHelp("File Name: " + *notShown);
  } else {
    form[kFileName].SetHelp(present ? "File Name: network list " + name
                                    : "File Name: no network list " + name);
  }
  form[kNetworks].SetHelp("Networks: one entry per line, saved to " + name);
}

void MainWindow::Quit() {
  if (!EditsMayGo()) return;
  fileio::DeleteFile(files_.indexName);
  files_.CloseAll();
  Form().ClearInner();
  app_.End(0);
}

}  // namespace brix::mainwindow
