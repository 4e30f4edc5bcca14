#pragma once
// What the window suites share: dialogs that record what the window asked for
// and answer from a script, a shown window that uses them, a real event loop
// run for a moment, and a scratch folder.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "qt/application.h"
#include "qt/dialogs.h"
#include "qt/main_window.h"

namespace qt_test {

// Records every call in order ("beep", "open:<start>", "message:<title>|<text>")
// and answers the open dialog from a script; each call may run an action while
// the "dialog" is up.
class FakeDialogs {
 public:
  std::optional<std::string> ExecuteOpenDialog(const std::string& fileName) {
    calls.push_back("open:" + fileName);
    if (whileOpen) whileOpen();
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  void Beep() { calls.push_back("beep"); }
  void ShowMessage(std::string_view title, std::string_view text) {
    calls.push_back("message:" + std::string(title) + "|" + std::string(text));
    if (whileMessage) whileMessage();
  }

  std::vector<std::string> calls;
  std::vector<std::optional<std::string>> answers;  // nullopt: cancelled
  std::function<void()> whileOpen;
  std::function<void()> whileMessage;
};

// The window with FakeDialogs in place of Qt's dialogs and sound, on any
// platform; the exception display is recorded as a message with the
// application title.
class ScriptedForm : public qt::TMainForm {
 public:
  explicit ScriptedForm(FakeDialogs& dialogs) : dialogs_(dialogs) {}
  void Beep() override { dialogs_.Beep(); }
  std::optional<std::string> ExecuteOpenDialog(const std::string& fileName) override {
    return dialogs_.ExecuteOpenDialog(fileName);
  }
  void ShowMessage(std::string_view title, std::string_view text) override { dialogs_.ShowMessage(title, text); }
  void ShowException(std::string_view text) override { dialogs_.ShowMessage(ApplicationTitle, text); }
  std::optional<std::string> UnseenPlatform() const override { return std::nullopt; }
  void SetHintText(std::string_view text) override {
    ++hintsShown;
    qt::TMainForm::SetHintText(text);
  }
  // How often the description line was set.
  int hintsShown = 0;

 private:
  FakeDialogs& dialogs_;
};

// A fixture whose windows take their dialogs from `dialogs`.
class WithFakeDialogs : public ::testing::Test {
 protected:
  FakeDialogs dialogs;
};

// Runs a real event loop for a moment: only a real loop emits aboutToBlock, on
// which the hint under the pointer is taken.
inline void RunLoopBriefly() {
  QEventLoop loop;
  QTimer::singleShot(30, &loop, &QEventLoop::quit);
  loop.exec();
}

// The window shown at a known place with a file already chosen (so FormShow
// opens no dialog), activated, focus on its first stop.
inline void ShowAt(qt::TMainForm& form, const std::string& fileName = "/nonexistent/folder/none.cfg") {
  form.OpenDialog.FileName = fileName;
  form.move(40, 40);
  form.ShowMainForm();
  QApplication::setActiveWindow(&form);
  RunLoopBriefly();
}

// Answers the next modal dialog once it is up. The answer goes with the
// returned timer: one whose dialog never came cannot answer a later test's.
template <typename Answer>
[[nodiscard]] std::unique_ptr<QTimer> WhenModal(Answer answer) {
  auto timer = std::make_unique<QTimer>();
  QTimer* waiting = timer.get();
  QObject::connect(waiting, &QTimer::timeout, [waiting, answer] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      waiting->stop();
      answer(modal);
    }
  });
  waiting->start(10);
  return timer;
}

// Runs inspect on the open dialog the window shows, starting at fileName,
// while it is up; then cancels it, whatever inspect found.
inline void InspectOpenDialog(const std::string& fileName, const std::function<void(QFileDialog&)>& inspect) {
  bool shown = false;
  const auto answering = WhenModal([&](QWidget* modal) {
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      shown = true;
      inspect(*dialog);
    }
    qobject_cast<QDialog*>(modal)->reject();
  });
  EXPECT_EQ(qt::ExecuteOpenDialog(fileName), std::nullopt);
  EXPECT_TRUE(shown) << "no open dialog came up";
}

// One of an up-down's two arrows.
inline QToolButton* Arrow(const QWidget* upDown, Qt::ArrowType direction) {
  for (QToolButton* arrow : upDown->findChildren<QToolButton*>()) {
    if (arrow->arrowType() == direction) return arrow;
  }
  throw std::runtime_error("no such arrow");
}

template <typename T = QWidget>
T* Child(const QWidget& form, const char* name) {
  auto* child = form.findChild<T*>(QString::fromUtf8(name));
  if (child == nullptr) throw std::runtime_error(std::string("no child ") + name);
  return child;
}

// A radio group's items, by index.
inline QList<QRadioButton*> RadioItems(const QWidget& form, const char* group) {
  return Child(form, group)->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
}

using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

}  // namespace qt_test
