#include "mainwindow/startup_files.hpp"

namespace brix::mainwindow {

namespace {

template <typename File>
File& OpenedOrThrow(std::optional<File>& file, const std::optional<fileio::FileError>& whyNot,
                    std::string_view name) {
  if (file && file->IsOpen()) return *file;
  if (whyNot) throw *whyNot;
  throw fileio::FileError(fileio::ErrorCode::BadChannelNumber, std::string(name));
}

}  // namespace

void StartupFiles::CloseAll() {
  // Closing the index writes out what is pending; its failure is the caller's to report.
  if (index) index->Close();
  if (bases) bases->Close();
  if (groups) groups->Close();
}

fileio::RecordFile& Opened(std::optional<fileio::RecordFile>& file,
                           const std::optional<fileio::FileError>& whyNot, std::string_view name) {
  return OpenedOrThrow(file, whyNot, name);
}

fileio::TextLineFile& Opened(std::optional<fileio::TextLineFile>& file,
                             const std::optional<fileio::FileError>& whyNot,
                             std::string_view name) {
  return OpenedOrThrow(file, whyNot, name);
}

}  // namespace brix::mainwindow
