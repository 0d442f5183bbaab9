/*
 * Reads the board's records into memory for the batch modes and reaches its network list
 * directory. Failures leave by two ways: the record reads let FileError pass to the caller, while
 * NetworkLists and FindListDirectory catch it with fileio::Attempt and hand it back as a value.
 * ReadBoardFiles comes before those two, since the paths it fills are what they open the directory
 * by.
 */
#include "batch/board_files.hpp"

#include "batch/exit_status.hpp"
#include "codepage/escaped_text.hpp"
#include "fileio/attempt.hpp"
#include "fileio/fixed_text.hpp"
#include "fileio/record_file.hpp"
#include "records/board_directory.hpp"
#include "records/network_list_file.hpp"
#include "records/record_reading.hpp"

namespace brix::batch {

namespace {

template <typename Record>
std::vector<Record> ReadAll(std::string_view name) {
  std::optional<fileio::RecordFile> file = fileio::RecordFile::OpenExisting(name, Record::kSize);
  if (!file) return {};
  std::vector<Record> records = records::ReadEveryRecord<Record>(*file);
  file->Close();
  return records;
}

}  // namespace

bool HoldsBoardElseSay(std::ostream& err) {
  if (records::HoldsBoard()) return true;
  // The refusal names the directory, a host name.
  err << "brixdbm: " << codepage::EscapedText(records::NoBoardRefusal(), codepage::TextOrigin::Host)
      << '\n';
  return false;
}

std::optional<records::ClaimedBoard> ClaimBoardElseSay(std::ostream& err, int& status) {
  auto claim = records::ClaimBoard();
  if (const auto* refusal = std::get_if<records::BoardRefusal>(&claim)) {
    // The refusal names the directory, a host name.
    err << "brixdbm: " << codepage::EscapedText(refusal->line, codepage::TextOrigin::Host) << '\n';
    // Set only on a refusal; when the claim succeeds, the caller's `status` keeps the value it
    // had.
    status = refusal->ownFileFailed ? kFileFailed : kRefused;
    return std::nullopt;
  }
  return std::move(std::get<records::ClaimedBoard>(claim));
}

BoardFiles ReadBoardFiles() {
  BoardFiles board;
  board.groups = ReadAll<records::GroupRecord>(records::kGroupsFileName);
  board.bases = ReadAll<records::MessageBaseRecord>(records::kBasesFileName);
  if (std::optional<fileio::RecordFile> file = fileio::RecordFile::OpenExisting(
          records::kSystemPathsFileName, records::SystemPaths::kSize)) {
    board.paths.ReadFrom(*file);
  }
  return board;
}

NetworkLists::NetworkLists(const records::SystemPaths& paths) {
  // If opening throws, emplace leaves `dir_` empty, so Read needs to test only `dir_` to know that
  // `problem_` holds the reason.
  problem_ = fileio::Attempt([&] { dir_.emplace(paths.NetworkListDir()); });
}

NetworkListRead NetworkLists::Read(const records::MessageBaseRecord& base) const {
  NetworkListRead list;
  if (!dir_) {
    list.problem = problem_;
    return list;
  }
  // A throw skips the assignment, so `text` stays empty and `problem` alone tells a failed read
  // from a base without a list.
  list.problem = fileio::Attempt(
      [&] { list.text = dir_->Read(fileio::Trim(base.Text(records::BaseField::FileName))); });
  return list;
}

ListDirectory FindListDirectory(const records::SystemPaths& paths) {
  ListDirectory dir;
  dir.boardName = fileio::Trim(paths.NetworkListDir());
  dir.problem = fileio::Attempt([&] {
    // Opened as every list operation opens it, so that the directory is the one Show reads
    // from and a directory outside the board is out of reach here too.
    fileio::HostDirectory opened = records::NetworkListFile::OpenDirectory(paths.NetworkListDir());
    // A directory that opens but cannot be listed counts as unreachable; thrown inside the
    // Attempt, the error ends up in `dir.problem` like any other.
    if (!opened.Entries()) {
      throw fileio::FileError(fileio::ErrorCode::PathFileAccessError, dir.boardName);
    }
    dir.opened.emplace(std::move(opened));
  });
  if (dir.problem) dir.opened.reset();
  return dir;
}

std::string NetworkListFileName(const records::MessageBaseRecord& base) {
  return fileio::Trim(base.Text(records::BaseField::FileName)) + ".NET";
}

std::string Folded(std::string name) {
  for (char& c : name) {
    // Only a to z change, whatever the locale: 'g' is 103 - 97 + 65 = 71, 'G'. Bytes above 127
    // stay as they are.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

}  // namespace brix::batch
