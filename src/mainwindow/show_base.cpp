// Showing the base chosen in the base list.

#include <optional>

#include "fileio/attempt.hpp"
#include "fileio/record_file.hpp"
#include "forms/application.hpp"
#include "forms/window.hpp"
#include "mainwindow/base_fields.hpp"
#include "mainwindow/form1_template.hpp"
#include "mainwindow/main_window.hpp"
#include "records/coded_fields.hpp"
#include "records/group_record.hpp"
#include "records/network_list_file.hpp"

namespace brix::mainwindow {

namespace {

using records::BaseKind;

bool SameEntry(const records::IndexEntryView& a, const records::IndexEntry& b) {
  return a.code == b.code && a.longName == b.longName && a.RecordNumber() == b.recordNumber;
}

// The controls that depend on the kind of base. A base of no kind gets every one of them
// enabled and filled, so that what Save writes back is what the window showed.
void ShowKind(forms::Window& form, BaseKind kind, const records::MessageBaseRecord& record) {
  const bool file = kind == BaseKind::File || kind == BaseKind::None;
  const bool qwk = kind == BaseKind::Message || kind == BaseKind::None;
  form[kDbType].SetText(std::string(records::BaseKindName(kind)));
  form[kHdCd].SetEnabled(file);
  form[kHdCd].SetText(file ? records::DecodeHdCd(record.HdCd()) : "");
  form[kFreq].SetEnabled(file);
  form[kFreq].SetText(file ? records::DecodeFreq(record.Freq()) : "");
  form[kQwkNumber].SetEnabled(qwk);
  form[kPathLabel].SetEnabled(file);
  form[kPath].SetEnabled(file);
  form[kPath].SetBorderStyle(file ? forms::kBorderSingle : forms::kBorderNone);
  if (file) form[kPath].SetText(record.Path());
}

}  // namespace

void MainWindow::ShowBase() {
  forms::Window& form = Form();
  const int chosen = form[kBases].ListIndex();
  // With nothing chosen there is no base to show (an empty name would find any blank one).
  if (chosen < 0 || chosen >= static_cast<int>(listedRecords_.size())) return;
  // The entry of the list position, even when another entry has the same long name.
  records::IndexEntry wanted;
  wanted.code = listedCode_;
  wanted.longName = form[kBases].List(chosen);
  wanted.recordNumber = listedRecords_[static_cast<std::size_t>(chosen)];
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
  // Until this base is read, Save has nothing it may write to.
  shown_.reset();

  auto noNetworkList = [&] {
    form[kNetworks].SetEnabled(false);
    form[kNetworksLabel].SetEnabled(false);
  };

  // The index is read afresh: the chosen entry must still be in it.
  std::optional<records::IndexEntry> found;
  if (auto error = fileio::Attempt([&] {
        records::ForEachIndexEntry([&](const records::IndexEntryView& entry) {
          if (!found && SameEntry(entry, wanted)) found = entry.Copy();
        });
      })) {
    if (error->Code() == fileio::ErrorCode::FileNotFound) noNetworkList();
    return;
  }
  if (!found) return;

  records::MessageBaseRecord record;
  if (fileio::Attempt([&] {
        fileio::RecordFile bases = fileio::RecordFile::Open(
            records::kBasesFileName, records::MessageBaseRecord::kSize, fileio::Access::ReadWrite);
        bases.Read(found->recordNumber, record.Raw());
      })) {
    // Without the record, the fields would show another base's values under this one's name.
    return;
  }
  shown_ = *found;
  shownRecord_ = record;
  shownList_.reset();

  form[kQwkNumber].SetText(DecimalText(record.QwkNumber()));
  ShowKind(form, found->Kind(), record);
  FillCommonFields(form, record);

  // Any failure to read the list (missing, or its directory or name unusable) leaves the base
  // without one: Save must then not replace a list it could not show.
  std::string listName;
  std::string text;
  std::optional<std::string> bytes;
  const bool present = !fileio::Attempt([&] {
    const records::NetworkListFile list = NetworkListOf(record);
    listName = list.Name();
    // The bytes Save compares with are those of the text shown: read again when the file
    // changed while it was read.
    for (int tries = 0; tries < 3; ++tries) {
      bytes = list.Bytes();
      text = list.Read();
      if (list.Bytes() == bytes) break;
    }
  });
  std::optional<std::string> unreachable;
  if (present) {
    form[kNetworks].SetText(text);
    shownList_ = ListOnDisk{listName, bytes};
  } else {
    noNetworkList();
    unreachable = UnreachableListDirectory();
    if (unreachable) app_.SetStatusMessage(*unreachable);
  }
  DescribeNetworkList(form, listName, present, unreachable);
  RememberFields();
}

}  // namespace brix::mainwindow
