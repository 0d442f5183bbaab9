/*
 * Gives failure codes their wording and builds the exception that carries them. The message is put
 * together once, at construction, while the code, file name and refusal are also kept apart for
 * handlers that need them singly.
 */
#include "fileio/error_code.hpp"

#include <string>

namespace brix::fileio {

std::string_view ErrorMeaning(ErrorCode code) {
  switch (code) {
    case ErrorCode::IllegalFunctionCall:
      return "illegal function call";
    case ErrorCode::Overflow:
      return "overflow";
    case ErrorCode::OutOfMemory:
      return "out of memory";
    case ErrorCode::BadChannelNumber:
      return "bad channel number";
    case ErrorCode::FileNotFound:
      return "file not found";
    case ErrorCode::BadFileMode:
      return "bad file mode";
    case ErrorCode::FileAlreadyOpen:
      return "file already open";
    case ErrorCode::BadRecordLength:
      return "bad record length";
    case ErrorCode::DiskFull:
      return "disk full";
    case ErrorCode::InputPastEnd:
      return "input past end of file";
    case ErrorCode::BadRecordNumber:
      return "bad record number";
    case ErrorCode::BadFileName:
      return "bad file name";
    case ErrorCode::TooManyFiles:
      return "too many files";
    case ErrorCode::PermissionDenied:
      return "permission denied";
    case ErrorCode::PathFileAccessError:
      return "path/file access error";
    case ErrorCode::PathNotFound:
      return "path not found";
  }
  // Reached by a number cast to ErrorCode that has no enumerator.
  return "unknown error";
}

namespace {

// FileNotFound with "USERS.DAT" gives "file not found (53): USERS.DAT"; empty parts leave out
// their separators too.
std::string Describe(ErrorCode code, const std::string& fileName, const std::string& refusal) {
  std::string text(ErrorMeaning(code));
  text += " (" + std::to_string(static_cast<int>(code)) + ")";
  if (!fileName.empty()) text += ": " + fileName;
  if (!refusal.empty()) text += " " + refusal;
  return text;
}

}  // namespace

// The base class is initialised before the members, so Describe reads both strings before they are
// moved from.
FileError::FileError(ErrorCode code, std::string fileName, std::string refusal)
    : std::runtime_error(Describe(code, fileName, refusal)),
      code_(code),
      fileName_(std::move(fileName)),
      refusal_(std::move(refusal)) {}

// For "X.DAT", 5000000 and "1000 records" the message reads "out of memory (7): X.DAT is 5000000
// bytes, more than the 1000 records brixdbm reads". The error is returned, so the caller has to
// throw it.
FileError TooLargeError(std::string_view fileName, std::uint64_t size, std::string_view most) {
  return FileError(ErrorCode::OutOfMemory, std::string(fileName),
                   "is " + std::to_string(size) + " bytes, more than the " + std::string(most) +
                       " brixdbm reads");
}

}  // namespace brix::fileio
