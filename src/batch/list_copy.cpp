/*
 * Works out what must happen to a network list when its base gets a new file name, and words the
 * faults that can arise. PlanListCopy reads both files but writes neither: its result is nothing,
 * an error in `unnamed`, or a text with its description. ListFileClashes looks across a whole set
 * of changes for lists with different texts bound for one file.
 */
#include "batch/list_copy.hpp"

#include <map>

#include "batch/shown_text.hpp"
#include "fileio/attempt.hpp"
#include "fileio/dos_names.hpp"
#include "fileio/fixed_text.hpp"

namespace brix::batch {

bool ListFileMoves(const records::MessageBaseRecord& stored,
                   const records::MessageBaseRecord& updated) {
  return Folded(NetworkListFileName(stored)) != Folded(NetworkListFileName(updated));
}

std::optional<ListCopy> PlanListCopy(const records::MessageBaseRecord& stored,
                                     const records::MessageBaseRecord& updated,
                                     const records::SystemPaths& paths,
                                     const records::NetworkListDirectory& lists) {
  std::optional<std::string> text =
      lists.Read(fileio::Trim(stored.Text(records::BaseField::FileName)));
  if (!text) return std::nullopt;
  ListCopy copy;
  // Named and resolved as the write will be, as a list given for the new name is.
  copy.unnamed = fileio::Attempt([&] {
    // Only failure counts here: the resolved name is dropped, and an error ends up in `unnamed`.
    fileio::BoardNames().Resolve(
        records::NetworkListFile(paths.NetworkListDir(),
                                 fileio::Trim(updated.Text(records::BaseField::FileName)))
            .Name());
  });
  // Leaves before the new file is read, as its name cannot be resolved. Callers must look at
  // `unnamed` before they use the text, which is still empty.
  if (copy.unnamed) return copy;
  copy.before = lists.Read(fileio::Trim(updated.Text(records::BaseField::FileName)));
  // A missing new file never equals the old text, so the copy goes ahead; a file that already
  // holds it needs no write.
  if (copy.before == text) return std::nullopt;
  copy.change = "networks copied from " + ShownText(NetworkListFileName(stored));
  if (copy.before) copy.change += ", replacing " + ShownText(NetworkListFileName(updated));
  // Moved only now, since the comparison above still needed it.
  copy.text = std::move(*text);
  return copy;
}

std::string UnnamedListFault(std::int32_t record, const records::MessageBaseRecord& stored,
                             const records::MessageBaseRecord& updated,
                             const fileio::FileError& why) {
  return RecordLabel(record, stored) +
         ": fileName: the network list cannot follow: no list file can be named after file "
         "name " +
         Quoted(ShownText(updated.Text(records::BaseField::FileName))) + ": " + ErrorText(why);
}

std::vector<std::string> ListFileClashes(const std::vector<BaseChange>& changes,
                                         const BoardFiles& board) {
  std::vector<std::string> clashes;
  std::map<std::string, const BaseChange*> written;  // folded list file name -> first writer
  for (const BaseChange& change : changes) {
    if (!change.listText) continue;
    const std::string file = NetworkListFileName(change.updated);
    // emplace leaves an existing entry alone, so each later writer is compared with the first one.
    // For texts A, B, B there are two sentences, both naming the first record; equal texts are no
    // clash, as either write leaves the same file.
    const auto [it, fresh] = written.emplace(Folded(file), &change);
    if (fresh || *it->second->listText == *change.listText) continue;
    const auto label = [&board](std::int32_t record) {
      return RecordLabel(record, board.bases[std::size_t(record - 1)]);
    };
    clashes.push_back(label(change.record) + ": networks: the list file " +
                      Quoted(ShownText(file)) + " is also written by " + label(it->second->record) +
                      ", with another text");
  }
  return clashes;
}

}  // namespace brix::batch
