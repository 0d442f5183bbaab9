#include "mainwindow/shown_base.hpp"

#include "fileio/attempt.hpp"
#include "fileio/error_code.hpp"
#include "fileio/file_ops.hpp"
#include "fileio/fixed_text.hpp"
#include "fileio/record_file.hpp"
#include "forms/window.hpp"
#include "mainwindow/field_bindings.hpp"
#include "mainwindow/form1_template.hpp"

namespace brix::mainwindow {

namespace {

bool SameEntry(const records::IndexEntryView& a, const records::IndexEntry& b) {
  return a.code == b.code && a.longName == b.longName && a.RecordNumber() == b.recordNumber;
}

}  // namespace

records::NetworkListFile ShownBase::NetworkListOf(const records::MessageBaseRecord& base) const {
  return records::NetworkListFile(paths_.NetworkListDir(),
                                  fileio::Trim(base.Text(records::BaseField::FileName)), &listDir_);
}

std::vector<bool> ShownBase::EditedRows(const std::vector<std::string>& texts) const {
  std::vector<bool> edited(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    edited[i] = i >= baseline_.size() || texts[i] != baseline_[i];
  }
  return edited;
}

std::vector<std::string_view> ShownBase::EditedFields(const std::vector<std::string>& texts) const {
  std::vector<std::string_view> captions;
  const std::span<const FieldBinding> rows = FieldBindings();
  const std::vector<bool> edited = EditedRows(texts);
  for (std::size_t i = 0; i < rows.size() && i < edited.size(); ++i) {
    if (edited[i]) captions.push_back(rows[i].caption);
  }
  return captions;
}

ShowRead ShownBase::Read(const records::IndexEntry& wanted) {
  // Until this base is read, Save has nothing it may write to.
  entry_.reset();
  // The index is read afresh: the chosen entry must still be in it.
  std::optional<records::IndexEntry> found;
  if (auto error = fileio::Attempt([&] {
        records::ForEachIndexEntryOf(
            index_, wanted.code,
            [&](const records::IndexEntryView& entry) {
              if (!found && SameEntry(entry, wanted)) found = entry.Copy();
            },
            indexName_);
      })) {
    return {error->Code() == fileio::ErrorCode::FileNotFound ? ShowOutcome::IndexMissing
                                                             : ShowOutcome::NotShown,
            std::nullopt};
  }
  if (!found) return {};
  records::MessageBaseRecord record;
  if (fileio::Attempt([&] { BasesToRead().Read(found->recordNumber, record.Raw()); })) {
    // Without the record, the fields would show another base's values under this one's name.
    return {};
  }
  entry_ = *found;
  known_ = BaseOnDisk{record, std::nullopt};
  ShowRead read{ShowOutcome::Shown, std::nullopt};
  ReadList(read);
  return read;
}

void ShownBase::ReadList(ShowRead& read) {
  listName_.clear();
  // Any failure to read the list (missing, too large, or its directory or name unusable)
  // leaves the base without one: Save must then not replace a list it could not show.
  std::string text;
  std::optional<std::string> bytes;
  if (const auto error = fileio::Attempt([&] {
        const records::NetworkListFile list = NetworkListOf(known_.record);
        listName_ = list.Name();
        // The text shown is made from the very bytes Save compares with.
        text = list.Read(&bytes);
      })) {
    read.listTooLarge = error->Code() == fileio::ErrorCode::OutOfMemory;
    return;
  }
  known_.list = ListOnDisk{listName_, bytes};
  read.listText = std::move(text);
}

fileio::RecordFile& ShownBase::HoldBases(fileio::Access access) {
  bases_.reset();
  // The view makes nothing in the board: a database.cfg gone since start-up stays gone.
  const auto missing = journal_ != nullptr ? fileio::Missing::Create : fileio::Missing::Refuse;
  bases_.emplace(fileio::RecordFile::OpenToHold(
      records::kBasesFileName, records::MessageBaseRecord::kSize, access, missing));
  return *bases_;
}

fileio::RecordFile& ShownBase::BasesToRead() {
  if (bases_ && bases_->RecordCountIfStillNamed()) return *bases_;
  // Opened for writing already when the editor may write, so that the Save after it finds it
  // open; where the write rule or the file's permissions refuse that, read through whatever
  // link the name is, as reading may, and the Save opens it afresh and meets the refusal.
  if (journal_ != nullptr) {
    fileio::RecordFile* held = nullptr;
    if (!fileio::Attempt([&] { held = &HoldBases(fileio::Access::ReadWrite); })) return *held;
  }
  return HoldBases(fileio::Access::ReadOnly);
}

fileio::RecordFile& ShownBase::OpenRecordFile() {
  std::optional<std::uint32_t> records;
  if (bases_ && bases_->GetAccess() == fileio::Access::ReadWrite) {
    records = bases_->RecordCountIfStillNamed();
  }
  if (!records) records = HoldBases(fileio::Access::ReadWrite).RecordCount();
  // Only a record that exists is rewritten: a file cut short behind the program's back must
  // not be extended with a record at a position nobody chose.
  if (static_cast<std::uint32_t>(entry_->recordNumber) > *records) {
    throw fileio::FileError(fileio::ErrorCode::BadRecordNumber,
                            std::string(records::kBasesFileName));
  }
  return *bases_;
}

BaseOnDisk ShownBase::Now(fileio::RecordFile& bases, bool withList,
                          std::optional<records::NetworkListFile>& list,
                          fileio::EntryFound& listFound) const {
  BaseOnDisk now;
  bases.Read(entry_->recordNumber, now.record.Raw());
  list.reset();
  listFound.reset();
  if (withList && known_.list) {
    list.emplace(records::NetworkListFile::Named(known_.list->name, &listDir_));
    now.list = ListOnDisk{known_.list->name, list->Bytes(&listFound)};
  }
  return now;
}

std::vector<DiskChange> ShownBase::Changes(forms::Window& form1, const BaseOnDisk& known,
                                           const BaseOnDisk& now,
                                           const records::MessageBaseRecord& yours) const {
  const std::vector<bool> edited = EditedRows(BoxTexts(form1));
  std::vector<DiskChange> changes = ChangedFields(form1, known.record, now.record, yours, edited);
  if (now.list) {
    const std::size_t networks =
        static_cast<std::size_t>(&BindingOf(kNetworks) - FieldBindings().data());
    if (auto change = ChangedList(*known.list, now.list->bytes, edited.at(networks))) {
      changes.push_back(std::move(*change));
    }
  }
  return changes;
}

SaveResult ShownBase::Save(forms::Window& form1, const AskAboutDisk& ask) {
  fileio::RecordFile* bases = &OpenRecordFile();
  const bool withList = Written(form1, BindingOf(kNetworks));
  // What the operator last knew of the disk: what was shown, then what an overwrite accepted.
  BaseOnDisk known = known_;
  records::MessageBaseRecord updated;
  BaseOnDisk now;
  std::optional<records::NetworkListFile> listNow;  // the list as just read, its directory held
  fileio::EntryFound listFound;                     // and what that reading found of it
  for (;;) {
    now = Now(*bases, withList, listNow, listFound);
    // Every field is converted before anything is written.
    updated = FieldsToRecord(form1, now.record);
    std::vector<DiskChange> changes = Changes(form1, known, now, updated);
    if (changes.empty()) break;
    switch (ask(changes)) {
      case DiskAnswer::Cancel:
        return {SaveResult::Outcome::Cancelled, {}, {}, std::nullopt};
      case DiskAnswer::Merge: {
        std::optional<ShowRead> list = Merge(form1, now);
        return {SaveResult::Outcome::Merged, {}, std::move(changes), std::move(list)};
      }
      case DiskAnswer::Overwrite:
        break;
    }
    // Read again: what changes while the question stands is asked about in turn, in the file
    // that stands under the name now (the question may have stood while another program
    // replaced or cut it).
    bases = &OpenRecordFile();
    known.record = now.record;
    if (now.list) known.list = now.list;
  }
  SaveResult saved;
  saved.written =
      Write(*bases, now, listNow, listFound, updated,
            withList ? std::optional<std::string>(form1[kNetworks].Text()) : std::nullopt);
  return saved;
}

records::BaseKind ShownBase::KindOf(std::uint8_t code) const {
  if (code == records::kPassthruCode) return records::BaseKind::Passthru;
  for (const records::GroupRecord& group : groups_) {
    if (group.Code() == code) return group.Kind();
  }
  return entry_->Kind();
}

std::optional<ShowRead> ShownBase::Merge(forms::Window& form1, const BaseOnDisk& now) {
  const std::vector<std::string> texts = BoxTexts(form1);
  const std::vector<bool> edited = EditedRows(texts);
  const std::span<const FieldBinding> rows = FieldBindings();
  // The kind follows a group taken from disk; a group the operator typed changes nothing, as
  // typing it never does.
  const std::size_t group =
      static_cast<std::size_t>(&BindingOf(records::BaseField::Group) - rows.data());
  const records::BaseKind kind =
      edited[group]
          ? entry_->Kind()
          : KindOf(static_cast<std::uint8_t>(now.record.Number(records::BaseField::Group)));
  // The window as Show would fill it from the disk now, then the operator's edits over it.
  known_.record = now.record;
  FillFields(form1, kind, now.record);
  const std::vector<std::string> filled = BoxTexts(form1);
  std::optional<ShowRead> list;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    forms::Control& box = form1[rows[i].box];
    if (rows[i].conversion == Conversion::NetworkList) {
      if (edited[i]) {
        if (now.list) known_.list = now.list;
        continue;
      }
      // As Show reads it: the list of the file name now, there or not.
      known_.list.reset();
      list = ShowRead{ShowOutcome::Shown, std::nullopt};
      ReadList(*list);
      box.SetText(list->listText.value_or(""));
      baseline_[i] = box.Text();
    } else if (edited[i] && (box.Enabled() || rows[i].usedBy == UsedBy::MessageBases)) {
      box.SetText(texts[i]);  // still an edit: its baseline stays what it was
    } else {
      baseline_[i] = filled[i];
    }
  }
  return list;
}

bool ShownBase::FollowIndex() {
  const records::MessageBaseRecord& saved = known_.record;
  records::IndexEntry next = *entry_;
  next.code = std::string(1, static_cast<char>(saved.Number(records::BaseField::Group)));
  next.longName = saved.Text(records::BaseField::LongName);
  next.qwkNumber = static_cast<std::int16_t>(saved.Number(records::BaseField::QwkNumber));
  if (next.code == entry_->code && next.longName == entry_->longName &&
      next.qwkNumber == entry_->qwkNumber) {
    return false;
  }
  index_ = records::RewriteIndex(indexName_);
  // The group's type letter comes from the index; a group code that matches no group has no
  // entry there, and the base keeps the letter it had.
  std::optional<records::IndexEntry> found;
  records::ForEachIndexEntryOf(
      index_, next.code,
      [&](const records::IndexEntryView& entry) {
        if (!found && entry.RecordNumber() == next.recordNumber && entry.code == next.code) {
          found = entry.Copy();
        }
      },
      indexName_);
  entry_ = found ? *found : next;
  return true;
}

journal::WriteOutcome ShownBase::Write(fileio::RecordFile& bases, const BaseOnDisk& now,
                                       const std::optional<records::NetworkListFile>& listNow,
                                       const fileio::EntryFound& listFound,
                                       const records::MessageBaseRecord& updated,
                                       const std::optional<std::string>& listText) {
  journal::BaseWrite write{entry_->recordNumber, now.record, updated, std::nullopt, ""};
  std::optional<ListOnDisk> listAfter;
  if (listText) {
    records::NetworkListFile list = NetworkListOf(updated);
    // The list just read, in the directory and under the entry that reading found.
    if (listNow && listNow->Name() == list.Name()) list = *listNow;
    listAfter = ListOnDisk{list.Name(), records::NetworkListFile::BytesOfText(*listText)};
    // Just read for the comparison: the journal keeps the bytes compared as the list's old
    // ones, and a file that holds these very bytes already is left as it is, as a record that
    // would not change is, once the checks of its write pass.
    const bool read = now.list && now.list->name == list.Name();
    write.list.emplace(std::move(list));
    write.listText = *listText;
    if (read) {
      write.listBefore = now.list->bytes;
      write.listFound = listFound;
      write.listKept = now.list->bytes == listAfter->bytes;
    }
  }
  journal::WriteOutcome outcome = journal::WriteBases(*journal_, "window", bases, {write});
  if (outcome.result == journal::WriteResult::Written ||
      outcome.result == journal::WriteResult::NotConfirmed) {
    known_.record = updated;
    if (listAfter) known_.list = std::move(listAfter);
  }
  return outcome;
}

}  // namespace brix::mainwindow
