// The window font under whatever fonts the machine has: the suite runs once
// with the system's fonts and once more with private fontconfig setups (see
// CMakeLists.txt), each naming the face it must end up with:
//   font_tests --expected-face=FACE|none [--fontconfig-file=FILE]

#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include <QApplication>
#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include "ui/application.h"
#include "ui/main.h"

namespace {

// The fixed text a control shows, if any.
QString CaptionOf(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (const auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
  return {};
}

std::optional<QString> expectedFace;

// The face this run must end up with; empty when no stand-in is installed.
QString ExpectedFace() { return expectedFace.value_or(QString()); }

TEST(WindowFont, IsTheFirstInstalledStandInForTheDesignFont) {
  ASSERT_TRUE(expectedFace.has_value()) << "the suite runs only with the face it expects";
  EXPECT_EQ(ui::WindowFontFace().toStdString(), ExpectedFace().toStdString());
  if (ExpectedFace().isEmpty()) return;

  TMainForm form;
  int captions = 0;
  for (const QWidget* widget : form.findChildren<QWidget*>()) {
    if (CaptionOf(widget).isEmpty()) continue;
    ++captions;
    EXPECT_EQ(QFontInfo(widget->font()).family().toStdString(), ExpectedFace().toStdString())
        << widget->objectName().toStdString();
  }
  EXPECT_GT(captions, 30);
}

TEST(WindowFont, CaptionsAreSetInAFaceThatHasEveryGlyphOrMayFallBack) {
  TMainForm form;
  if (!ui::WindowFontCoversJapanese()) {
    // No Japanese face at all: nothing may shut out the fonts that have the glyphs.
    EXPECT_TRUE(ExpectedFace().isEmpty() ||
                !QFontDatabase::writingSystems(ExpectedFace()).contains(QFontDatabase::Japanese));
    for (const QWidget* widget : form.findChildren<QWidget*>()) {
      EXPECT_FALSE(widget->font().styleStrategy() & QFont::NoFontMerging) << widget->objectName().toStdString();
    }
    return;
  }
  EXPECT_TRUE(QFontDatabase::writingSystems(ExpectedFace()).contains(QFontDatabase::Japanese));
  for (const QWidget* widget : form.findChildren<QWidget*>()) {
    const QString caption = CaptionOf(widget);
    if (caption.isEmpty()) continue;
    // With fallback off, a character the face lacks would be drawn as a box.
    const QFontMetrics metrics(widget->font());
    for (const char32_t character : caption.toUcs4()) {
      EXPECT_TRUE(metrics.inFontUcs4(character))
          << widget->objectName().toStdString() << " U+" << std::hex << static_cast<unsigned>(character);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with("--expected-face=")) {
      const QString face = QString::fromUtf8(argument.substr(16));
      expectedFace = face == QLatin1String("none") ? QString() : face;
    } else if (argument.starts_with("--fontconfig-file=")) {
      // Read by fontconfig when Qt first asks it for a font.
      setenv("FONTCONFIG_FILE", argv[i] + 18, 1);
    }
  }
  // Listing the tests needs no display.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  ui::ConfigureApplication();
  return RUN_ALL_TESTS();
}
