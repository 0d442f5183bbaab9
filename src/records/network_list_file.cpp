#include "records/network_list_file.hpp"

#include <utility>

#include "fileio/dos_names.hpp"
#include "fileio/error_code.hpp"
#include "fileio/file_ops.hpp"
#include "fileio/fixed_text.hpp"
#include "fileio/text_line_file.hpp"

namespace brix::records {

namespace {

bool IsSafeFileName(std::string_view fileName) {
  return fileName.find('/') == std::string_view::npos &&
         fileName.find('\\') == std::string_view::npos &&
         fileName.find("..") == std::string_view::npos;
}

// "NETS\" resolves as the directory part of "NETS\NAME.NET" does, a blank field as "\".
std::string DirectoryName(std::string_view networkListDir) {
  return fileio::Trim(networkListDir) + '\\';
}

// What Write puts in the file.
std::string ListBytes(std::string_view text) {
  std::string bytes(text);
  bytes += "\r\n";
  return bytes;
}

}  // namespace

NetworkListFile::NetworkListFile(std::string_view networkListDir, std::string_view fileName,
                                 fileio::HeldDirectory* held)
    : directory_(networkListDir), entry_(std::string(fileName) + ".NET"), held_(held) {
  std::string name = DirectoryName(networkListDir) + entry_;
  if (!IsSafeFileName(fileName)) throw fileio::FileError(fileio::ErrorCode::BadFileName, name);
  name_ = std::move(name);
}

fileio::HostDirectory NetworkListFile::OpenDirectory(std::string_view networkListDir,
                                                     std::string_view boardName) {
  const std::string dir = DirectoryName(networkListDir);
  const std::string_view named = boardName.empty() ? std::string_view(dir) : boardName;
  return fileio::HostDirectory::OpenInsideBoard(fileio::BoardNames().Resolve(dir), named);
}

const NetworkListFile::Opened& NetworkListFile::Directory(bool lookUpEntry) const {
  if (opened_ && opened_->entry.empty() && lookUpEntry) {
    opened_ =
        std::make_shared<const Opened>(Opened{opened_->dir, opened_->dir->EntryNamed(entry_)});
  }
  if (!opened_) {
    std::shared_ptr<const fileio::HostDirectory> dir;
    if (held_ != nullptr) {
      // A zero byte fails the name as resolving the whole of it would.
      if (name_.find('\0') != std::string::npos) {
        throw fileio::FileError(fileio::ErrorCode::BadFileName, name_);
      }
      dir = held_->InsideBoard(DirectoryName(directory_), name_);
    } else {
      // A name that resolves to nothing (a zero byte) fails here as it would for the whole name.
      fileio::BoardNames().Resolve(name_);
      dir = std::make_shared<const fileio::HostDirectory>(OpenDirectory(directory_, name_));
    }
    std::string entry = lookUpEntry ? dir->EntryNamed(entry_) : "";
    opened_ = std::make_shared<const Opened>(Opened{std::move(dir), std::move(entry)});
  }
  return *opened_;
}

std::string NetworkListFile::Read(std::optional<std::string>* bytes) const {
  std::optional<std::string> read = Bytes();
  if (!read) throw fileio::FileError(fileio::ErrorCode::FileNotFound, name_);
  std::string text = fileio::JoinedTextLines(*read);
  if (bytes != nullptr) *bytes = std::move(read);
  return text;
}

std::string NetworkListFile::Write(std::string_view text) const {
  std::string bytes = ListBytes(text);
  const Opened& at = Directory();
  fileio::ReplaceFile(*at.dir, at.entry, name_, bytes);
  return bytes;
}

std::optional<std::string> NetworkListFile::Bytes(fileio::EntryFound* found) const {
  const Opened& at = Directory(/*lookUpEntry=*/false);
  if (!at.entry.empty()) return fileio::ReadWholeFile(*at.dir, at.entry, name_, kMostBytes, found);
  // The name as given first: a file read by it is the entry the look-up would have found
  // (a name there as given comes first), without a look of its own.
  std::optional<std::string> bytes =
      fileio::ReadWholeFile(*at.dir, entry_, name_, kMostBytes, found);
  if (bytes) {
    opened_ = std::make_shared<const Opened>(Opened{at.dir, entry_});
    return bytes;
  }
  const Opened& named = Directory();
  if (named.entry == entry_) return std::nullopt;  // read already: a link that leads nowhere
  return fileio::ReadWholeFile(*named.dir, named.entry, name_, kMostBytes, found);
}

NetworkListFile NetworkListFile::Named(std::string_view name, fileio::HeldDirectory* held) {
  // A name that Name() gave, "DIR\FILE.NET", names its directory and its file as every list.
  const std::size_t cut = name.rfind('\\');
  constexpr std::string_view kExtension = ".NET";
  if (cut == std::string_view::npos || !name.ends_with(kExtension)) {
    throw fileio::FileError(fileio::ErrorCode::BadFileName, std::string(name));
  }
  const std::string_view file = name.substr(cut + 1, name.size() - cut - 1 - kExtension.size());
  return NetworkListFile(name.substr(0, cut), file, held);
}

std::optional<std::string> NetworkListFile::BytesOf(std::string_view name) {
  return Named(name).Bytes();
}

std::string NetworkListFile::BytesOfText(std::string_view text) { return ListBytes(text); }

fileio::ReplacePlan NetworkListFile::PlanWrite(bool nameTemporary,
                                               const fileio::EntryFound& found) const {
  const Opened& at = Directory();
  return fileio::PlanReplace(*at.dir, at.entry, name_, nameTemporary, found);
}

int NetworkListFile::WriteBytes(std::string_view bytes, const fileio::ReplacePlan& plan) const {
  const Opened& at = Directory();
  return fileio::ReplaceFile(*at.dir, at.entry, name_, bytes, plan);
}

bool NetworkListFile::RemoveTemporary(const std::string& entry) const {
  return fileio::RemoveTemporaryFile(*Directory().dir, entry);
}

void NetworkListFile::CheckFitsSizeLimit(std::string_view text) const {
  fileio::CheckFileSizeLimit(ListBytes(text).size(), name_);
}

NetworkListDirectory::NetworkListDirectory(std::string_view networkListDir)
    : networkListDir_(networkListDir),
      dir_(NetworkListFile::OpenDirectory(networkListDir)),
      listing_(dir_, fileio::Trim(networkListDir) + '\\') {}

std::optional<std::string> NetworkListDirectory::Read(std::string_view fileName) const {
  const NetworkListFile list(networkListDir_, fileName);
  // A zero byte fails the name as resolving it would.
  if (list.Name().find('\0') != std::string::npos) {
    throw fileio::FileError(fileio::ErrorCode::BadFileName, list.Name());
  }
  const std::optional<std::string> entry = listing_.EntryNamed(std::string(fileName) + ".NET");
  if (!entry) return std::nullopt;
  const std::optional<std::string> bytes =
      fileio::ReadWholeFile(dir_, *entry, list.Name(), NetworkListFile::kMostBytes);
  if (!bytes) return std::nullopt;
  return fileio::JoinedTextLines(*bytes);
}

}  // namespace brix::records
