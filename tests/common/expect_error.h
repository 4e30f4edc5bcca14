#pragma once
// Checks both the type of a platform error and its whole message.

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <string_view>

namespace test_support {

template <typename Error, typename Body>
::testing::AssertionResult Throws(Body&& body, std::string_view message) {
  try {
    body();
  } catch (const Error& error) {
    if (error.message() == message) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "message was \"" << error.message() << "\", expected \"" << message << "\"";
  } catch (const std::exception& other) {
    return ::testing::AssertionFailure() << "another error: " << other.what();
  }
  return ::testing::AssertionFailure() << "nothing thrown";
}

// The file errors' messages; the name as messages spell it (UTF-8).
inline std::string CreateMessage(std::string_view name) {
  return "ファイル " + std::string(name) + " を作成できません";
}
inline std::string OpenMessage(std::string_view name) { return "ファイル " + std::string(name) + " は開けません"; }
inline const std::string kWriteMessage = "ストリームへの書き込みエラー";

}  // namespace test_support
