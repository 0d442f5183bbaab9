#pragma once
// A file of text lines ended by CR LF, opened either for output or for input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brix::fileio {

class TextLineFile {
 public:
  enum class Direction { Output, Input };

  // Creates the file, or empties an existing one, under the write rule (write_rule.hpp).
  // Throws FileError.
  static TextLineFile OpenOutput(std::string_view name);
  // Creates the file new: whatever stands under its name (a file, or a link planted there)
  // fails with 75 and is left as it is.
  static TextLineFile CreateOutput(std::string_view name);
  // A missing file throws 53 (76 when its directory is missing).
  static TextLineFile OpenInput(std::string_view name);

  TextLineFile(TextLineFile&& other) noexcept;
  TextLineFile& operator=(TextLineFile&& other) noexcept;
  TextLineFile(const TextLineFile&) = delete;
  TextLineFile& operator=(const TextLineFile&) = delete;
  // Writes out pending output; errors are lost here, so call Close to see them.
  ~TextLineFile();

  // Output only (54 on an input file).
  void WriteTextLine(std::string_view text);
  // Bytes already in line form, CR LF included, written as they stand; a piece may end inside
  // a line that the next piece goes on with. A piece of 64 KiB or more is in the file, behind
  // what was pending, when this returns.
  void WriteLines(std::string_view lines);
  void WriteIntegerLine(std::int16_t value);
  void WriteRealLine(float value);

  // Input only (62 on an output file, and past the last line).
  std::string ReadTextLine();
  // Input only (54 on an output file): no further line can be read.
  bool AtEnd();

  // Writes out pending output and reports its failure (61 ...); the file is closed
  // afterwards either way. It does not wait for the disk: the one file written this way is
  // the working index, which the program rebuilds at every start and Quit deletes, while the
  // board's own files are written through RecordFile and ReplaceFile, which do wait.
  // Closing a closed file does nothing.
  void Close();
  bool IsOpen() const noexcept { return fd_ >= 0; }
  Direction GetDirection() const noexcept { return direction_; }
  const std::string& Name() const noexcept { return name_; }

 private:
  TextLineFile(int fd, std::string name, std::string hostPath, Direction direction) noexcept;
  void CheckOpen() const;
  void Append(std::string_view bytes);
  void FlushOutput();
  void WriteOut(std::string_view bytes);
  bool FillInput();  // false at the end of the file
  int PeekByte();    // -1 at the end of the file or at byte 26
  void Release() noexcept;

  int fd_ = -1;
  std::string name_;
  std::string hostPath_;
  Direction direction_ = Direction::Input;
  std::string buffer_;
  std::size_t position_ = 0;  // read position within buffer_
  bool sawEnd_ = false;       // the end of the file or byte 26 has been reached in the buffer
};

// The lines that ReadTextLine gives from a file of `bytes`, read to its end and joined with
// CR LF, without a break after the last: a file's text read whole by the same rules.
std::string JoinedTextLines(std::string_view bytes);

// Line forms of numbers: a sign position, the digits, one blank (no CR LF).
std::string IntegerLineText(std::int16_t value);
std::string RealLineText(float value);

}  // namespace brix::fileio
