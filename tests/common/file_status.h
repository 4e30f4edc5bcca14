#pragma once
// A file's status as lstat gives it, for tests that check modes, owners and
// identities.

#include <sys/stat.h>

#include <stdexcept>
#include <string>

namespace test_support {

inline struct stat StatOf(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) throw std::runtime_error("cannot stat " + path);
  return status;
}

}  // namespace test_support
