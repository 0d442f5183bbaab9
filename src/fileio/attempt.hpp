#pragma once
// The one place where a failing step is allowed to be passed over: start-up and the showing of
// a base skip a step whose file operation fails, and go on with the next one.

#include <new>
#include <optional>
#include <utility>

#include "fileio/error_code.hpp"

namespace brix::fileio {

// Runs `step`; a file error (or memory exhaustion) is caught and returned, anything else
// propagates. An empty result means the step succeeded.
template <typename Step>
std::optional<ErrorCode> Attempt(Step&& step) {
  try {
    std::forward<Step>(step)();
    return std::nullopt;
  } catch (const FileError& error) {
    return error.Code();
  } catch (const std::bad_alloc&) {
    return ErrorCode::OutOfMemory;
  }
}

}  // namespace brix::fileio
