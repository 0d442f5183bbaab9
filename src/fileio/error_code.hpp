#pragma once
// The numeric failure codes of the board's file and text operations, and the one exception
// type that carries them.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace brix::fileio {

enum class ErrorCode : int {
  IllegalFunctionCall = 5,
  Overflow = 6,
  OutOfMemory = 7,
  BadChannelNumber = 52,
  FileNotFound = 53,
  BadFileMode = 54,
  FileAlreadyOpen = 55,
  BadRecordLength = 59,
  DiskFull = 61,
  InputPastEnd = 62,
  BadRecordNumber = 63,
  BadFileName = 64,
  TooManyFiles = 67,
  PermissionDenied = 70,
  PathFileAccessError = 75,
  PathNotFound = 76,
};

// The meaning in lower case, e.g. "file not found"; "unknown error" for a value off the table.
std::string_view ErrorMeaning(ErrorCode code);

class FileError : public std::runtime_error {
 public:
  // `fileName` is the name as the board or the caller gave it (or a field name), may be empty.
  // `refusal`, when given, says why the program itself refused the file (the rule for
  // writing inside the board), as words that follow the name: "leads to a file of another
  // account". Such an error is never one to pass over silently.
  FileError(ErrorCode code, std::string fileName, std::string refusal = "");

  ErrorCode Code() const noexcept { return code_; }
  const std::string& FileName() const noexcept { return fileName_; }
  const std::string& Refusal() const noexcept { return refusal_; }

 private:
  ErrorCode code_;
  std::string fileName_;
  std::string refusal_;
};

// Error 7 for a file longer than the program takes in: memory is never sized by what a file
// claims (a sparse file claims terabytes and holds nothing), so the file is refused whole. The
// refusal gives its `size` in bytes and `most`, what it may hold ("1000000 records").
FileError TooLargeError(std::string_view fileName, std::uint64_t size, std::string_view most);

}  // namespace brix::fileio
