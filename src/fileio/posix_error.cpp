/*
 * Maps errno values to the board's error codes and throws them; ENOENT alone needs a second look
 * at the disk, to see whether the directory exists.
 */
#include "fileio/posix_error.hpp"

#include <sys/stat.h>

#include <cerrno>

namespace brix::fileio {

namespace {

bool DirectoryOfExists(const std::string& hostPath) {
  // The directory looked up for "a/b.dat" is "a", for "/b.dat" it is "/", and for "b.dat" it is
  // ".".
  std::string::size_type slash = hostPath.find_last_of('/');
  std::string dir;
  if (slash == std::string::npos) {
    dir = ".";
  } else if (slash == 0) {
    dir = "/";
  } else {
    dir = hostPath.substr(0, slash);
  }
  struct stat info {};
  return ::stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

ErrorCode ErrorFromErrno(int errnoValue, const std::string& hostPath) {
  switch (errnoValue) {
    case ENOENT:
      return DirectoryOfExists(hostPath) ? ErrorCode::FileNotFound : ErrorCode::PathNotFound;
    case ENOTDIR:
      return ErrorCode::PathNotFound;
    case EMFILE:
    case ENFILE:
      return ErrorCode::TooManyFiles;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ErrorCode::DiskFull;
    case ENOMEM:
      return ErrorCode::OutOfMemory;
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
    case EILSEQ:
      return ErrorCode::BadFileName;
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK:
#if EAGAIN != EWOULDBLOCK
    // Where both names have one value, a second case label for it would not compile.
    case EAGAIN:
#endif
      return ErrorCode::PermissionDenied;
    case EBADF:
      return ErrorCode::BadChannelNumber;
    default:
      // EACCES, EPERM, EROFS, EISDIR, EIO, EXDEV, ENXIO ...: the file cannot be used as asked.
      return ErrorCode::PathFileAccessError;
  }
}

void ThrowErrno(int errnoValue, std::string_view boardName, const std::string& hostPath) {
  // `boardName` is what the error carries; `hostPath` serves only the ENOENT lookup.
  throw FileError(ErrorFromErrno(errnoValue, hostPath), std::string(boardName));
}

}  // namespace brix::fileio
