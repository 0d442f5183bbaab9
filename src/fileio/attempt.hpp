#pragma once
// The one place where a failing step is allowed to be passed over: start-up and the showing of
// a base skip a step whose file operation fails, and go on with the next one.

#include <new>
#include <optional>
#include <utility>

#include "fileio/error_code.hpp"

namespace brix::fileio {

// Runs `step`; a file error (or memory exhaustion, as error 7) is caught and returned, anything
// else propagates. An empty result means the step succeeded.
template <typename Step>
std::optional<FileError> Attempt(Step&& step) {
  try {
    std::forward<Step>(step)();
    return std::nullopt;
  } catch (const FileError& error) {
    return error;
  } catch (const std::bad_alloc&) {
    return FileError(ErrorCode::OutOfMemory, "");
  }
}

}  // namespace brix::fileio
