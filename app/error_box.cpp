/*
 * Reports an error that escaped a start-up or shutdown step. The text is built from the error's
 * class name, the executable's file name, the step's position and the message. It always goes to
 * stderr, and also into a modal box where a user can see one. RunStep catches every kind of
 * exception and sends each through this same path, so every failure ends in the same report.
 */
#include "app/error_box.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include <QGuiApplication>
#include <QMessageBox>
#include <QString>

#include "app/error_box_text.h"
#include "platform/errors.h"
#include "platform/process.h"
#include "ui/dialogs.h"

namespace app {

std::uint32_t ImageOffset(const void* code) {
  Dl_info info{};
  const auto address = reinterpret_cast<std::uintptr_t>(code);
  // When dladdr finds no image holding the address, the raw address, cut to 32 bits, stands in for
  // the offset.
  if (dladdr(code, &info) == 0 || info.dli_fbase == nullptr) {
    return static_cast<std::uint32_t>(address);
  }
  return static_cast<std::uint32_t>(address - reinterpret_cast<std::uintptr_t>(info.dli_fbase));
}

std::unique_ptr<QMessageBox> MakeErrorBox(const std::string& text) {
  auto box = std::make_unique<QMessageBox>(
      QMessageBox::Critical, QString::fromUtf8("アプリケーション エラー"),
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok, nullptr);
  box->setWindowModality(Qt::ApplicationModal);
  return box;
}

namespace {

void PrintAndShow(std::string_view className, std::string_view message, std::uint32_t position) {
  const std::string path = platform::ExecutablePath();
  const std::string text = ErrorBoxText(className, platform::FileNameOf(path), position, message);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);

  if (ui::NoUserCanSee()) return;
  MakeErrorBox(text)->exec();
}

}  // namespace

void ShowErrorBox(const platform::Exception& error, std::uint32_t position) {
  PrintAndShow(error.className(), error.message(), position);
}

bool RunStep(const void* stepCode, const std::function<void()>& step) {
  try {
    step();
    // Only a step that returns normally counts as success; every catch below falls through to
    // false.
    return true;
  } catch (const platform::Exception& error) {
    ShowErrorBox(error, ImageOffset(stepCode));
  } catch (const std::exception& error) {
    // Running out of memory, or a library's own error: still the box and exit
    // code 1, never an abort that leaves the user without a word.
    PrintAndShow(CurrentExceptionTypeName(), error.what(), ImageOffset(stepCode));
  } catch (...) {
    PrintAndShow(CurrentExceptionTypeName(), "", ImageOffset(stepCode));
  }
  return false;
}

}  // namespace app
