#include "journal/base_write.hpp"

#include <algorithm>
#include <cstring>

#include "fileio/attempt.hpp"
#include "fileio/file_ops.hpp"
#include "fileio/process_identity.hpp"
#include "fileio/termination_hold.hpp"

namespace brix::journal {

namespace {

struct Planned {
  const BaseWrite* write = nullptr;
  fileio::ReplacePlan plan;
  bool recordChanged = false;
};

// Everything is checked and every before-image read before the entry is made.
JournalEntry EntryFor(std::string_view mode, const std::vector<BaseWrite>& writes,
                      std::vector<Planned>& planned) {
  const fileio::ProcessIdentity who = fileio::ThisProcess();
  JournalEntry entry{0, JournalTimeNow(), who.user, who.sudoUser, who.host, std::string(mode), {}};
  std::int32_t farthest = 0;  // the last record written: the size limit is checked for it once
  // The limit is asked of the system once for the whole write, and only when something is
  // written.
  std::optional<std::optional<std::uint64_t>> limit;
  auto checkLimit = [&limit](std::uint64_t endOffset, std::string_view name) {
    if (!limit) limit = fileio::FileSizeLimit();
    fileio::CheckFileSizeLimit(endOffset, name, *limit);
  };
  for (const BaseWrite& write : writes) {
    Planned step{&write, {}, write.before.Raw() != write.after.Raw()};
    BaseImage image{write.record, write.before, write.after, std::nullopt};
    if (step.recordChanged) farthest = std::max(farthest, write.record);
    if (write.list) {
      std::string bytes =
          write.listBytes.value_or(records::NetworkListFile::BytesOfText(write.listText));
      checkLimit(bytes.size(), write.list->Name());
      step.plan = write.list->PlanWrite(/*nameTemporary=*/!write.listKept, write.listFound);
      step.plan.limitChecked = true;
      if (!write.listKept) {
        image.list =
            ListImage{write.list->Name(), step.plan.temporary,
                      write.listBefore ? *write.listBefore : write.list->Bytes(), std::move(bytes)};
      }
    }
    planned.push_back(step);
    entry.bases.push_back(std::move(image));
  }
  if (farthest > 0) {
    checkLimit(static_cast<std::uint64_t>(farthest) * records::MessageBaseRecord::kSize,
               records::kBasesFileName);
  }
  return entry;
}

std::string FlushLine(std::string_view name, int error) {
  return std::string(name) + ": " + std::strerror(error);
}

void WriteRecord(fileio::RecordFile& bases, std::int32_t record,
                 const records::MessageBaseRecord& bytes, std::vector<std::string>& unconfirmed) {
  bases.WriteBytes(record, bytes.Raw());
  if (int error = bases.Flush()) unconfirmed.push_back(FlushLine(bases.Name(), error));
}

// How far the write of one base got.
struct Reached {
  std::size_t base = 0;
  bool listStarted = false;
  bool recordStarted = false;
};

// Puts back, last first, what the write had started, from the entry's before-images. Returns
// false when one of them could not be written back.
bool PutBack(const JournalEntry& entry, const std::vector<Planned>& planned,
             fileio::RecordFile& bases, const Reached& reached, WriteOutcome& outcome) {
  bool whole = true;
  for (std::size_t i = reached.base + 1; i-- > 0;) {
    const bool last = i == reached.base;
    const BaseImage& image = entry.bases[i];
    std::vector<std::string> unflushed;
    if (planned[i].recordChanged && (!last || reached.recordStarted)) {
      if (fileio::Attempt([&] { WriteRecord(bases, image.record, image.before, unflushed); })) {
        whole = false;
      }
    }
    // A list renamed into place replaced the old one whole; a failed rename left it as it was.
    const bool listTouched = image.list && (!last || reached.recordStarted ||
                                            (reached.listStarted && planned[i].plan.inPlace));
    if (listTouched && !image.list->before) {
      outcome.leftInPlace.push_back(image.list->name);
    } else if (listTouched) {
      const records::NetworkListFile& list = *planned[i].write->list;
      if (fileio::Attempt([&] {
            if (int error = list.WriteBytes(*image.list->before, list.PlanWrite())) {
              unflushed.push_back(FlushLine(list.Name(), error));
            }
          })) {
        whole = false;
      }
    }
    if (!unflushed.empty()) whole = false;
  }
  return whole;
}

// How many names the first base's temporary file is given in turn, each taken as it is made.
constexpr int kNamings = 3;

// The list of base `i` written as planned. Its temporary file's name was only chosen: a name
// found taken as the file is made, when it is the first base's and nothing of the board is
// written yet, gives way to a new one under a new entry (the journal names every temporary file
// before it can exist, and the first entry, marked rolled back, did nothing). Taken otherwise,
// it fails as any making of the file does.
int WriteList(Journal& journal, JournalEntry& entry, std::vector<Planned>& planned, std::size_t i) {
  for (int naming = 1;; ++naming) {
    try {
      return planned[i].write->list->WriteBytes(entry.bases[i].list->after, planned[i].plan);
    } catch (const fileio::TemporaryNameTaken&) {
      if (i > 0 || naming == kNamings) throw;
    }
    journal.Mark(entry.sequence, EntryState::RolledBack);
    for (std::size_t j = 0; j < planned.size(); ++j) {
      if (planned[j].plan.temporary.empty()) continue;
      planned[j].plan.temporary = fileio::NewTemporaryName();
      entry.bases[j].list->temporary = planned[j].plan.temporary;
    }
    journal.Begin(entry);
  }
}

WriteOutcome Failed(Journal& journal, const JournalEntry& entry,
                    const std::vector<Planned>& planned, fileio::RecordFile& bases,
                    const Reached& reached, const fileio::FileError& error) {
  WriteOutcome outcome;
  outcome.error = error;
  if (PutBack(entry, planned, bases, reached, outcome)) {
    outcome.result = WriteResult::RolledBack;
    // Unmarked, the entry is undone again at the next start, which finds the old bytes.
    (void)fileio::Attempt([&] { journal.Mark(entry.sequence, EntryState::RolledBack); });
  } else {
    outcome.result = WriteResult::MayBeTorn;
    outcome.tornRecord = entry.bases[reached.base].record;
  }
  return outcome;
}

}  // namespace

WriteOutcome WriteBases(Journal& journal, std::string_view mode, fileio::RecordFile& bases,
                        const std::vector<BaseWrite>& writes) {
  std::vector<Planned> planned;
  JournalEntry entry = EntryFor(mode, writes, planned);
  const fileio::TerminationHold hold;
  journal.Begin(entry);
  WriteOutcome outcome;
  Reached reached;
  bool recordsWritten = false;
  for (; reached.base < planned.size(); ++reached.base) {
    const Planned& step = planned[reached.base];
    reached.listStarted = reached.recordStarted = false;
    try {
      if (entry.bases[reached.base].list) {
        reached.listStarted = true;
        if (int error = WriteList(journal, entry, planned, reached.base)) {
          outcome.unconfirmed.push_back(FlushLine(step.write->list->Name(), error));
        }
      }
      if (step.recordChanged) {
        reached.recordStarted = true;
        bases.WriteBytes(step.write->record, step.write->after.Raw(), /*limitChecked=*/true);
        recordsWritten = true;
      }
    } catch (const fileio::FileError& error) {
      return Failed(journal, entry, planned, bases, reached, error);
    }
  }
  // The records are flushed once, all of them, before the entry is marked done: until then a
  // run cut off is undone whole at the next start.
  if (recordsWritten) {
    if (int error = bases.Flush()) outcome.unconfirmed.push_back(FlushLine(bases.Name(), error));
  }
  std::string note;
  for (const std::string& line : outcome.unconfirmed) note += line + "\n";
  const EntryState state =
      outcome.unconfirmed.empty() ? EntryState::Done : EntryState::DoneNotConfirmed;
  if (auto error = fileio::Attempt([&] { journal.Mark(entry.sequence, state, note); })) {
    // Unmarked, the entry would be undone at the next start: it is undone now, and said so.
    reached = Reached{planned.empty() ? 0 : planned.size() - 1, true, true};
    if (planned.empty()) return outcome;
    return Failed(journal, entry, planned, bases, reached, *error);
  }
  outcome.result = outcome.unconfirmed.empty() ? WriteResult::Written : WriteResult::NotConfirmed;
  return outcome;
}

}  // namespace brix::journal
