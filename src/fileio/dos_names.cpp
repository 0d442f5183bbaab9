/*
 * Turns a DOS-style name into a host path and lists open directories, matching names without
 * regard to ASCII case. Resolve picks a starting point from the drive table, the root or the
 * current directory, then walks the name part by part: it tries each part as spelled with lstat
 * and lists the directory only when that fails. Directories that cannot be read come back as an
 * empty optional or as no match, while malformed names and unmapped drives throw FileError.
 */
#include "fileio/dos_names.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

#include "fileio/error_code.hpp"

namespace brix::fileio {

namespace {

int DriveIndex(char letter) {
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  return -1;
}

// Bytes outside a to z pass unchanged, whatever the locale, so an accented letter matches only the
// very same byte.
char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// lstat looks at a link itself, so a link whose target is gone still counts as existing. `info` is
// all zero whenever the answer is false.
bool EntryExists(const std::string& path, struct stat& info) {
  info = {};
  if (::lstat(path.c_str(), &info) == 0) return true;
  info = {};
  return false;
}

// The entry of `dir` matching `name` ignoring case; the byte-wise smallest when several do.
std::optional<std::string> FindFolded(const std::string& dir, std::string_view name) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> found = FindFoldedEntry(fd, name);
  ::close(fd);
  return found;
}

// An empty `dir` must add no slash, or a relative name would turn into one under the root; "/"
// gets no second slash.
std::string Join(const std::string& dir, std::string_view component) {
  if (dir.empty()) return std::string(component);
  if (dir.back() == '/') return dir + std::string(component);
  return dir + "/" + std::string(component);
}

}  // namespace

std::string FoldedAscii(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = FoldAscii(c);
  return folded;
}

namespace {

// The names of `dirFd`'s entries that `keep` takes, in one listing.
template <typename Keep>
std::optional<std::vector<std::string>> ListEntriesIf(int dirFd, Keep keep) {
  // The stream takes a descriptor of its own, so `dirFd` stays open and where it was.
  const int own = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (own < 0) return std::nullopt;
  DIR* stream = ::fdopendir(own);
  if (stream == nullptr) {
    ::close(own);
    // fdopendir takes over the descriptor only on success, after which closedir closes it; on
    // failure it has to be closed here.
    return std::nullopt;
  }
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = ::readdir(stream)) {
    if (keep(*entry)) names.emplace_back(entry->d_name);
    // readdir returns null both at the end and on an error, and only errno tells them apart.
    // `keep` may itself have set errno through a failed fstatat, so it is cleared before each
    // read.
    errno = 0;
  }
  const int error = errno;
  ::closedir(stream);
  // A listing broken off by an error is dropped whole, so no caller takes part of a directory for
  // all of it.
  if (error != 0) return std::nullopt;
  return names;
}

}  // namespace

std::optional<std::vector<std::string>> ListEntries(int dirFd) {
  return ListEntriesIf(dirFd, [](const dirent&) { return true; });
}

std::optional<std::vector<std::string>> ListRegularFiles(int dirFd) {
  return ListEntriesIf(dirFd, [dirFd](const dirent& entry) {
    // The listing says what most entries are; only a link, or a file system that does not
    // say, costs a look at the entry itself.
    if (entry.d_type == DT_REG) return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
    struct stat info {};
    // Flags of 0 follow the link, so one that leads nowhere or to a directory is left out.
    return ::fstatat(dirFd, entry.d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
  });
}

std::optional<std::string> FindFoldedEntry(int dirFd, std::string_view name) {
  std::optional<std::string> best;
  for (const std::string& candidate : ListEntries(dirFd).value_or(std::vector<std::string>())) {
    // Taking the smallest makes the choice independent of listing order: of "Users.dat" and
    // "USERS.DAT" the latter wins, since 'S' sorts before 's'.
    if (SameIgnoringCase(candidate, name) && (!best || candidate < *best)) best = candidate;
  }
  return best;
}

void DosNames::MapDrive(char letter, std::string hostDir) {
  int index = DriveIndex(letter);
  if (index < 0) throw std::invalid_argument("drive letter must be A to Z");
  // Resolve reads an empty prefix as the current directory, so an empty mapping would lose its
  // drive.
  if (hostDir.empty()) throw std::invalid_argument("drive directory must not be empty");
  drives_[static_cast<std::size_t>(index)] = std::move(hostDir);
}

void DosNames::UnmapDrive(char letter) {
  int index = DriveIndex(letter);
  if (index >= 0) drives_[static_cast<std::size_t>(index)].reset();
}

void DosNames::UnmapAll() { drives_ = {}; }

std::optional<std::string> DosNames::DriveDir(char letter) const {
  int index = DriveIndex(letter);
  if (index < 0) return std::nullopt;
  return drives_[static_cast<std::size_t>(index)];
}

std::string DosNames::Resolve(std::string_view boardName) const {
  struct stat exact {};
  return Resolve(boardName, exact);
}

std::string DosNames::Resolve(std::string_view boardName, struct stat& exact) const {
  exact = {};
  const std::string given(boardName);
  if (boardName.empty() || boardName.find('\0') != std::string_view::npos) {
    throw FileError(ErrorCode::BadFileName, given);
  }

  std::string result;  // empty: relative to the current directory
  std::string_view rest = boardName;
  // A slash after the colon only yields an empty part, skipped below, so "C:DATA" and "C:\DATA"
  // resolve alike.
  if (rest.size() >= 2 && rest[1] == ':' && DriveIndex(rest[0]) >= 0) {
    const auto& dir = drives_[static_cast<std::size_t>(DriveIndex(rest[0]))];
    if (!dir) throw FileError(ErrorCode::PathNotFound, given);
    result = *dir;
    rest.remove_prefix(2);
  } else if (rest.front() == '/' || rest.front() == '\\') {
    result = "/";
  }

  std::vector<std::string_view> components;
  while (!rest.empty()) {
    std::size_t cut = rest.find_first_of("/\\");
    std::string_view component = rest.substr(0, cut);
    if (!component.empty()) components.push_back(component);
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  if (components.empty()) return result.empty() ? std::string(".") : result;

  // Once a component is missing, nothing below it can exist: the rest stays as given.
  bool searching = true;
  // With C mapped to "/bbs" holding "DATA", "c:\data\new.txt" first fails on "/bbs/data",
  // continues with "/bbs/DATA", and ends as "/bbs/DATA/new.txt" if no entry there matches.
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::string_view component = components[i];
    std::string asGiven = Join(result, component);
    struct stat info {};
    if (searching && component != "." && component != ".." && !EntryExists(asGiven, info)) {
      if (auto found = FindFolded(result, component)) {
        result = Join(result, *found);
        continue;
      }
      searching = false;
    }
    // A last part found by folding has already left through `continue`, so `exact` stays zero for
    // it.
    if (i + 1 == components.size()) exact = info;
    result = std::move(asGiven);
  }
  return result;
}

// Built on the first call. The table has no lock, so drives must not be mapped while another
// thread resolves.
DosNames& BoardNames() {
  static DosNames names;
  return names;
}

}  // namespace brix::fileio
