// A preload library for the tests: fails the Nth call of a kind on the files under one path, as a
// full disk, a failing device or a crash inside the call would. Run a program with
//   LD_PRELOAD=libbrix_fault.so FAULT_PATH=/board FAULT_RULES=pwrite:2:ENOSPC,...
// Each rule is KIND:N:ACTION. KIND is open (open, openat and mkostemp's own open), write, pwrite,
// fsync, fdatasync, rename, ftruncate, fallocate, close or pread (a read of a failing device); N
// counts that kind's calls on files under the path from 1, and "N+" takes that call and every later
// one; open@PREFIX counts, for its rule alone, only the opens of files whose name begins with
// PREFIX (open@.brix-new-:1:17 fails the first temporary file's making as a name already taken).
// ACTION is an errno name or number (the call does nothing and fails with it), short=K (write and
// pwrite write only their first K bytes and return K), or kill (SIGKILL before the call does
// anything); "/kill" after short=K kills the process once the K bytes are written: a crash inside
// the call. With FAULT_COUNTS=FILE the process writes to FILE, as it exits, how many calls of each
// kind it made on the files under the path ("open 12" a line), for a table that fails each in turn.
// With FAULT_ARM=FILE, a file of one byte, calls are counted and rules taken only while that
// byte is '1': a test that drives a program through a terminal arms it for one action alone,
// say a Save, so that the program's start-up calls take no part. The file is mapped as the
// library first runs, so that arming makes no call of its own in the program.
// Under AddressSanitizer run with ASAN_OPTIONS=verify_asan_link_order=0.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

namespace {

enum Kind {
  kOpen,
  kWrite,
  kPwrite,
  kFsync,
  kFdatasync,
  kRename,
  kFtruncate,
  kFallocate,
  kClose,
  kPread,
  kKinds
};
const char* const kKindNames[kKinds] = {"open",   "write",     "pwrite",    "fsync", "fdatasync",
                                        "rename", "ftruncate", "fallocate", "close", "pread"};

struct Rule {
  Kind kind = kOpen;
  long nth = 0;
  bool onwards = false;
  int error = 0;          // fail with this
  long shortBy = -1;      // or write only this many bytes
  bool kill = false;      // and then (or, alone, instead) die
  std::string prefix;     // open@PREFIX: only files of such names, counted by the rule itself
  mutable long seen = 0;  // those of them seen
};

struct State {
  bool ready = false;
  std::string path;
  std::vector<Rule> rules;
  long counts[kKinds] = {};
  const volatile char* arm = nullptr;  // FAULT_ARM's byte, when it is given
};

// Never destroyed: a call made while the process exits is still counted and taken.
State& Faults() {
  static State* const state = new State;
  return *state;
}

// The counts for FAULT_COUNTS, when the process exits normally.
void WriteCounts() {
  const char* file = getenv("FAULT_COUNTS");
  if (file == nullptr) return;
  FILE* out = fopen(file, "w");  // libc's own calls inside are not this library's
  if (out == nullptr) return;
  for (int k = 0; k < kKinds; ++k) fprintf(out, "%s %ld\n", kKindNames[k], Faults().counts[k]);
  fclose(out);
}

int ErrnoOf(const std::string& name) {
  static const struct {
    const char* name;
    int value;
  } kNames[] = {{"ENOSPC", ENOSPC}, {"EIO", EIO},     {"EDQUOT", EDQUOT}, {"EACCES", EACCES},
                {"EPERM", EPERM},   {"EROFS", EROFS}, {"EFBIG", EFBIG},   {"EINTR", EINTR}};
  for (const auto& known : kNames) {
    if (name == known.name) return known.value;
  }
  return atoi(name.c_str());
}

Rule ParseRule(const std::string& text) {
  Rule rule;
  const std::size_t first = text.find(':');
  const std::size_t second = text.find(':', first + 1);
  std::string kind = text.substr(0, first);
  if (const std::size_t at = kind.find('@'); at != std::string::npos) {
    rule.prefix = kind.substr(at + 1);
    kind.resize(at);
  }
  std::string count = text.substr(first + 1, second - first - 1);
  std::string action = text.substr(second + 1);
  for (int k = 0; k < kKinds; ++k) {
    if (kind == kKindNames[k]) rule.kind = static_cast<Kind>(k);
  }
  if (!count.empty() && count.back() == '+') {
    rule.onwards = true;
    count.pop_back();
  }
  rule.nth = atol(count.c_str());
  if (action.size() > 5 && action.substr(action.size() - 5) == "/kill") {
    rule.kill = true;
    action.resize(action.size() - 5);
  }
  if (action == "kill") {
    rule.kill = true;
  } else if (action.rfind("short=", 0) == 0) {
    rule.shortBy = atol(action.c_str() + 6);
  } else {
    rule.error = ErrnoOf(action);
  }
  return rule;
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Through libc's own calls, which this library would otherwise take for the program's. A file
// that cannot be mapped leaves the library disarmed for good: nothing counted, nothing failed.
void MapArm(State& state, const char* name) {
  static const char kDisarmed = '0';
  state.arm = &kDisarmed;
  const int fd = Next<int (*)(int, const char*, int, ...)>("openat")(AT_FDCWD, name, O_RDONLY);
  if (fd < 0) return;
  struct stat file {};
  void* map = MAP_FAILED;  // an empty file's page is no byte to read
  if (fstat(fd, &file) == 0 && file.st_size > 0)
    map = mmap(nullptr, 1, PROT_READ, MAP_SHARED, fd, 0);
  Next<int (*)(int)>("close")(fd);
  if (map != MAP_FAILED) state.arm = static_cast<const char*>(map);
}

State& Loaded() {
  State& state = Faults();
  if (state.ready) return state;
  state.ready = true;
  atexit(WriteCounts);
  if (const char* path = getenv("FAULT_PATH")) state.path = path;
  if (const char* rules = getenv("FAULT_RULES")) {
    std::string all = rules;
    for (std::size_t at = 0; at <= all.size();) {
      std::size_t comma = all.find(',', at);
      if (comma == std::string::npos) comma = all.size();
      if (comma > at) state.rules.push_back(ParseRule(all.substr(at, comma - at)));
      at = comma + 1;
    }
  }
  if (const char* file = getenv("FAULT_ARM")) MapArm(state, file);
  return state;
}

bool Under(const std::string& file) {
  const std::string& path = Loaded().path;
  if (path.empty() || file.compare(0, path.size(), path) != 0) return false;
  return file.size() == path.size() || file[path.size()] == '/' || path.back() == '/';
}

std::string LinkText(const std::string& link) {
  char buffer[PATH_MAX];
  const ssize_t size = readlink(link.c_str(), buffer, sizeof buffer - 1);
  return size < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(size));
}

std::string PathOfFd(int fd) { return LinkText("/proc/self/fd/" + std::to_string(fd)); }

// The absolute path a call names, its directory made canonical (the file may not exist yet).
std::string PathAt(int dirFd, const char* name) {
  std::string path = name;
  if (path.empty() || path[0] != '/') {
    std::string base = dirFd == AT_FDCWD ? LinkText("/proc/self/cwd") : PathOfFd(dirFd);
    path = base + "/" + path;
  }
  const std::size_t slash = path.find_last_of('/');
  char real[PATH_MAX];
  const std::string dir = slash == 0 ? "/" : path.substr(0, slash);
  if (realpath(dir.c_str(), real) != nullptr) path = std::string(real) + path.substr(slash);
  return path;
}

bool Counts(const Rule& rule, long n) { return n == rule.nth || (rule.onwards && n > rule.nth); }

// The rule that takes this call, counted only when the call's file is under the path; `file`,
// when given, is that file's path, for the rules of a name.
const Rule* Take(Kind kind, bool under, const std::string& file = "") {
  if (!under) return nullptr;
  State& state = Loaded();
  if (state.arm != nullptr && *state.arm != '1') return nullptr;
  const long n = ++state.counts[kind];
  const std::string name = file.substr(file.find_last_of('/') + 1);
  for (const Rule& rule : state.rules) {
    if (rule.kind != kind) continue;
    if (rule.prefix.empty()
            ? Counts(rule, n)
            : !file.empty() && name.rfind(rule.prefix, 0) == 0 && Counts(rule, ++rule.seen)) {
      return &rule;
    }
  }
  return nullptr;
}

// Applies a rule that is not a short write: returns true when the call must fail.
bool Fails(const Rule* rule) {
  if (rule == nullptr) return false;
  if (rule->kill && rule->shortBy < 0) kill(getpid(), SIGKILL);
  if (rule->error == 0) return false;
  errno = rule->error;
  return true;
}

mode_t ModeOf(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

int OpenAt(const char* real, int dirFd, const char* path, int flags, mode_t mode) {
  const std::string file = PathAt(dirFd, path);
  if (Fails(Take(kOpen, Under(file), file))) return -1;
  return Next<int (*)(int, const char*, int, ...)>(real)(dirFd, path, flags, mode);
}

ssize_t Written(int fd, const void* data, std::size_t size, off_t offset, bool positioned) {
  const Rule* rule = Take(positioned ? kPwrite : kWrite, Under(PathOfFd(fd)));
  if (rule != nullptr && rule->shortBy >= 0 && static_cast<std::size_t>(rule->shortBy) < size) {
    size = static_cast<std::size_t>(rule->shortBy);
    ssize_t put = positioned ? Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(
                                   fd, data, size, offset)
                             : Next<ssize_t (*)(int, const void*, size_t)>("write")(fd, data, size);
    if (rule->kill) kill(getpid(), SIGKILL);
    return put;
  }
  if (Fails(rule)) return -1;
  return positioned
             ? Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, data, size, offset)
             : Next<ssize_t (*)(int, const void*, size_t)>("write")(fd, data, size);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt("openat", AT_FDCWD, path, flags, mode);
}
int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt("openat64", AT_FDCWD, path, flags, mode);
}
int openat(int dirFd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt("openat", dirFd, path, flags, mode);
}
int openat64(int dirFd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt("openat64", dirFd, path, flags, mode);
}
int mkostemp(char* pattern, int flags) {
  if (Fails(Take(kOpen, Under(PathAt(AT_FDCWD, pattern))))) return -1;
  return Next<int (*)(char*, int)>("mkostemp")(pattern, flags);
}
ssize_t pread(int fd, void* data, size_t size, off_t offset) {
  if (Fails(Take(kPread, Under(PathOfFd(fd))))) return -1;
  return Next<ssize_t (*)(int, void*, size_t, off_t)>("pread")(fd, data, size, offset);
}
ssize_t pread64(int fd, void* data, size_t size, off_t offset) {
  if (Fails(Take(kPread, Under(PathOfFd(fd))))) return -1;
  return Next<ssize_t (*)(int, void*, size_t, off_t)>("pread64")(fd, data, size, offset);
}
ssize_t write(int fd, const void* data, size_t size) { return Written(fd, data, size, 0, false); }
ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  return Written(fd, data, size, offset, true);
}
ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
  return Written(fd, data, size, offset, true);
}
int fsync(int fd) {
  if (Fails(Take(kFsync, Under(PathOfFd(fd))))) return -1;
  return Next<int (*)(int)>("fsync")(fd);
}
int fdatasync(int fd) {
  if (Fails(Take(kFdatasync, Under(PathOfFd(fd))))) return -1;
  return Next<int (*)(int)>("fdatasync")(fd);
}
int ftruncate(int fd, off_t size) {
  if (Fails(Take(kFtruncate, Under(PathOfFd(fd))))) return -1;
  return Next<int (*)(int, off_t)>("ftruncate")(fd, size);
}
int ftruncate64(int fd, off_t size) { return ftruncate(fd, size); }
int posix_fallocate(int fd, off_t offset, off_t size) {
  const Rule* rule = Take(kFallocate, Under(PathOfFd(fd)));
  if (rule != nullptr && rule->kill) kill(getpid(), SIGKILL);
  if (rule != nullptr && rule->error != 0) return rule->error;  // returned, not set in errno
  return Next<int (*)(int, off_t, off_t)>("posix_fallocate")(fd, offset, size);
}
int posix_fallocate64(int fd, off_t offset, off_t size) {
  return posix_fallocate(fd, offset, size);
}
int close(int fd) {
  if (Fails(Take(kClose, Under(PathOfFd(fd))))) {
    const int error = errno;
    Next<int (*)(int)>("close")(fd);  // the descriptor is gone either way, as with the kernel's
    errno = error;
    return -1;
  }
  return Next<int (*)(int)>("close")(fd);
}
int rename(const char* from, const char* to) {
  if (Fails(Take(kRename, Under(PathAt(AT_FDCWD, from)) || Under(PathAt(AT_FDCWD, to))))) {
    return -1;
  }
  return Next<int (*)(const char*, const char*)>("rename")(from, to);
}
int renameat(int fromDir, const char* from, int toDir, const char* to) {
  if (Fails(Take(kRename, Under(PathAt(fromDir, from)) || Under(PathAt(toDir, to))))) return -1;
  return Next<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}

}  // extern "C"
