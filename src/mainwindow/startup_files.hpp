#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fileio/error_code.hpp"
#include "fileio/record_file.hpp"
#include "fileio/text_line_file.hpp"
#include "records/index_entry.hpp"

namespace brix::mainwindow {

// The files that start-up opens for the main window's opening step, which closes them. A file
// that start-up could not open stays empty, and the reason is kept for the operator.
struct StartupFiles {
  std::optional<fileio::RecordFile> bases;    // database.cfg
  std::optional<fileio::RecordFile> groups;   // DBGROUP.CFG
  std::optional<fileio::TextLineFile> index;  // the working index, new and empty
  // nettemp.dat, or the read-only view's private file outside the board
  std::string indexName{records::kIndexFileName};
  std::optional<fileio::FileError> basesError;
  std::optional<fileio::FileError> groupsError;
  std::optional<fileio::FileError> indexError;

  void CloseAll();
};

// The open file, or the error that kept it closed (error 52 when none was recorded).
template <typename File>
File& Opened(std::optional<File>& file, const std::optional<fileio::FileError>& whyNot,
             std::string_view name) {
  if (file && file->IsOpen()) return *file;
  if (whyNot) throw *whyNot;
  throw fileio::FileError(fileio::ErrorCode::BadChannelNumber, std::string(name));
}

}  // namespace brix::mainwindow
