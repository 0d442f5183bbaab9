#pragma once
// What file error an action raises, for tables of failing cases.

#include <gtest/gtest.h>

#include <functional>

#include "fileio/error_code.hpp"

namespace brix::test {

// The code as a small number, which a forked child can also return; 0 when none is raised.
inline int RaisedCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const fileio::FileError& error) {
    return static_cast<int>(error.Code());
  }
  return 0;
}

// The code of an action that must fail; a failure of the test when it raises none.
inline fileio::ErrorCode CodeOfFailure(const std::function<void()>& action) {
  try {
    action();
  } catch (const fileio::FileError& error) {
    return error.Code();
  }
  ADD_FAILURE() << "no error raised";
  return fileio::ErrorCode{};
}

}  // namespace brix::test
