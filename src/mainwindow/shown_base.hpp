#pragma once
// The base the main window shows, as one object: which base it is, what Show read of it (its
// record, its network list or the list's absence, the list's name), the box texts that the
// operator's edits are measured against, the comparison with the disk now and the write of
// the edits. Save writes into this base's record and no other.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/record_file.hpp"
#include "journal/base_write.hpp"
#include "journal/journal.hpp"
#include "mainwindow/disk_changes.hpp"
#include "records/group_record.hpp"
#include "records/index_entry.hpp"
#include "records/message_base_record.hpp"
#include "records/network_list_file.hpp"
#include "records/system_paths.hpp"

namespace brix::forms {
class Window;
}

namespace brix::mainwindow {

// What the window last knew of the base on disk.
struct BaseOnDisk {
  records::MessageBaseRecord record;
  std::optional<ListOnDisk> list;  // nothing: no list was shown, or it was not read
};

// How far Show got with the base it was asked for.
enum class ShowOutcome {
  Shown,
  IndexMissing,  // no working index: nothing to show, and no list either
  NotShown,      // the index unreadable, the entry gone from it, or its record unreadable
};

struct ShowRead {
  ShowOutcome outcome = ShowOutcome::NotShown;
  // When shown: the network list's lines, or nothing when the list could not be read (Save
  // then writes none).
  std::optional<std::string> listText;
  // The list is there but longer than the program reads (NetworkListFile::kMostBytes).
  bool listTooLarge = false;
};

// The operator's answer when the base changed on disk since the window knew it.
enum class DiskAnswer {
  Merge,      // take the disk's changes into the window, keep the edits, write nothing
  Overwrite,  // save the window over them
  Cancel,     // write nothing, change nothing
};

// How a save ended, when it did not fail before writing.
struct SaveResult {
  enum class Outcome { Saved, Merged, Cancelled } outcome = Outcome::Saved;
  // Saved: what the journaled write left (written, written but not confirmed, put back, or a
  // record the next start restores).
  journal::WriteOutcome written;
  // Merged: the changes taken or kept, and the network list as the merge read it again when
  // the operator had not edited it (nothing: the Networks box was kept as it was).
  std::vector<DiskChange> merged;
  std::optional<ShowRead> list;
};

class ShownBase {
 public:
  // `groups` are the window's groups, which decide the kind of a base whose group a merge
  // takes from disk; every save goes through `journal` (none in the read-only view, which saves
  // nothing); `index` is where the working index `indexName` holds each group's entries, which
  // FollowIndex keeps up with the index it writes. Both outlive this.
  ShownBase(const records::SystemPaths& paths, const std::vector<records::GroupRecord>& groups,
            journal::Journal* journal, records::IndexLayout& index, const std::string& indexName)
      : paths_(paths), groups_(groups), journal_(journal), index_(index), indexName_(indexName) {}

  // Forgets the base shown, then reads the base of `wanted` as it is on disk now: the entry
  // must still be in the index (read afresh, its group's entries only) and its record
  // readable.
  ShowRead Read(const records::IndexEntry& wanted);

  const std::optional<records::IndexEntry>& Entry() const { return entry_; }
  // The record as Show read it or Save last wrote it.
  const records::MessageBaseRecord& Record() const { return known_.record; }
  // The list file's board name as Show built it; "" when the file name allows none.
  const std::string& ListName() const { return listName_; }

  // The box texts as the base was shown, reverted or saved, and whether `texts` differ.
  void Remember(std::vector<std::string> texts) { baseline_ = std::move(texts); }
  bool Edited(const std::vector<std::string>& texts) const { return texts != baseline_; }
  // By binding row, whether the box text in `texts` (in row order) differs from it.
  std::vector<bool> EditedRows(const std::vector<std::string>& texts) const;
  // The captions of those rows.
  std::vector<std::string_view> EditedFields(const std::vector<std::string>& texts) const;

  // Writes the window's fields over the record as it is on disk now, and its network list
  // when the Networks box is enabled. The fields Save writes, and the list, that another
  // program changed since the window knew them are put to `ask`. Overwrite reads again (what
  // changed while the question stood is asked about in turn) and writes; Cancel writes
  // nothing; Merge writes nothing and takes the disk's values of the boxes the operator did not
  // edit into the window (adapting it to the base's kind and list as Show does), keeps the
  // edits, and makes the disk as it is now what the next save compares with. The write is one
  // journaled write: a failure before anything is written throws FileError; after that the
  // result's `written` says what the write left.
  using AskAboutDisk = std::function<DiskAnswer(const std::vector<DiskChange>& changes)>;
  SaveResult Save(forms::Window& form1, const AskAboutDisk& ask);

  // After a save: when the working index no longer describes the base as written (its group,
  // long name or QWK number), the index is rewritten whole from the board as it is now and the
  // base's entry becomes the new one. Returns whether it was rewritten; a failed rewrite
  // throws and leaves the old index, and the entry that it still holds.
  bool FollowIndex();

 private:
  // The base's network list file. Show reads and Save writes the same name: the file name
  // without its leading and trailing blanks.
  records::NetworkListFile NetworkListOf(const records::MessageBaseRecord& base) const;
  // The shown record's list into `read`: its lines, or nothing when it cannot be read.
  void ReadList(ShowRead& read);
  // database.cfg, kept open from Show to Save and from one Save to the next, and used again
  // only while its name still leads to it (RecordFile::RecordCountIfStillNamed); otherwise
  // opened afresh. For reading, then for writing the shown record, which must exist.
  fileio::RecordFile& BasesToRead();
  fileio::RecordFile& OpenRecordFile();
  fileio::RecordFile& HoldBases(fileio::Access access);
  std::vector<DiskChange> Changes(forms::Window& form1, const BaseOnDisk& known,
                                  const BaseOnDisk& now,
                                  const records::MessageBaseRecord& yours) const;
  // The kind of the base if its group were `code`: its group's among the window's groups,
  // the kind it has when no group has that code.
  records::BaseKind KindOf(std::uint8_t code) const;
  std::optional<ShowRead> Merge(forms::Window& form1, const BaseOnDisk& now);
  // The base as it is on disk now; with its list, read through `list`, made afresh here.
  BaseOnDisk Now(fileio::RecordFile& bases, bool withList,
                 std::optional<records::NetworkListFile>& list,
                 fileio::EntryFound& listFound) const;
  journal::WriteOutcome Write(fileio::RecordFile& bases, const BaseOnDisk& now,
                              const std::optional<records::NetworkListFile>& listNow,
                              const fileio::EntryFound& listFound,
                              const records::MessageBaseRecord& updated,
                              const std::optional<std::string>& listText);

  const records::SystemPaths& paths_;
  const std::vector<records::GroupRecord>& groups_;
  journal::Journal* journal_;
  records::IndexLayout& index_;
  const std::string& indexName_;
  std::optional<records::IndexEntry> entry_;
  BaseOnDisk known_;
  std::string listName_;
  std::vector<std::string> baseline_;
  // The network list directory, kept open from Show to Save and checked again at each use.
  mutable fileio::HeldDirectory listDir_;
  std::optional<fileio::RecordFile> bases_;
};

}  // namespace brix::mainwindow
