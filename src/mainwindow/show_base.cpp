// Showing the base chosen in the base list.

#include <algorithm>
#include <optional>

#include "forms/application.hpp"
#include "forms/list_box.hpp"
#include "forms/window.hpp"
#include "mainwindow/field_bindings.hpp"
#include "mainwindow/form1_template.hpp"
#include "mainwindow/main_window.hpp"

namespace brix::mainwindow {

void MainWindow::ShowBase() {
  forms::Window& form = Form();
  const int chosen = form[kBases].ListIndex();
  // With nothing chosen there is no base to show (an empty name would find any blank one).
  if (chosen < 0 || chosen >= listed_.Count()) return;
  // Asked before ShowEntry clears a box, so a refusal leaves the window as it is.
  if (!EditsMayGo()) return;
  // The entry of the list position, even when another entry has the same long name.
  records::IndexEntry wanted;
  // The code the list was filled for: the group box may already name another group if ListGroup
  // failed to read the index.
  wanted.code = listedCode_;
  wanted.longName = listed_.At(chosen);
  wanted.recordNumber = listed_.RecordNumber(chosen);
  ShowEntry(wanted);
}

void MainWindow::ShowEntry(const records::IndexEntry& wanted) {
  forms::Window& form = Form();
  form[kQwkNumber].SetText("");
  form[kSave].SetEnabled(true);
  form[kHdCd].SetText("");
  form[kPath].SetText("");
  form[kNetworks].SetText("");
  form[kNetworks].SetEnabled(true);
  form[kNetworksLabel].SetEnabled(true);
  form[kQwkNumber].SetVisible(true);

  // Read drops the shown entry first and sets it again only once the record is read, so after a
  // failure SaveBase finds no base.
  const ShowRead read = shown_.Read(wanted);
  // Done before the early returns, so that a failed read also takes the mark off the previous
  // base.
  MarkShownBase();
  if (read.outcome == ShowOutcome::IndexMissing) {
    form[kNetworks].SetEnabled(false);
    form[kNetworksLabel].SetEnabled(false);
  }
  if (read.outcome != ShowOutcome::Shown) return;

  FillFields(form, shown_.Entry()->Kind(), shown_.Record());
  ShowList(read);
  // Comes after the fields and the list are filled in, or those fresh values would count as edits.
  RememberFields();
}

void MainWindow::ShowList(const ShowRead& read) {
  forms::Window& form = Form();
  // A list read as empty text still has a value and stays editable; only an unread one disables
  // the box.
  form[kNetworks].SetEnabled(read.listText.has_value());
  form[kNetworksLabel].SetEnabled(read.listText.has_value());
  form[kNetworks].SetText(read.listText.value_or(""));
  std::optional<std::string> notShown;
  if (!read.listText) {
    notShown = read.listTooLarge
                   ? "network list " + shown_.ListName() + " is too large to show; Save leaves it"
                   : UnreachableListDirectory();
    // A list merely absent from a reachable directory gives no reason, so the status line stays as
    // it was.
    if (notShown) app_.SetStatusMessage(*notShown);
  }
  DescribeNetworkList(form, shown_.ListName(), read.listText.has_value(), notShown);
}

void MainWindow::MarkShownBase() {
  auto& list = static_cast<forms::ListBox&>(Form()[kBases]);
  const std::optional<records::IndexEntry>& shown = shown_.Entry();
  const bool listed = shown && shown->code == listedCode_;
  // Looked up by record number, since long names may repeat; -1 stands for no mark.
  list.SetShownIndex(listed ? listed_.IndexOf(shown->recordNumber) : -1);
}

}  // namespace brix::mainwindow
