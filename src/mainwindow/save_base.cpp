// Saving the fields of the window into the base shown.

#include <algorithm>

#include "fileio/attempt.hpp"
#include "fileio/error_code.hpp"
#include "forms/application.hpp"
#include "forms/window.hpp"
#include "mainwindow/disk_changes.hpp"
#include "mainwindow/error_rule.hpp"
#include "mainwindow/form1_template.hpp"
#include "mainwindow/main_window.hpp"

namespace brix::mainwindow {

namespace {

// Where a failed save left the base and its list, in the operator's words.
std::string WhatIsNotWritten(const journal::WriteOutcome& outcome) {
  if (outcome.result == journal::WriteResult::MayBeTorn) {
    return "Record " + std::to_string(outcome.tornRecord) +
           " may be torn; the next start restores its old bytes from the journal.";
  }
  std::string text = "Nothing was saved: the base and its network list are as before.";
  for (const std::string& list : outcome.leftInPlace) {
    text += "\r\n" + list + ", made before the failure, was left in place.";
  }
  return text;
}

}  // namespace

void MainWindow::SaveBase() {
  if (readOnly_) {
    app_.SetStatusMessage(std::string(kReadOnlyLine));
    return;
  }
  if (!shown_.Entry()) {
    app_.MessageBox(
        "No base is shown, so nothing was saved.\r\nChoose a base in the list and "
        "press Enter first.");
    return;
  }
  if (!GroupMayBeSaved()) {
    app_.SetStatusMessage("Not saved: the group matches no group");
    return;
  }
  const auto ask = [this](const std::vector<DiskChange>& changes) {
    // Merge is the default: it writes nothing and loses nothing.
    static const forms::MessageBoxChoices kChoices{{"&Merge", "&Overwrite", "Cancel"}, 0, 2};
    constexpr DiskAnswer kAnswers[] = {DiskAnswer::Merge, DiskAnswer::Overwrite,
                                       DiskAnswer::Cancel};
    return kAnswers[app_.MessageBox(ChangesQuestion(changes), kChoices, " Changed on disk ")];
  };
  journal::WriteOutcome written;
  try {
    const SaveResult result = shown_.Save(Form(), ask);
    if (result.outcome == SaveResult::Outcome::Cancelled) {
      app_.SetStatusMessage("Not saved: the base changed on disk");
      return;
    }
    if (result.outcome == SaveResult::Outcome::Merged) {
      if (result.list) ShowList(*result.list);
      const std::optional<std::string> listStays = FollowSave();
      app_.SetStatusMessage(MergedMessage(result.merged) +
                            (listStays ? "; the list is as before: " + *listStays : ""));
      return;
    }
    written = result.written;
  } catch (const fileio::FileError& error) {
    return NotSaved(error,
                    journal::WriteOutcome{journal::WriteResult::RolledBack, error, {}, {}, 0});
  }
  if (written.error) return NotSaved(*written.error, written);
  RememberFields();
  if (const std::optional<std::string> listStays = FollowSave()) {
    // The save itself stands; only the list still shows the base as it was.
    app_.SetStatusMessage("Saved; the list is as before: " + *listStays);
  }
  if (written.result == journal::WriteResult::NotConfirmed) {
    std::string lines;
    for (const std::string& line : written.unconfirmed) lines += "\r\n" + line;
    app_.MessageBox("The base was written, but not confirmed on disk:" + lines,
                    forms::MessageBoxButtons::Ok, " Not confirmed ");
    app_.SetStatusMessage("Written, but not confirmed on disk");
    return;
  }
  app_.MessageBox("Database updated.");
}

void MainWindow::NotSaved(const fileio::FileError& error, const journal::WriteOutcome& outcome) {
  app_.MessageBox(DescribeError(error) + "\r\n" + WhatIsNotWritten(outcome) +
                      "\r\nYour changes are still in the window.",
                  forms::MessageBoxButtons::Ok, " Not saved ");
  // The box had the code; the line keeps what failed in words until the next key.
  std::string why(fileio::ErrorMeaning(error.Code()));
  if (!error.FileName().empty()) why += " (" + error.FileName() + ")";
  if (!error.Refusal().empty()) why = error.FileName() + " " + error.Refusal();
  app_.SetStatusMessage("Not saved: " + why);
}

bool MainWindow::GroupMayBeSaved() {
  const std::string text = Form()[kGroupCode].Text();
  const char code = text.empty() ? ' ' : text[0];  // as Save stores it
  for (const records::GroupRecord& group : groups_) {
    if (group.Code() == static_cast<std::uint8_t>(code)) return true;
  }
  // Such a base would vanish from every group's list and from Find.
  return app_.MessageBox("Group " + std::string(1, code) +
                             " matches no group: the base will be listed in no group.\r\nSave "
                             "anyway?",
                         forms::MessageBoxButtons::YesNo,
                         " No such group ") == forms::MessageBoxResult::Yes;
}

std::optional<std::string> MainWindow::FollowSave() {
  bool rewritten = false;
  if (auto error = fileio::Attempt([&] { rewritten = shown_.FollowIndex(); })) {
    return std::string(fileio::ErrorMeaning(error->Code()));
  }
  if (!rewritten) return std::nullopt;
  forms::Control& list = Form()[kBases];
  const int was = list.ListIndex();
  // The save stands whatever the list can show of it: a failing read ends nothing.
  if (auto error = fileio::Attempt([&] { ListGroup(); })) {
    return std::string(fileio::ErrorMeaning(error->Code()));
  }
  // The base where the list now holds it, or else the item that took its place.
  const int at = listed_.IndexOf(shown_.Entry()->recordNumber);
  const int count = list.ListCount();
  if (at >= 0) {
    list.SetListIndex(at);
  } else if (count > 0) {
    list.SetListIndex(std::clamp(was, 0, count - 1));
  }
  return std::nullopt;
}

}  // namespace brix::mainwindow
