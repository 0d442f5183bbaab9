// Saving the fields of the window into the base shown.

#include "fileio/error_code.hpp"
#include "fileio/file_ops.hpp"
#include "fileio/record_file.hpp"
#include "fileio/termination_hold.hpp"
#include "forms/application.hpp"
#include "forms/window.hpp"
#include "mainwindow/base_fields.hpp"
#include "mainwindow/disk_changes.hpp"
#include "mainwindow/error_rule.hpp"
#include "mainwindow/form1_template.hpp"
#include "mainwindow/main_window.hpp"
#include "records/network_list_file.hpp"

namespace brix::mainwindow {

void MainWindow::SaveBase() {
  forms::Window& form = Form();
  if (!shown_) {
    app_.MessageBox(
        "No base is shown, so nothing was saved.\r\nChoose a base in the list and "
        "press Enter first.");
    return;
  }
  // What has been written so far, to tell the operator exactly where a failure left things.
  bool listWritten = false;
  bool recordWriting = false;
  try {
    fileio::RecordFile bases = fileio::RecordFile::Open(
        records::kBasesFileName, records::MessageBaseRecord::kSize, fileio::Access::ReadWrite);
    // Only a record that exists is rewritten: a file cut short behind the program's back must
    // not be extended with a record at a position nobody chose.
    if (static_cast<std::uint32_t>(shown_->recordNumber) > bases.RecordCount()) {
      throw fileio::FileError(fileio::ErrorCode::BadRecordNumber,
                              std::string(records::kBasesFileName));
    }
    const bool withList = form[kNetworks].Enabled();
    // What the operator last knew of the disk: what was shown, then what a Yes accepted.
    records::MessageBaseRecord known = shownRecord_;
    std::optional<ListOnDisk> knownList = shownList_;
    records::MessageBaseRecord fresh;
    records::MessageBaseRecord updated;
    for (;;) {
      bases.Read(shown_->recordNumber, fresh.Raw());
      // Every field is converted before anything is written.
      updated = FieldsToRecord(form, fresh);
      std::vector<std::string> changes = ChangedFields(form, known, fresh, form[kHdCd].Enabled());
      std::optional<std::string> listNow;
      if (withList && knownList) {
        listNow = fileio::ReadWholeFile(knownList->name);
        if (auto line = ChangedList(*knownList, listNow)) changes.push_back(*line);
      }
      if (changes.empty()) break;
      if (app_.MessageBox(ChangesQuestion(changes), forms::MessageBoxButtons::YesNo,
                          " Changed on disk ") != forms::MessageBoxResult::Yes) {
        app_.SetStatusMessage("Not saved: the base changed on disk");
        return;
      }
      // Read again: what changes while the question stands is asked about in turn.
      known = fresh;
      if (withList && knownList) knownList->bytes = listNow;
    }

    // A file-size limit that either file would cross refuses the save before a byte is
    // written: the kernel would cut the write short, even inside an existing file.
    fileio::CheckFileSizeLimit(
        static_cast<std::uint64_t>(shown_->recordNumber) * records::MessageBaseRecord::kSize,
        records::kBasesFileName);
    if (withList) NetworkListOf(updated).CheckFitsSizeLimit(form[kNetworks].Text());

    // A signal to end the program waits until the list and the record are both written.
    const fileio::TerminationHold hold;
    if (withList) {
      const records::NetworkListFile list = NetworkListOf(updated);
      shownList_ = ListOnDisk{list.Name(), list.Write(form[kNetworks].Text())};
      listWritten = true;
    }
    recordWriting = true;
    bases.Write(shown_->recordNumber, updated.Raw());
    shownRecord_ = updated;
  } catch (const fileio::FileError& error) {
    // A full disk may cut the record's one write short.
    const bool recordCut = recordWriting && error.Code() == fileio::ErrorCode::DiskFull;
    const char* notWritten =
        recordCut     ? (listWritten ? "The network list was saved; the base's record may be only "
                                       "partly written."
                                     : "The base's record may be only partly written.")
        : listWritten ? "The network list was saved; the base was not."
                      : "Nothing was saved: the base and its network list are as before.";
    app_.MessageBox(
        DescribeError(error) + "\r\n" + notWritten + "\r\nYour changes are still in the window.",
        forms::MessageBoxButtons::Ok, " Not saved ");
    // The box had the code; the line keeps what failed in words until the next key.
    std::string why(fileio::ErrorMeaning(error.Code()));
    if (!error.FileName().empty()) why += " (" + error.FileName() + ")";
    app_.SetStatusMessage("Not saved: " + why);
    return;
  }
  RememberFields();
  app_.MessageBox("Database updated.");
}

}  // namespace brix::mainwindow
