/*
 * Copies the demo board into a new temporary directory and keeps each file's bytes in memory, so
 * that a run's writes can be undone from there. InBoard moves the process into the copy and back,
 * and BoardGroups opens its file by a relative name, so it reads whichever board is current.
 */
#include "scratch_board.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <variant>

#include "fileio/own_directory.hpp"
#include "fileio/record_file.hpp"
#include "records/index_entry.hpp"

namespace brix::fuzz {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path& ScratchDir() {
  static fs::path dir;
  return dir;
}

// Takes the error code form because an exception leaving an exit handler would end the process
// through std::terminate.
void RemoveScratchDir() {
  std::error_code ignored;
  fs::remove_all(ScratchDir(), ignored);
}

}  // namespace

ScratchBoard& ScratchBoard::Demo() {
  static ScratchBoard board;
  return board;
}

ScratchBoard::ScratchBoard() {
  // mkdtemp replaces the six X's in place, so `pattern` then holds the directory's real name.
  std::string pattern = (fs::temp_directory_path() / "brixdbm-fuzz.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) Fail("cannot make a scratch directory");
  dir_ = pattern;
  // Set before the handler is registered: exit work runs in reverse order, so this static path
  // still exists when RemoveScratchDir reads it, while the board itself is already destroyed.
  ScratchDir() = dir_;
  std::atexit(RemoveScratchDir);
  const fs::path demo = BRIX_DEMO_BOARD;
  for (const auto& entry : fs::recursive_directory_iterator(demo)) {
    if (entry.is_regular_file()) {
      files_[fs::relative(entry.path(), demo).string()] = Slurp(entry.path());
    }
  }
  Restore();
}

void ScratchBoard::Write(const std::string& name, std::string_view bytes) const {
  const fs::path path = dir_ / name;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The flush pushes buffered bytes out, so a failed write shows here and not unseen in the
  // destructor.
  if (!out.flush()) Fail("cannot write " + path.string());
}

std::string ScratchBoard::Read(const std::string& name) const { return Slurp(dir_ / name); }

void ScratchBoard::Remove(const std::string& name) const { fs::remove(dir_ / name); }

void ScratchBoard::Restore() const {
  // The directory itself stays: an input may be running in it.
  for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
  for (const auto& [name, bytes] : files_) Write(name, bytes);
}

// Holds the old directory open as a descriptor, so the way back does not depend on its path.
InBoard::InBoard() : before_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (before_ < 0 || ::chdir(ScratchBoard::Demo().Path().c_str()) != 0)
    Fail("cannot enter the board");
}

InBoard::~InBoard() {
  if (::fchdir(before_) != 0) Fail("cannot leave the board");
  ::close(before_);
}

journal::Journal& BoardJournal() {
  // Built before the journal opened from it, and so destroyed after it.
  static fileio::OwnDirectory directory = [] {
    auto made = fileio::OwnDirectory::Make(ScratchBoard::Demo().Path().string());
    if (!std::holds_alternative<fileio::OwnDirectory>(made)) Fail("cannot make .brixdbm");
    return std::move(std::get<fileio::OwnDirectory>(made));
  }();
  static journal::Journal journal = journal::Journal::Open(directory);
  return journal;
}

std::vector<records::GroupRecord> BoardGroups() {
  auto file = fileio::RecordFile::Open(records::kGroupsFileName, records::GroupRecord::kSize,
                                       fileio::Access::ReadOnly);
  return records::ReadGroups(file);
}

std::vector<std::string_view> SplitParts(std::string_view data, std::string_view separator,
                                         std::size_t most) {
  std::vector<std::string_view> parts;
  // Stops one part short, leaving room for the rest: "a,b,c" at most 2 gives "a" and "b,c". Empty
  // data gives one empty part.
  while (parts.size() + 1 < most) {
    const std::size_t at = data.find(separator);
    if (at == std::string_view::npos) break;
    parts.push_back(data.substr(0, at));
    data.remove_prefix(at + separator.size());
  }
  parts.push_back(data);
  return parts;
}

void Fail(std::string_view what) {
  std::fprintf(stderr, "==brixdbm-fuzz== %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace brix::fuzz
