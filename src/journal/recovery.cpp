/*
 * Puts back the before-images of the journal's last entry while that entry is still open, and
 * words the outcome for the user. RecoverUnfinished goes through the entry's bases in order, gives
 * each record to UndoRecord and each list to UndoList, and gathers their results. Both compare the
 * present bytes with the two images before they write, so foreign changes survive. A single
 * Unreadable keeps the entry open; repeating the undo later is harmless, since what already holds
 * its before-image gives Nothing.
 */
#include "journal/recovery.hpp"

#include <ctime>

#include "fileio/attempt.hpp"
#include "fileio/fixed_text.hpp"
#include "fileio/record_file.hpp"
#include "records/network_list_file.hpp"

namespace brix::journal {

namespace {

using Bytes = records::MessageBaseRecord::Bytes;

// Written, torn (any mix of the two, byte by byte) or untouched.
bool EveryByteOfEither(const Bytes& now, const Bytes& before, const Bytes& after) {
  for (std::size_t i = 0; i < now.size(); ++i) {
    // Each byte is judged alone: with 10 20 before and 11 21 after, 11 20 passes as torn, but 11
    // 22 does not.
    if (now[i] != before[i] && now[i] != after[i]) return false;
  }
  return true;
}

// A list rewritten in place is written from its start and then cut to its new length; space
// for a longer text is reserved first, zeros until written. Any state on the way is the
// after-image's first bytes followed by the rest of the before-image, then those zeros.
bool OnTheWay(const std::string& now, const std::string& before, const std::string& after) {
  // The cut comes last and leaves exactly the after-image, which UndoList compares for itself; any
  // other text shorter than the before-image is no state on the way.
  if (now.size() < before.size()) return false;
  std::size_t prefix = 0;
  while (prefix < now.size() && prefix < after.size() && now[prefix] == after[prefix]) ++prefix;
  const auto old = [&](std::size_t i) { return i < before.size() ? before[i] : '\0'; };
  std::size_t suffix = now.size();  // where the before-image's tail begins to match
  while (suffix > 0 && now[suffix - 1] == old(suffix - 1)) --suffix;
  // The two matches must meet or overlap. From "ABCD" to "ABXYZ", the text "ABXD" and a zero gives
  // prefix 3 and suffix 3, so it passes; with "ABQD" and a zero the prefix is 2, and the Q belongs
  // to neither image.
  return suffix <= prefix;
}

Undone UndoRecord(std::optional<fileio::RecordFile>& bases, const BaseImage& image) {
  if (!bases) return Undone::Unreadable;
  records::MessageBaseRecord now;
  if (fileio::Attempt([&] { bases->Read(image.record, now.Raw()); })) return Undone::Unreadable;
  if (now.Raw() == image.before.Raw()) return Undone::Nothing;
  if (!EveryByteOfEither(now.Raw(), image.before.Raw(), image.after.Raw())) {
    return Undone::ChangedSince;
  }
  if (fileio::Attempt([&] { bases->Write(image.record, image.before.Raw()); })) {
    return Undone::Unreadable;
  }
  return Undone::Restored;
}

Undone UndoList(const ListImage& image) {
  std::optional<std::string> now;
  std::optional<records::NetworkListFile> list;
  if (fileio::Attempt([&] {
        list.emplace(records::NetworkListFile::Named(image.name));
        now = list->Bytes();
      })) {
    return Undone::Unreadable;
  }
  // The temporary goes whatever state the list is in, and failing to remove it does not change the
  // result.
  if (!image.temporary.empty())
    (void)fileio::Attempt([&] { list->RemoveTemporary(image.temporary); });
  // Two empty optionals are equal, so a list that was absent before and still is counts as
  // Nothing.
  if (now == image.before) return Undone::Nothing;
  if (!image.before) return now == image.after ? Undone::LeftMade : Undone::ChangedSince;
  // A mix is accepted only for a list rewritten in place; one that went through a temporary file
  // must equal the after-image whole.
  const bool written = now == image.after || (now && image.temporary.empty() &&
                                              OnTheWay(*now, *image.before, image.after));
  if (!written) return Undone::ChangedSince;
  if (fileio::Attempt([&] { list->WriteBytes(*image.before, list->PlanWrite()); })) {
    return Undone::Unreadable;
  }
  return Undone::Restored;
}

// "2026-12-24 09:14" in the local time of the machine, from the journal's UTC.
std::string LocalMinute(const std::string& utc) {
  std::tm when{};
  if (!strptime(utc.c_str(), "%Y-%m-%dT%H:%M:%SZ", &when)) return utc;
  // timegm takes the fields as UTC, where mktime would take them as local time. Two hours ahead of
  // UTC, 09:14:03Z is shown as 11:14.
  const std::time_t seconds = timegm(&when);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

}  // namespace

std::optional<Recovery> RecoverUnfinished(Journal& journal) {
  const std::optional<ReadEntry>& last = journal.Last();
  if (!last || last->state != EntryState::Open) return std::nullopt;
  const JournalEntry entry = last->entry;
  Recovery recovery{entry.time, entry.mode, {}};
  // Opened for writing only when it is there: recovery never makes a board file.
  std::optional<fileio::RecordFile> bases;
  (void)fileio::Attempt([&] {
    // If the file is absent or fails to open, `bases` stays empty: UndoRecord then answers
    // Unreadable for each record, while the lists are still undone.
    if (fileio::RecordFile::OpenExisting(records::kBasesFileName,
                                         records::MessageBaseRecord::kSize)) {
      bases.emplace(fileio::RecordFile::Open(
          records::kBasesFileName, records::MessageBaseRecord::kSize, fileio::Access::ReadWrite));
    }
  });
  for (const BaseImage& image : entry.bases) {
    UndoneBase base{image.record,
                    fileio::TrimRight(image.before.Text(records::BaseField::LongName)),
                    UndoRecord(bases, image), "", Undone::Nothing};
    if (image.list) {
      base.listName = image.list->name;
      base.listUndone = UndoList(*image.list);
    }
    recovery.retried = recovery.retried || base.recordUndone == Undone::Unreadable ||
                       base.listUndone == Undone::Unreadable;
    recovery.bases.push_back(std::move(base));
  }
  // Marked only after every base was tried. ChangedSince and LeftMade do not hold the mark back,
  // so those files are not tried again.
  if (!recovery.retried) journal.Mark(entry.sequence, EntryState::RolledBack);
  return recovery;
}

std::vector<std::string> RecoveryLines(const Recovery& recovery,
                                       const std::function<std::string(std::string_view)>& shown) {
  std::string named;
  for (const UndoneBase& base : recovery.bases) {
    if (!named.empty()) named += ", ";
    named += shown(base.longName) + " (record " + std::to_string(base.record) + ")";
  }
  // "window" is a save; "apply" and "undo 17" say themselves.
  const std::string what =
      recovery.mode == "window" ? "save" : recovery.mode.substr(0, recovery.mode.find(' '));
  std::vector<std::string> lines{"An interrupted " + what + " of " + named + " from " +
                                 LocalMinute(recovery.time) +
                                 (recovery.retried ? " could not be undone whole" : " was undone")};
  // Nothing and Restored add no sentence, since the first line already covers them.
  const auto leftAlone = [&](const std::string& file, Undone undone) {
    if (undone == Undone::ChangedSince) {
      lines.push_back(file + " was changed by another program since; it was left as it is");
    } else if (undone == Undone::Unreadable) {
      lines.push_back(file + " could not be read or written; it was left as it is");
    } else if (undone == Undone::LeftMade) {
      lines.push_back(file + " was made by the interrupted " + what + "; it was left in place");
    }
  };
  for (const UndoneBase& base : recovery.bases) {
    leftAlone("Record " + std::to_string(base.record) + " (" + shown(base.longName) + ")",
              base.recordUndone);
    if (!base.listName.empty()) leftAlone(shown(base.listName), base.listUndone);
  }
  if (recovery.retried)
    lines.push_back("The journal keeps the " + what + "; the next start tries again");
  return lines;
}

}  // namespace brix::journal
