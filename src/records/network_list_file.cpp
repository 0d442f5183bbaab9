#include "records/network_list_file.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "fileio/dos_names.hpp"
#include "fileio/error_code.hpp"
#include "fileio/file_ops.hpp"
#include "fileio/fixed_text.hpp"
#include "fileio/text_line_file.hpp"

namespace brix::records {

namespace {

bool IsSafeFileName(std::string_view fileName) {
  return !fileio::Trim(fileName).empty() && fileName.find('/') == std::string_view::npos &&
         fileName.find('\\') == std::string_view::npos &&
         fileName.find("..") == std::string_view::npos;
}

// What the existing file holds from its first end-of-file byte (26) on. The line rules stop
// reading there, so those bytes were never shown and cannot have been edited; they go back
// after the new text instead of being lost. Empty when there is no such byte or no file.
std::string HiddenTail(const std::string& name) {
  std::error_code error;
  const std::string hostPath = fileio::BoardNames().Resolve(name);
  if (!std::filesystem::is_regular_file(hostPath, error)) return {};
  std::ifstream in(hostPath, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto mark = bytes.find('\x1A');
  return mark == std::string::npos ? std::string() : bytes.substr(mark);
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

void NetworkListFile::Write(std::string_view text) const {
  std::string bytes(text);
  bytes += "\r\n";
  bytes += HiddenTail(name_);
  fileio::ReplaceFile(name_, bytes);
}

}  // namespace brix::records
