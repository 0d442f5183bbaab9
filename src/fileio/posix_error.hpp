#pragma once
// How the host's errno values become the board's error codes. Every file operation of this
// layer goes through here, so a given failure reads the same wherever it happens.

#include <string>
#include <string_view>

#include "fileio/error_code.hpp"

namespace brix::fileio {

// `hostPath` is the resolved path the failing call used; it tells a missing file (53) from a
// missing directory (76) when the call reports ENOENT.
ErrorCode ErrorFromErrno(int errnoValue, const std::string& hostPath);

[[noreturn]] void ThrowErrno(int errnoValue, std::string_view boardName,
                             const std::string& hostPath);

}  // namespace brix::fileio
