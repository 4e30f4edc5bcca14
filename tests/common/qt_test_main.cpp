// The suites that need widgets share one QApplication, configured as the
// program configures its own. It is created in an environment so that listing the
// tests needs no display. Qt's file dialog keeps its view state in the user's
// Qt settings; during the suite those live in a scratch folder.

#include <memory>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "qt/application_setup.h"

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    application_ = std::make_unique<QApplication>(argc_, argv_);
    settings_ = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_->path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_->path());
    qt::SetUpQtApplication();
  }
  void TearDown() override {
    application_.reset();
    settings_.reset();
  }

 private:
  int argc_ = 1;
  char name_[11] = "qt_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QTemporaryDir> settings_;
  std::unique_ptr<QApplication> application_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new QtEnvironment);
  return RUN_ALL_TESTS();
}
