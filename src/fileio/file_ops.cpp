#include "fileio/file_ops.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "fileio/dos_names.hpp"
#include "fileio/error_code.hpp"
#include "fileio/host_file.hpp"
#include "fileio/posix_error.hpp"
#include "fileio/write_rule.hpp"

namespace brix::fileio {

namespace {

constexpr std::string_view kTemporaryPrefix = ".brix-new-";
constexpr std::size_t kTemporaryLetters = 6;  // mkstemp's XXXXXX: letters and digits

bool IsTemporaryName(std::string_view name) {
  if (name.size() != kTemporaryPrefix.size() + kTemporaryLetters) return false;
  if (name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix) return false;
  for (char c : name.substr(kTemporaryPrefix.size())) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) return false;
  }
  return true;
}

// Removes the temporary file `name` of the open directory `dirFd` when it is a regular file
// that no process holds locked.
bool RemoveIfLeftOver(int dirFd, const char* name) {
  // Anything else is never even opened: that releases a writer waiting on a FIFO, and may act
  // on a device.
  struct stat named {};
  if (::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) {
    return false;
  }
  const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;  // a symlink (ELOOP), gone already, or not ours to read
  struct stat info {};
  bool removed = false;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_ino == named.st_ino &&
      info.st_dev == named.st_dev && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    // Still the same file under that name: a save of another process may have renamed it
    // into place and made a new one meanwhile.
    struct stat now {};
    if (::fstatat(dirFd, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == info.st_dev &&
        now.st_ino == info.st_ino) {
      removed = ::unlinkat(dirFd, name, 0) == 0;
    }
  }
  ::close(fd);
  return removed;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// ".brix-new-" and six letters or digits, as mkstemp would make them.
std::string TemporaryName() {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[kTemporaryLetters] = {};
  if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    // Only the name's uniqueness rests on this, and O_EXCL keeps even a guessed one safe.
    for (unsigned char& c : random) c = static_cast<unsigned char>(std::rand());
  }
  std::string name(kTemporaryPrefix);
  for (unsigned char c : random) name += kLetters[c % (sizeof kLetters - 1)];
  return name;
}

// A new file of its own in the directory, removed on every way out that does not rename it
// into place.
class TemporaryFile {
 public:
  // Made under `planned`, the name chosen beforehand (ReplacePlan), or else under a free name
  // chosen here. A planned name that is taken throws TemporaryNameTaken: what recorded it knows
  // no other.
  TemporaryFile(const HostDirectory& dir, const std::string& planned, std::string_view boardName)
      : dir_(dir) {
    for (int tries = 0; fd_ < 0; ++tries) {
      name_ = planned.empty() ? TemporaryName() : planned;
      fd_ = ::openat(dir.Fd(), name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     0600);
      if (fd_ >= 0) break;
      const int error = errno;
      // Interrupted, or a name of its own choice taken: another try, a bounded number of times.
      if ((error == EINTR || (error == EEXIST && planned.empty())) && tries < 100) continue;
      const std::string path = dir.PathOf(name_);
      name_.clear();  // not this file's to remove
      if (error == EEXIST && !planned.empty()) throw TemporaryNameTaken(boardName);
      ThrowErrno(error, boardName, path);
    }
    // Tells the start-up clean-up of another editor that this file is being written.
    (void)::flock(fd_, LOCK_EX | LOCK_NB);
  }
  ~TemporaryFile() {
    host::CloseQuietly(fd_);
    if (!name_.empty()) ::unlinkat(dir_.Fd(), name_.c_str(), 0);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int Fd() const { return fd_; }
  const std::string& Name() const { return name_; }
  std::string Path() const { return dir_.PathOf(name_); }
  int CloseFd() {
    int result = ::close(fd_);
    fd_ = -1;
    return result == 0 || errno == EINTR ? 0 : errno;
  }
  void Keep() { name_.clear(); }

 private:
  const HostDirectory& dir_;
  std::string name_;
  int fd_ = -1;
};

// Used where a rename would change what others see of the file: its owner (when the process
// may not hand it back), its other hard links, or the link that leads to it. Space for a longer
// text is reserved first so that a full disk leaves the old bytes untouched. `fd` is the file
// opened for writing under the write rule; it is closed here.
// Returns the errno value of a flush that failed after every byte was written, else 0.
int RewriteInPlace(int fd, const std::string& target, std::string_view name,
                   std::string_view bytes) {
  auto fail = [&](int error) {
    host::CloseQuietly(fd);
    ThrowErrno(error, name, target);
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) fail(errno);
  const off_t oldSize = info.st_size;
  const auto size = static_cast<off_t>(bytes.size());
  if (size > oldSize) {
    int error = ::posix_fallocate(fd, 0, size);
    if (error != 0 && error != EOPNOTSUPP && error != EINVAL) fail(error);
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) fail(put < 0 ? errno : ENOSPC);
    done += static_cast<std::size_t>(put);
  }
  if (::ftruncate(fd, size) != 0) fail(errno);
  if (int error = host::FlushToDisk(fd)) {
    host::CloseQuietly(fd);
    return error;
  }
  // After a flush, a failing close is the one sign left of a write the server lost.
  if (::close(fd) != 0 && errno != EINTR) return errno;
  return 0;
}

// The bytes of the open file `fd` (closed here), or nothing when it is -1; `opened` is what
// fstat said of it at its opening. At most `most`: a longer file, or one that grows longer
// while it is read, is refused (TooLargeError).
std::optional<std::string> ReadAll(int fd, const struct stat& opened, std::string_view name,
                                   const std::string& hostPath, std::size_t most) {
  if (fd < 0) return std::nullopt;
  const struct Closer {
    int fd;
    ~Closer() { host::CloseQuietly(fd); }
  } closer{fd};
  auto tooLarge = [&](std::uint64_t size) {
    return TooLargeError(name, size, std::to_string(most) + " bytes");
  };
  const auto claimed = static_cast<std::uint64_t>(opened.st_size);
  if (claimed > most) throw tooLarge(claimed);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(claimed));
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowErrno(errno, name, hostPath);
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    // Grown while it was read: what it holds now is at least what was read.
    if (bytes.size() > most) {
      struct stat now {};
      const std::uint64_t length =
          ::fstat(fd, &now) == 0 ? static_cast<std::uint64_t>(now.st_size) : 0;
      throw tooLarge(std::max<std::uint64_t>(length, bytes.size()));
    }
  }
  return bytes;
}

}  // namespace

std::optional<std::uint64_t> FileSizeLimit() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(limit.rlim_cur);
}

void CheckFileSizeLimit(std::uint64_t endOffset, std::string_view name,
                        std::optional<std::uint64_t> limit) {
  if (limit && endOffset > *limit) throw FileError(ErrorCode::DiskFull, std::string(name));
}

void CheckFileSizeLimit(std::uint64_t endOffset, std::string_view name) {
  CheckFileSizeLimit(endOffset, name, FileSizeLimit());
}

int RemoveTemporaryFiles(const HostDirectory& dir) {
  const int ownFd = ::openat(dir.Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* stream = ownFd < 0 ? nullptr : ::fdopendir(ownFd);
  if (stream == nullptr) {
    const int error = errno;
    host::CloseQuietly(ownFd);
    ThrowErrno(error, "", dir.PathOf("."));
  }
  std::vector<std::string> candidates;
  while (const dirent* entry = ::readdir(stream)) {
    if (IsTemporaryName(entry->d_name)) candidates.emplace_back(entry->d_name);
  }
  ::closedir(stream);
  int removed = 0;
  for (const std::string& name : candidates) {
    if (RemoveIfLeftOver(dir.Fd(), name.c_str())) ++removed;
  }
  return removed;
}

int RemoveTemporaryFiles(std::string_view boardDir) {
  return RemoveTemporaryFiles(HostDirectory::Open(BoardNames().Resolve(boardDir), boardDir));
}

std::optional<std::string> ReadWholeFile(std::string_view name, std::size_t most) {
  const std::string hostPath = BoardNames().Resolve(name);
  struct stat opened {};
  const int fd = host::OpenRegularAt(AT_FDCWD, hostPath, O_RDONLY, name, hostPath,
                                     /*missingOk=*/true, &opened);
  return ReadAll(fd, opened, name, hostPath, most);
}

std::optional<std::string> ReadWholeFile(const HostDirectory& dir, const std::string& entry,
                                         std::string_view name, std::size_t most,
                                         EntryFound* found) {
  const std::string hostPath = dir.PathOf(entry);
  struct stat opened {};
  int fd = -2;
  if (found != nullptr) {
    found->reset();
    constexpr int kFlags = O_NOFOLLOW | O_NOCTTY;
    fd = host::OpenRegularAt(dir.Fd(), entry, O_RDWR | kFlags, name, hostPath, /*missingOk=*/true,
                             &opened, /*refusalOk=*/true);
    const bool writable = fd != host::kRefused;
    if (!writable) {
      fd = host::OpenRegularAt(dir.Fd(), entry, O_RDONLY | kFlags, name, hostPath,
                               /*missingOk=*/true, &opened);
    }
    if (fd >= 0) *found = FoundEntry{opened, writable};
  }
  if (fd == -2) {  // a link, read through as any reading does
    fd =
        host::OpenRegularAt(dir.Fd(), entry, O_RDONLY, name, hostPath, /*missingOk=*/true, &opened);
  }
  return ReadAll(fd, opened, name, hostPath, most);
}

std::string MakePrivateFile(const std::string& directory, std::string_view prefix) {
  std::string path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += std::string(prefix) + "XXXXXX";
  // mkstemp makes it with mode 0600, whatever the umask.
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) ThrowErrno(errno, directory, path);
  host::CloseQuietly(fd);
  return path;
}

void DeleteFile(std::string_view name) {
  const std::string hostPath = BoardNames().Resolve(name);
  if (::unlink(hostPath.c_str()) != 0) ThrowErrno(errno, name, hostPath);
}

void ReplaceFile(std::string_view name, std::string_view bytes) {
  std::string entry;
  const HostDirectory dir = HostDirectory::OfFile(BoardNames().Resolve(name), name, entry);
  ReplaceFile(dir, entry, name, bytes);
}

ReplacePlan PlanReplace(const HostDirectory& dir, const std::string& entry, std::string_view name,
                        bool nameTemporary, const EntryFound& found) {
  const std::string target = dir.PathOf(entry);
  struct stat old {};
  if (found) old = found->facts;
  bool exists = found || ::fstatat(dir.Fd(), entry.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (exists && S_ISLNK(old.st_mode)) {
    // What the link leads to is rewritten in place, and the link stays, when the write rule
    // lets it be followed. A link that leads nowhere gives its place to the new file.
    const int fd = OpenToWrite(dir, entry, O_WRONLY, name, /*missingOk=*/true);
    if (fd >= 0) {
      host::CloseQuietly(fd);
      return ReplacePlan{true, ""};
    }
    exists = false;
  }
  if (exists) {
    if (!S_ISREG(old.st_mode)) throw FileError(ErrorCode::PathFileAccessError, std::string(name));
    // A file the operator's account may not write stays as it is, as an in-place rewrite
    // would have been refused. A reading that opened it to write has had the system's answer.
    const bool writable = found && found->writable;
    if (!writable && ::faccessat(dir.Fd(), entry.c_str(), W_OK, AT_EACCESS) != 0) {
      ThrowErrno(errno, name, target);
    }
    // The rewrite keeps to the rules of a rename-based one: a directory the account may not
    // write refuses it either way.
    if (::faccessat(dir.Fd(), ".", W_OK, AT_EACCESS) != 0) ThrowErrno(errno, name, target);
    if (old.st_nlink > 1 || (old.st_uid != ::geteuid() && ::geteuid() != 0)) {
      host::CloseQuietly(OpenToWrite(dir, entry, O_WRONLY, name));
      return ReplacePlan{true, ""};
    }
  } else if (::faccessat(dir.Fd(), ".", W_OK, AT_EACCESS) != 0) {
    ThrowErrno(errno, name, target);
  }
  ReplacePlan plan{false, ""};
  plan.exists = exists;
  plan.old = old;
  // Not looked up: a look would prove nothing by the time the file is made, and the making
  // itself refuses a name taken by then.
  if (nameTemporary) plan.temporary = TemporaryName();
  return plan;
}

std::string NewTemporaryName() { return TemporaryName(); }

int ReplaceFile(const HostDirectory& dir, const std::string& entry, std::string_view name,
                std::string_view bytes, const ReplacePlan& plan) {
  if (!plan.limitChecked) CheckFileSizeLimit(bytes.size(), name);
  const std::string target = dir.PathOf(entry);
  if (plan.inPlace) {
    return RewriteInPlace(OpenToWrite(dir, entry, O_WRONLY, name), target, name, bytes);
  }
  const bool exists = plan.exists;
  const struct stat& old = plan.old;
  TemporaryFile temporary(dir, plan.temporary, name);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(temporary.Fd(), bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) ThrowErrno(put < 0 ? errno : ENOSPC, name, temporary.Path());
    done += static_cast<std::size_t>(put);
  }
  if (!exists) {
    GiveToOwnerOf(temporary.Fd(), dir);
  } else if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
    host::GiveOwner(temporary.Fd(), old.st_uid, old.st_gid);
  }
  const mode_t mode = exists ? (old.st_mode & 07777) : NewFileMode();
  if (::fchmod(temporary.Fd(), mode) != 0) ThrowErrno(errno, name, temporary.Path());
  if (int error = host::FlushToDisk(temporary.Fd())) ThrowErrno(error, name, temporary.Path());
  if (int error = temporary.CloseFd()) ThrowErrno(error, name, temporary.Path());
  if (::renameat(dir.Fd(), temporary.Name().c_str(), dir.Fd(), entry.c_str()) != 0) {
    ThrowErrno(errno, name, target);
  }
  temporary.Keep();
  // The new file is in place; only the directory's flush makes the rename itself durable.
  return ::fsync(dir.Fd()) == 0 ? 0 : errno;
}

void ReplaceFile(const HostDirectory& dir, const std::string& entry, std::string_view name,
                 std::string_view bytes) {
  CheckFileSizeLimit(bytes.size(), name);
  const ReplacePlan plan = PlanReplace(dir, entry, name);
  const int unflushed = ReplaceFile(dir, entry, name, bytes, plan);
  // In place the flush is the write's own; the directory's after a rename is best effort here.
  if (unflushed != 0 && plan.inPlace) ThrowErrno(unflushed, name, dir.PathOf(entry));
}

bool RemoveTemporaryFile(const HostDirectory& dir, const std::string& entry) {
  return IsTemporaryName(entry) && RemoveIfLeftOver(dir.Fd(), entry.c_str());
}

}  // namespace brix::fileio
