#include "mainwindow/main_window.hpp"

#include "fileio/file_ops.hpp"
#include "fileio/fixed_text.hpp"
#include "forms/application.hpp"
#include "mainwindow/error_rule.hpp"
#include "mainwindow/form1_template.hpp"
#include "mainwindow/layout.hpp"
#include "mainwindow/status_help.hpp"
#include "records/group_record.hpp"
#include "records/message_base_record.hpp"

namespace brix::mainwindow {

MainWindow::MainWindow(forms::Application& app, const records::SystemPaths& paths,
                       StartupFiles& files)
    : app_(app), paths_(paths), files_(files) {}

forms::Window& MainWindow::Form() { return app_.Get("Form1"); }

void MainWindow::Register() {
  app_.Register(Form1Template());
  app_.UseEscAsAltPrefix("Form1");  // Esc alone does nothing in the main window
  app_.On("Form1", "", forms::Event::Load, [this] { Open(); });
  app_.On("Form1", "Combo1", forms::Event::Click, Guarded(app_, [this] { ListGroup(); }));
  app_.On("Form1", "Command2", forms::Event::Click, Guarded(app_, [this] { Quit(); }));
  app_.On("Form1", "Command4", forms::Event::Click, Guarded(app_, [this] { SaveBase(); }));
  std::function<void()> show = Guarded(app_, [this] { ShowBase(); });
  app_.On("Form1", "List1", forms::Event::DblClick, show);
  app_.OnKeyPress("Form1", "List1", [show](int& keyAscii) {
    if (keyAscii == forms::kKeyEnter) show();
  });
  app_.OnResize([this] {
    if (app_.IsLoaded("Form1")) LayOut();
  });
}

void MainWindow::LayOut() { LayOutForm1(Form(), app_.ScreenRows()); }

// Errors here are not handled: the caller that loads the window applies the program-wide rule.
void MainWindow::Open() {
  app_.SetAppearance(1, 7);
  app_.Show("Form1");
  forms::Window& form = Form();
  form["List2"].SetVisible(false);
  app_.Show("Waiting");

  form["Text1"].SetVisible(true);
  form["Text11"].SetEnabled(false);
  form["Label11"].SetEnabled(false);
  form["Command4"].SetEnabled(false);

  // The groups are read once, for the group box and for the index.
  const std::vector<records::GroupRecord> groups =
      records::ReadGroups(Opened(files_.groups, files_.groupsError, records::kGroupsFileName));
  for (const records::GroupRecord& group : groups) form["Combo1"].AddItem(group.BoxItem());
  fileio::RecordFile& bases = Opened(files_.bases, files_.basesError, records::kBasesFileName);
  fileio::TextLineFile& index = Opened(files_.index, files_.indexError, records::kIndexFileName);
  records::WriteIndex(index, groups, bases);
  files_.CloseAll();

  // An empty group box has no first item to choose: the base list simply stays empty.
  if (form["Combo1"].ListCount() > 0) form["Combo1"].SetListIndex(0);

  for (const char* item : {"HD", "CD"}) form["Combo2"].AddItem(item);
  for (const char* item : {"YES", "NO"}) form["Combo3"].AddItem(item);
  for (const char* item : {"YES", "NO"}) form["Combo4"].AddItem(item);
  for (const char* item : {"H", "R", "A"}) form["Combo5"].AddItem(item);

  LayOut();
  AttachFieldHelp(form);
  app_.SetStatusHints(kMainWindowHints);
  app_.Unload("Waiting");
}

void MainWindow::ListGroup() {
  forms::Window& form = Form();
  forms::Control& list = form["List1"];
  while (list.ListCount() > 0) list.RemoveItem(0);
  listed_.clear();

  const std::string code = fileio::Left(form["Combo1"].Text(), 1);
  const std::vector<records::IndexEntry> entries = records::ReadIndex();
  for (records::IndexEntry& entry : records::ListGroup(entries, code)) {
    list.AddItem(entry.longName);
    listed_.push_back(std::move(entry));
  }
  // The first base stands ready, so that Enter in the list opens it; nothing is shown yet.
  if (list.ListCount() > 0) list.SetListIndex(0);
}

records::NetworkListFile MainWindow::NetworkListOf(const records::MessageBaseRecord& base) const {
  return records::NetworkListFile(paths_.NetworkListDir(), fileio::Trim(base.FileName()));
}

void MainWindow::DescribeNetworkList(forms::Window& form, const std::string& name, bool present) {
  form["Text2"].SetHelp(present ? "File Name: network list " + name
                                : "File Name: no network list " + name);
  form["Text12"].SetHelp("Networks: one entry per line, saved to " + name);
}

void MainWindow::Quit() {
  fileio::DeleteFile(records::kIndexFileName);
  files_.CloseAll();
  Form().ClearInner();
  app_.End(0);
}

}  // namespace brix::mainwindow
