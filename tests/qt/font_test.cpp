// The window font under whatever fonts the machine has: the suite runs with
// the system's fonts and with private fontconfig setups, each under several
// locales (see CMakeLists.txt), each run naming the face it must end up with:
//   font_tests --expected-face=FACE|none [--fontconfig-file=FILE] [--locale=LOCALE]
// A face is named after one of its names, whichever the locale makes Qt show.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>
#include <gtest/gtest.h>

#include "config/settings.h"
#include "design/font_stand_ins.h"
#include "design/window.h"
#include "platform/font_faces.h"
#include "qt/application.h"
#include "qt/dialogs.h"
#include "window_test_support.h"
#include "qt/main_window.h"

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

// Every name of the expected face, in every language it has one.
std::vector<std::string> ExpectedFaceNames() {
  const auto face = platform::FindInstalledFace(ExpectedFace().toStdString());
  return face ? face->names : std::vector<std::string>{};
}

// How wide the control lets its caption be, as its style lays it out.
int CaptionRoom(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->contentsRect().width();
  const QStyle* style = widget->style();
  if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    return box->width() - title.left();
  }
  QStyleOptionButton option;
  option.initFrom(widget);
  option.text = static_cast<const QAbstractButton*>(widget)->text();
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QCheckBox*>(widget) != nullptr) contents = QStyle::SE_CheckBoxContents;
  if (qobject_cast<const QRadioButton*>(widget) != nullptr) contents = QStyle::SE_RadioButtonContents;
  return style->subElementRect(contents, &option, widget).width();
}

// Whether the window's face, the first stand-in installed, has Japanese glyphs.
bool WindowFaceCoversJapanese() {
  const auto face = platform::FirstInstalledFace(design::kWindowFontStandIns);
  return face && face->coversJapanese;
}

TEST(WindowFont, IsTheFirstInstalledStandInForTheDesignFont) {
  ASSERT_TRUE(expectedFace.has_value()) << "the suite runs only with the face it expects";
  const auto chosen = platform::FirstInstalledFace(design::kWindowFontStandIns);
  EXPECT_EQ(chosen ? chosen->name : std::string(), ExpectedFace().toStdString());
  if (ExpectedFace().isEmpty()) return;
  const std::vector<std::string> names = ExpectedFaceNames();
  ASSERT_FALSE(names.empty());

  qt::TMainForm form;
  int captions = 0;
  for (const QWidget* widget : form.findChildren<QWidget*>()) {
    if (CaptionOf(widget).isEmpty()) continue;
    ++captions;
    const std::string family = QFontInfo(widget->font()).family().toStdString();
    EXPECT_NE(std::find(names.begin(), names.end(), family), names.end())
        << widget->objectName().toStdString() << " is set in " << family;
  }
  EXPECT_GT(captions, 30);
}

// A spinner's edit and both ends of its range as the edit shows them (digits
// grouped the way the locale groups them): the widest values it shows.
struct Spinner {
  QLineEdit* edit;
  QStringList ends;
};

std::vector<Spinner> Spinners(qt::TMainForm& form) {
  std::vector<Spinner> spinners;
  for (std::size_t index = 1; index < std::size(design::kLayout); ++index) {
    const design::Component& part = design::kLayout[index];
    if (part.kind != design::Kind::UpDown) continue;
    Spinner spinner{form.findChild<QLineEdit*>(QString::fromUtf8(design::kLayout[index - 1].name)), {}};
    const config::Setting& row = design::SettingOf(part);
    for (const std::int32_t end : {row.min, row.max}) {
      form.SetValue(row.id, end);
      spinner.ends.append(spinner.edit->text());
    }
    spinners.push_back(spinner);
  }
  return spinners;
}

// How many pixels of text's start the edit scrolls out of view once painted
// with the caret after the text's last character: 0 when it shows whole.
int ScrolledAway(QLineEdit* edit, const QString& text) {
  const auto start = [edit](const QString& shown) {
    edit->setText(shown);
    edit->setCursorPosition(static_cast<int>(shown.size()));
    edit->grab();  // painting scrolls the text so that the caret shows
    edit->setCursorPosition(0);
    return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
  };
  const int unscrolled = start(QString());
  return unscrolled - start(text);
}

// The texts are set in a stand-in whose widths differ from the design font's:
// each must still show whole, whatever the locale calls the face. The
// spinners' values are digits, which any face has, so they are checked even
// where no Japanese face is installed.
TEST(WindowFont, EveryTextFitsItsControl) {
  qt::TMainForm form;
  if (WindowFaceCoversJapanese()) {
    for (const QWidget* widget : form.findChildren<QWidget*>()) {
      const QString caption = CaptionOf(widget);
      if (caption.isEmpty()) continue;
      EXPECT_LE(QFontMetrics(widget->font()).horizontalAdvance(caption), CaptionRoom(widget))
          << widget->objectName().toStdString() << " cuts \"" << caption.toStdString() << "\"";
      // A label is as wide as it asks to be at least, so that it draws its
      // caption as laid out, with nothing elided.
      if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
      }
    }
  }
  const std::vector<Spinner> spinners = Spinners(form);
  EXPECT_FALSE(spinners.empty());
  for (const Spinner& spinner : spinners) {
    for (const QString& end : spinner.ends) {
      EXPECT_EQ(ScrolledAway(spinner.edit, end), 0)
          << spinner.edit->objectName().toStdString() << " cuts \"" << end.toStdString() << "\"";
    }
  }
}

// Narrowed digits read less easily: a spinner's edit is narrowed only where
// its widest value would not show whole otherwise, and only so far that a
// percent wider would cut that value again.
TEST(WindowFont, SpinnerDigitsAreNarrowedNoFurtherThanTheirWidestValueNeeds) {
  qt::TMainForm form;
  const std::vector<Spinner> spinners = Spinners(form);
  ASSERT_FALSE(spinners.empty());
  for (const Spinner& spinner : spinners) {
    const QFont narrowed = spinner.edit->font();
    const int stretch = narrowed.stretch();
    if (stretch == QFont::AnyStretch || stretch == 100) continue;
    SCOPED_TRACE(spinner.edit->objectName().toStdString() + " at " + std::to_string(stretch) + "%");
    QFont wider = narrowed;
    wider.setStretch(stretch + 1);
    spinner.edit->setFont(wider);
    int cut = 0;
    for (const QString& end : spinner.ends) cut = std::max(cut, ScrolledAway(spinner.edit, end));
    spinner.edit->setFont(narrowed);
    EXPECT_GT(cut, 0);
  }
}

// Every text may fall back to other fonts for a character the window's face
// lacks, so none is ever drawn as a box; with a Japanese face the fixed texts
// never need to, as the face itself has every glyph of them.
TEST(WindowFont, CaptionsAreSetInAFaceThatHasEveryGlyphOrMayFallBack) {
  qt::TMainForm form;
  for (const QWidget* widget : form.findChildren<QWidget*>()) {
    EXPECT_FALSE(widget->font().styleStrategy() & QFont::NoFontMerging) << widget->objectName().toStdString();
  }
  if (!WindowFaceCoversJapanese()) {
    EXPECT_TRUE(ExpectedFace().isEmpty() ||
                !QFontDatabase::writingSystems(ExpectedFace()).contains(QFontDatabase::Japanese));
    return;
  }
  EXPECT_TRUE(QFontDatabase::writingSystems(QFontInfo(form.font()).family()).contains(QFontDatabase::Japanese));
  for (const QWidget* widget : form.findChildren<QWidget*>()) {
    const QString caption = CaptionOf(widget);
    if (caption.isEmpty()) continue;
    QFont face = widget->font();
    face.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetrics metrics(face);
    for (const char32_t character : caption.toUcs4()) {
      EXPECT_TRUE(metrics.inFontUcs4(character))
          << widget->objectName().toStdString() << " U+" << std::hex << static_cast<unsigned>(character);
    }
  }
}

// The name field shows whatever a user or a file puts there: a character the
// window's face lacks comes from another font (Georgian is in DejaVu, which
// every setup has, and in none of the Japanese faces).
TEST(WindowFont, TheNameFieldTakesCharactersTheWindowFaceLacksFromOtherFonts) {
  qt::TMainForm form;
  const auto* name = form.findChild<QLineEdit*>(QStringLiteral("nameEdit"));
  ASSERT_NE(name, nullptr);
  constexpr char32_t kGeorgianAn = 0x10D0;
  EXPECT_TRUE(QFontMetrics(name->font()).inFontUcs4(kGeorgianAn));
  if (WindowFaceCoversJapanese()) {
    QFont face = form.font();
    face.setStyleStrategy(QFont::NoFontMerging);
    EXPECT_FALSE(QFontMetrics(face).inFontUcs4(kGeorgianAn)) << "the window's face has it itself";
  }
}

// The look-up the window font is chosen by, under this run's fonts.
// Only the main window is set in the design face: the message dialog speaks
// in the desktop's own dialog font, as the system's message box does on Windows.
TEST(WindowFont, TheMessageDialogSpeaksInTheDesktopsDialogFont) {
  std::optional<QFont> shown;
  const auto answering = qt_test::WhenModal([&](QWidget* modal) {
    if (const auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) shown = label->font();
    qobject_cast<QDialog*>(modal)->done(0);
  });
  qt::ShowMessage(QStringLiteral("エラー"), QStringLiteral(".cfgファイル無指定"));
  ASSERT_TRUE(shown.has_value()) << "no message box came up";
  EXPECT_EQ(*shown, qt::SystemDialogFont());
  EXPECT_NE(*shown, QApplication::font()) << "the message is set in the window font";
}

TEST(InstalledFaces, AreFoundByAnyOfTheirNamesWithCaseAndBlanksIgnored) {
  if (ExpectedFace().isEmpty()) GTEST_SKIP() << "no Japanese face in this setup";
  const std::vector<std::string> names = ExpectedFaceNames();
  ASSERT_FALSE(names.empty());
  // Its names in other languages too (IPAPGothic is also "IPA Pゴシック").
  std::vector<std::string> spellings = names;
  spellings.push_back(ExpectedFace().toUpper().toStdString());
  spellings.push_back(ExpectedFace().toLower().remove(QLatin1Char(' ')).toStdString());
  for (const std::string& spelling : spellings) {
    const auto found = platform::FindInstalledFace(spelling);
    ASSERT_TRUE(found.has_value()) << spelling;
    EXPECT_EQ(found->name, spelling);
    EXPECT_EQ(found->names, names) << spelling;
    EXPECT_TRUE(found->coversJapanese) << spelling;
  }
}

TEST(InstalledFaces, TheFirstInstalledOfAListWinsWhateverItCovers) {
  // DejaVu Sans comes with every setup the suite runs in.
  constexpr std::string_view kLatin = "DejaVu Sans";
  const auto latin = platform::FindInstalledFace(kLatin);
  ASSERT_TRUE(latin.has_value());
  EXPECT_FALSE(latin->coversJapanese);
  EXPECT_NE(std::find(latin->names.begin(), latin->names.end(), std::string(kLatin)), latin->names.end());

  EXPECT_FALSE(platform::FindInstalledFace("No Such Face").has_value());
  EXPECT_FALSE(platform::FirstInstalledFace({}).has_value());
  const std::string expected = ExpectedFace().toStdString();
  const std::string_view missingFirst[] = {"No Such Face", expected.empty() ? kLatin : std::string_view(expected)};
  const auto found = platform::FirstInstalledFace(missingFirst);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->name, std::string(missingFirst[1]));
  const std::string_view latinFirst[] = {kLatin, "IPAPGothic", "VL PGothic", "Noto Sans CJK JP"};
  const auto first = platform::FirstInstalledFace(latinFirst);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->name, std::string(kLatin));
  EXPECT_FALSE(first->coversJapanese);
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
    } else if (argument.starts_with("--locale=")) {
      // The user's locale, as fontconfig and Qt read it from the environment.
      setenv("LANG", argv[i] + 9, 1);
      for (const char* category : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANGUAGE"}) unsetenv(category);
    }
  }
  // Listing the tests needs no display.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  qt::ConfigureApplication();
  return RUN_ALL_TESTS();
}
