#include "records/network_list_file.hpp"

#include <utility>

#include "fileio/error_code.hpp"
#include "fileio/file_ops.hpp"
#include "fileio/fixed_text.hpp"
#include "fileio/text_line_file.hpp"

namespace brix::records {

namespace {

bool IsSafeFileName(std::string_view fileName) {
  return fileName.find('/') == std::string_view::npos &&
         fileName.find('\\') == std::string_view::npos &&
         fileName.find("..") == std::string_view::npos;
}

// What Write puts in the file.
std::string ListBytes(std::string_view text) {
  std::string bytes(text);
  bytes += "\r\n";
  return bytes;
}

}  // namespace

NetworkListFile::NetworkListFile(std::string_view networkListDir, std::string_view fileName) {
  std::string name = fileio::Trim(networkListDir);
  name += '\\';
  name += fileName;
  name += ".NET";
  if (!IsSafeFileName(fileName)) throw fileio::FileError(fileio::ErrorCode::BadFileName, name);
  name_ = std::move(name);
}

std::string NetworkListFile::Read() const {
  auto in = fileio::TextLineFile::OpenInput(name_);
  std::string text;
  bool first = true;
  while (!in.AtEnd()) {
    if (!first) text += "\r\n";
    text += in.ReadTextLine();
    first = false;
  }
  in.Close();
  return text;
}

std::string NetworkListFile::Write(std::string_view text) const {
  std::string bytes = ListBytes(text);
  fileio::ReplaceFile(name_, bytes);
  return bytes;
}

std::optional<std::string> NetworkListFile::Bytes() const { return fileio::ReadWholeFile(name_); }

void NetworkListFile::CheckFitsSizeLimit(std::string_view text) const {
  fileio::CheckFileSizeLimit(ListBytes(text).size(), name_);
}

}  // namespace brix::records
