#pragma once
// The errors the file layer and the number conversions raise. Each carries the
// type name shown by the program-level error box and a fixed message (UTF-8,
// a file name in it too).

#include <exception>
#include <string>
#include <string_view>

namespace platform {

class Exception : public std::exception {
 public:
  Exception(std::string className, std::string message);

  const std::string& className() const noexcept { return className_; }
  const std::string& message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string className_;
  std::string message_;
};

// The file cannot be opened for reading.
class EFOpenError : public Exception {
 public:
  explicit EFOpenError(std::string_view fileName);
};

// The file cannot be created or replaced.
class EFCreateError : public Exception {
 public:
  explicit EFCreateError(std::string_view fileName);
};

// Fewer bytes reached the file than were asked (a full disk, an I/O error).
class EWriteError : public Exception {
 public:
  EWriteError();
};

// A real number beyond the double-precision range.
class EOverflow : public Exception {
 public:
  EOverflow();
};

// A rounded real number outside the signed 64-bit range.
class EInvalidOp : public Exception {
 public:
  EInvalidOp();
};

// Substitutes fileName for the single "%s" of format, once: a name that itself
// holds "%s" is not substituted again.
std::string FormatWithFileName(std::string_view format, std::string_view fileName);

}  // namespace platform
