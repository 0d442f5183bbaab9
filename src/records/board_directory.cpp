/*
 * Decides whether the current directory is a board and, for a mode that writes, claims it.
 * ClaimBoard goes in a fixed order: look for a board file, make the program's own directory, take
 * the lock through it. The first step that fails ends the claim with a BoardRefusal carrying the
 * line to show. The check and the claim both work on the current directory, so it must not change
 * between them.
 */
#include "records/board_directory.hpp"

#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "records/group_record.hpp"
#include "records/message_base_record.hpp"

namespace brix::records {

namespace {

// Folds only ASCII a to z, whatever the locale: "DataBase.CFG" equals "database.cfg", while bytes
// outside that range must match exactly.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// An entry that leads nowhere (a dangling link) is no board file: opening it would create one.
bool Exists(const std::filesystem::path& name) {
  std::error_code error;
  // The error_code overload returns false on failure instead of throwing, so a name that cannot be
  // examined counts as absent.
  return std::filesystem::exists(name, error);
}

bool IsBoardFileName(std::string_view name) {
  return SameIgnoringCase(name, kBasesFileName) || SameIgnoringCase(name, kGroupsFileName);
}

std::string CurrentDirectory() {
  std::error_code error;
  std::filesystem::path here = std::filesystem::current_path(error);
  return error ? std::string(".") : here.string();
}

}  // namespace

bool HoldsBoard() {
  std::error_code error;
  std::filesystem::directory_iterator entries(".", error);
  if (error) {
    // A directory that may be searched but not listed: only the names as they stand.
    return Exists(kBasesFileName) || Exists(kGroupsFileName);
  }
  // A failed increment makes the iterator equal to the end one, so a read error part way ends the
  // loop with no board found.
  for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::filesystem::path name = entries->path().filename();
    if (IsBoardFileName(name.string()) && Exists(name)) return true;
  }
  return false;
}

std::string NoBoardRefusal() {
  return CurrentDirectory() + " holds no board (no " + std::string(kBasesFileName) + " or " +
         std::string(kGroupsFileName) + "); -C DIR names the board's directory";
}

BoardRefusal BoardInUseRefusal(const fileio::BoardLockRefused& refused) {
  // Not held means the lock itself failed, with the reason in `error`; otherwise another process
  // has it, and its identity may be unknown.
  if (!refused.held) {
    return {"cannot lock the board in " + CurrentDirectory() + " (" +
                std::string(fileio::kOwnDirectoryName) + "/" + std::string(fileio::kLockFileName) +
                "): " + std::strerror(refused.error) + "; nothing was written",
            true};
  }
  return {"the board in " + CurrentDirectory() + " is already open in " +
              (refused.holder ? "brixdbm process " + fileio::HolderText(*refused.holder)
                              : std::string("another brixdbm")),
          false};
}

std::variant<ClaimedBoard, BoardRefusal> ClaimBoard() {
  if (!HoldsBoard()) return BoardRefusal{NoBoardRefusal(), false};
  auto made = fileio::OwnDirectory::Make(".");
  if (const auto* failed = std::get_if<fileio::OwnDirectoryFailure>(&made)) {
    return BoardRefusal{"cannot make " + CurrentDirectory() + "/" +
                            std::string(fileio::kOwnDirectoryName) +
                            " for the board lock and the journal: " + std::strerror(failed->error) +
                            "; nothing was written",
                        true};
  }
  // A reference into `made`: the lock is taken through it before both are moved into the result.
  fileio::OwnDirectory& directory = std::get<fileio::OwnDirectory>(made);
  auto taken = fileio::BoardLock::TryTake(directory);
  if (auto* refused = std::get_if<fileio::BoardLockRefused>(&taken)) {
    return BoardInUseRefusal(*refused);
  }
  return ClaimedBoard{std::move(directory), std::move(std::get<fileio::BoardLock>(taken))};
}

}  // namespace brix::records
