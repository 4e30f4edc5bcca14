// What the window does: choosing, loading and writing the configuration file,
// the message for a write without a file, the exception display, the run loop
// and its end, and Qt's own dialogs as the window sets them up.

#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "common/design_full_save.h"
#include "form/messages.h"
#include "platform/errors.h"
#include "window_test_support.h"

namespace {

using namespace std::string_literals;
using qt_test::Child;
using qt_test::ReadBytes;
using qt_test::WriteBytes;

// Finds a setting's id by searching config::kSettings for its key in order. An unknown key throws,
// which fails the test instead of reading some other row.
config::SettingId RowOf(std::string_view key) {
  for (const config::Setting& row : config::kSettings) {
    if (row.key == key) return row.id;
  }
  throw std::runtime_error("no row " + std::string(key));
}

// The window's caption with no file chosen; once a file is loaded, " - " and its path follow.
const std::string kBase = "Ferrowick Config Editor";

// Each test gets a fresh folder and a form whose dialogs go to the fixture's fake dialogs. Those
// record each call as a string such as "beep", "open:" + start path or "message:" + title + "|" +
// text, and answer the open dialog from answers in turn.
class Behaviour : public qt_test::WithFakeDialogs {
 protected:
  // Messages are titled with this application title, which differs from the caption kBase.
  Behaviour() { form.ApplicationTitle = "Ferrowick-config"; }

  // Clicks like a user: on the window, at the button's place.
  void Click(const char* button) {
    const QWidget* widget = Child(form, button);
    // The button's centre is mapped into window coordinates and the click goes to the window
    // handle, so the press passes through Qt's own hit testing as a user's would.
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, widget->mapTo(&form, widget->rect().center()));
  }

  qt_test::TempDir folder;
  qt_test::ScriptedForm form{dialogs};
};

TEST_F(Behaviour, WriteWithoutAFileBeepsThenShowsTheMessageAndNothingElse) {
  qt_test::ShowAt(form, "");
  // Calls made while showing are cleared, so only the click's calls are compared.
  dialogs.calls.clear();
  Click("SaveConfigFileButton");
  // The beep comes first and the message second, and nothing else is recorded: no open dialog, and
  // the caption and remembered file name stay as they were.
  EXPECT_EQ(dialogs.calls, (std::vector<std::string>{"beep", "message:エラー|.cfgファイル無指定"}));
  EXPECT_EQ(form.windowTitle().toStdString(), kBase);
  EXPECT_TRUE(form.OpenDialog.FileName.empty());
}

TEST_F(Behaviour, WriteWithAFileSavesEverythingQuietly) {
  const std::string file = folder / "config.cfg";
  WriteBytes(file, "[other]\r\nkeep = me\r\n");
  qt_test::ShowAt(form, file);
  Child<QCheckBox>(form, "birdeyeCheckBox")->setChecked(true);
  const QString caption = form.windowTitle();
  dialogs.calls.clear();

  Click("SaveConfigFileButton");

  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_EQ(form.windowTitle(), caption);
  // The untouched section stays first and a blank line follows; after it comes every setting
  // written in full, with birdeye as 1.
  EXPECT_EQ(ReadBytes(file),
            "[other]\r\nkeep = me\r\n\r\n" + test_support::WithEntry(test_support::DesignFullSave(), "birdeye", "1"));
}

TEST_F(Behaviour, LoadingAThenBNamesOnlyBAndKeysMissingFromBKeepAsValues) {
  const std::string a = folder / "a.cfg";
  const std::string b = folder / "b.cfg";
  WriteBytes(
      a, "[environment]\r\nlights = 0\r\nraderpos = 1\r\n[sound]\r\nvolume_bgm = 10\r\n[player]\r\nname = Alice\r\n");
  WriteBytes(b, "[sound]\r\nvolume_master = 55\r\n");
  qt_test::ShowAt(form, "");  // offers the dialog, which the user cancels
  dialogs.calls.clear();
  // The first click chooses a and the second b. Each open dialog starts at the file chosen before
  // it, hence "open:" and then "open:" + a.
  dialogs.answers = {a, b};

  Click("SetConfigFileNameButton");
  EXPECT_EQ(form.windowTitle().toStdString(), kBase + " - " + a);
  Click("SetConfigFileNameButton");

  EXPECT_EQ(form.windowTitle().toStdString(), kBase + " - " + b);
  EXPECT_EQ(form.OpenDialog.FileName, b);
  EXPECT_EQ(form.Value(RowOf("lights")), 0);
  EXPECT_EQ(form.Value(RowOf("raderpos")), 2);
  EXPECT_EQ(form.Value(RowOf("volume_bgm")), 10);
  // Values that b lacks keep what a gave them while b's volume_master is taken, so a load changes
  // only the keys the file holds.
  EXPECT_EQ(form.Value(RowOf("volume_master")), 55);
  EXPECT_EQ(form.Text(RowOf("name")), "Alice");
  EXPECT_EQ(dialogs.calls, (std::vector<std::string>{"open:", "open:" + a}));
}

TEST_F(Behaviour, CancellingAfterAKeepsAAndWritesA) {
  const std::string a = folder / "a.cfg";
  WriteBytes(a, "[sound]\r\nvolume_bgm = 10\r\n");
  qt_test::ShowAt(form, "");
  // nullopt answers the second dialog as a cancel.
  dialogs.answers = {a, std::nullopt};
  Click("SetConfigFileNameButton");
  Child<QSlider>(form, "volume_bgmTrackBar")->setValue(33);

  Click("SetConfigFileNameButton");
  EXPECT_EQ(form.windowTitle().toStdString(), kBase + " - " + a);
  EXPECT_EQ(form.OpenDialog.FileName, a);
  // Cancelling neither reloads a nor undoes the slider moved to 33, and the write that follows
  // saves 33 to a.
  EXPECT_EQ(form.Value(RowOf("volume_bgm")), 33);

  Click("SaveConfigFileButton");
  EXPECT_NE(ReadBytes(a).find("volume_bgm = 33\r\n"), std::string::npos);
}

TEST_F(Behaviour, ShowingWithoutAFileOffersTheOpenDialogBeforeTheWindowAppears) {
  bool visibleDuringDialog = true;
  // whileOpen runs while the fake open dialog is up, so it records whether the window was visible
  // at that moment.
  dialogs.whileOpen = [&] { visibleDuringDialog = form.isVisible(); };
  form.ShowMainForm();
  EXPECT_EQ(dialogs.calls, std::vector<std::string>{"open:"});
  EXPECT_FALSE(visibleDuringDialog);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle().toStdString(), kBase);
  EXPECT_EQ(form.Value(RowOf("volume_bgm")), 40);
}

TEST_F(Behaviour, ShowingWithAFileLoadsItWithoutADialog) {
  const std::string file = folder / "remembered.cfg";
  WriteBytes(file, "[environment]\r\neyeheight = 131.5\r\n");
  form.OpenDialog.FileName = file;
  form.ShowMainForm();
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_EQ(form.windowTitle().toStdString(), kBase + " - " + file);
  // The file's 131.5 appears as 132 in the form's integer view.
  EXPECT_EQ(form.Value(RowOf("eyeheight")), 132);
}

TEST_F(Behaviour, AnErrorWhileShowingIsDisplayedBeforeTheWindowAppears) {
  const std::string file = folder / "broken.cfg";
  // The overflowing value sits between two valid rows, so the test shows which rows a failed load
  // still applies.
  WriteBytes(file, "[environment]\r\nlights = 0\r\nmousesensitivity = 1e400\r\neyeheight = 500\r\n");
  bool visibleDuringDisplay = true;
  dialogs.whileMessage = [&] { visibleDuringDisplay = form.isVisible(); };
  form.OpenDialog.FileName = file;

  form.ShowMainForm();

  EXPECT_EQ(dialogs.calls, std::vector<std::string>{"message:Ferrowick-config|浮動小数点数のオーバーフロー."});
  EXPECT_FALSE(visibleDuringDisplay);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle().toStdString(), kBase + " - " + file);
  EXPECT_EQ(form.Value(RowOf("lights")), 0);       // before the failing row
  // eyeheight is not the file's 500, so loading stops at the failing row while the rows before it
  // keep what they read.
  EXPECT_EQ(form.Value(RowOf("eyeheight")), 130);  // after it
}

TEST_F(Behaviour, AWriteThatFailsIsDisplayedAndTheWindowGoesOn) {
  // The folder "gone" does not exist, so the file cannot be created there.
  const std::string file = folder / "gone/config.cfg";
  qt_test::ShowAt(form, file);
  dialogs.calls.clear();
  Click("SaveConfigFileButton");
  ASSERT_EQ(dialogs.calls.size(), 1u);
  // The create error's message is shown with a dot added and titled with the application title,
  // and nothing else is recorded.
  EXPECT_EQ(dialogs.calls[0], "message:Ferrowick-config|" + platform::EFCreateError(file).message() + ".");
  dialogs.calls.clear();
  Click("SetConfigFileNameButton");
  // The window goes on working, and its open dialog starts at the file that failed to be written.
  EXPECT_EQ(dialogs.calls, std::vector<std::string>{"open:" + file});
}

TEST_F(Behaviour, NameBytesWithoutCharactersAreWrittenBackUnchanged) {
  const std::string file = folder / "name.cfg";
  const std::string name =
      "\x83\x7c"
      "ab\xFF\x80 c\x82"s +
      std::string(30, 'z');
  // The name holds bytes that form no character. They must survive the load into the edit and the
  // save back byte for byte.
  WriteBytes(file, "[player]\r\nname = " + name + "\r\n");
  qt_test::ShowAt(form, file);
  Click("SaveConfigFileButton");
  EXPECT_NE(ReadBytes(file).find("name = " + name + "\r\n"), std::string::npos);
}

// Pasted after the designed name "Player", the rest of a line and a new
// section would become lines of the file of their own.
TEST_F(Behaviour, APastedLineBreakNeverReachesTheFile) {
  const std::string file = folder / "config.cfg";
  qt_test::ShowAt(form, file);
  auto* edit = Child<QLineEdit>(form, "nameEdit");
  edit->setFocus();
  // The cursor is put after the designed name, so anything pasted would follow it.
  edit->end(false);
  QApplication::clipboard()->setText(QStringLiteral("\n[sound]\nvolume_bgm=0"));
  edit->paste();
  // Nothing of the paste enters the edit, so the name stays as designed.
  EXPECT_EQ(edit->text(), QStringLiteral("Player"));

  Click("SaveConfigFileButton");
  // The file equals the full designed save, so no extra line or section reached it.
  EXPECT_EQ(ReadBytes(file), test_support::DesignFullSave());
}

TEST_F(Behaviour, TheExceptionDisplayEndsTheMessageWithADotUnlessItSortsBefore) {
  // A dot is added after a message ending in a letter, a digit or a Japanese character. None is
  // added after one ending in a dot, ")", "!" or a blank, nor to an empty message.
  const std::pair<const char*, const char*> kCases[] = {
      {"message", "message."},
      {"message.", "message."},
      {"closed)", "closed)"},
      {"stop!", "stop!"},
      {"trailing ", "trailing "},
      {"count 7", "count 7."},
      {"ファイル a.cfg は開けません", "ファイル a.cfg は開けません."},
      {"", ""},
  };
  for (const auto& [message, shown] : kCases) {
    SCOPED_TRACE(message);
    dialogs.calls.clear();
    // Each message is wrapped as a platform::Exception named EFOpenError and goes through
    // ExceptionDisplayText before it is shown.
    form.ShowException(
        form::ExceptionDisplayText(std::make_exception_ptr(platform::Exception("EFOpenError", message))));
    EXPECT_EQ(dialogs.calls, std::vector<std::string>{"message:Ferrowick-config|"s + shown});
  }
}

// Whatever a click handler meets, of any type, ends at its boundary in the
// exception display; the window stays up and usable.
TEST_F(Behaviour, AClickHandlerShowsAnErrorOfAnyTypeAndTheWindowGoesOn) {
  // A std::exception shows its what() text; a thrown int has no text and shows "unknown error". A
  // dot is added in both cases.
  const std::pair<const char*, std::function<void()>> kThrows[] = {
      {"message:Ferrowick-config|out of room.", [] { throw std::runtime_error("out of room"); }},
      {"message:Ferrowick-config|unknown error.", [] { throw 42; }},
  };
  qt_test::ShowAt(form);
  for (const auto& [shown, raise] : kThrows) {
    SCOPED_TRACE(shown);
    dialogs.calls.clear();
    // The throw happens while the open dialog is up, inside the click handler.
    dialogs.whileOpen = raise;
    Click("SetConfigFileNameButton");
    // The open call is recorded before the throw, and the exception display comes after it.
    EXPECT_EQ(dialogs.calls, (std::vector<std::string>{"open:/nonexistent/folder/none.cfg", shown}));
    EXPECT_TRUE(form.isVisible());
  }
  dialogs.whileOpen = nullptr;
  dialogs.calls.clear();
  Click("SaveConfigFileButton");
  EXPECT_EQ(dialogs.calls.size(), 1u);  // the write still runs: it fails on the missing folder
}

// The run loop, driven by the real application object.
class RunLoop : public qt_test::WithFakeDialogs {
 protected:
  // Runs the loop with a guard that ends it should nothing else.
  int RunGuarded() {
    // A single shot after ten seconds: if the loop does not end by itself, the guard sets stuck
    // and quits, so a hang becomes a failure instead.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [this] {
      stuck = true;
      QCoreApplication::quit();
    });
    guard.start(10000);
    return qt::Application::Instance().Run();
  }

  bool stuck = false;
};

// A Terminate before Run must not end the loop before queued work: the queued lambda still runs,
// and the loop returns 0 without the guard.
TEST_F(RunLoop, ATerminationRequestedBeforeTheLoopStillLetsItMakeOnePass) {
  bool passed = false;
  qt::Application::Instance().Terminate();
  QMetaObject::invokeMethod(
      qApp, [&] { passed = true; }, Qt::QueuedConnection);
  EXPECT_EQ(RunGuarded(), 0);
  EXPECT_TRUE(passed);
  EXPECT_FALSE(stuck);
}

// A nested loop run before Run may meet the request first, and Run must still end without waiting
// for the guard.
TEST_F(RunLoop, ARequestTakenByAModalBoxBeforeTheLoopIsNotLost) {
  qt::Application::Instance().Terminate();
  qt_test::RunLoopBriefly();  // the nested loop of a box shown by the show handler
  EXPECT_EQ(RunGuarded(), 0);
  EXPECT_FALSE(stuck);
}

TEST_F(RunLoop, ClosingTheWindowEndsTheLoopAskingNothing) {
  qt_test::ScriptedForm form{dialogs};
  qt_test::ShowAt(form);
  dialogs.calls.clear();
  // The close is queued, so it happens inside the running loop.
  QTimer::singleShot(0, &form, &QWidget::close);
  EXPECT_EQ(RunGuarded(), 0);
  EXPECT_FALSE(stuck);
  EXPECT_FALSE(form.isVisible());
  // No dialog is recorded, so closing asks no question before the loop ends.
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(RunLoop, ClosingTheWindowRequestsTermination) {
  qt_test::ScriptedForm form{dialogs};
  qt_test::ShowAt(form);
  // Closing outside any loop only records the request, which Run then honours without the guard.
  form.close();
  EXPECT_TRUE(qt::Application::Instance().TerminateRequested());
  EXPECT_EQ(RunGuarded(), 0);
  EXPECT_FALSE(stuck);
}

// The dialog must be Qt's own rather than the system's. It opens one existing file, shows only
// *.cfg files, has no parent and starts in the current file's folder.
TEST(QtDialogs, TheOpenDialogIsSetUpForOneExistingConfigFile) {
  qt_test::TempDir folder;
  const std::string file = folder / "current.cfg";
  qt_test::InspectOpenDialog(file, [&](QFileDialog& dialog) {
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("Config files (*.cfg)")});
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("cfg"));
    EXPECT_TRUE(dialog.isSizeGripEnabled());
    EXPECT_EQ(dialog.parentWidget(), nullptr);
    // encodeName gives the folder path as file-system bytes, so it can be compared with the
    // std::filesystem form of the file's folder.
    EXPECT_EQ(QFile::encodeName(dialog.directory().absolutePath()).toStdString(),
              std::filesystem::path(file).parent_path().string());
  });
}

TEST(QtDialogs, TheOpenDialogGivesTheChosenFilesFullPathAsFileSystemBytes) {
  qt_test::TempDir folder;
  const std::string chosen = folder / "設定.cfg";
  WriteBytes(chosen, "");
  // The handler acts on the modal widget that comes up during the call below.
  const auto choosing = qt_test::WhenModal([](QWidget* modal) {
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      dialog->selectFile(QString::fromUtf8("設定"));  // the default suffix completes it
    }
    qobject_cast<QDialog*>(modal)->accept();  // QFileDialog's own accept is protected
  });
  // The result is the full path as file-system bytes, with the suffix completed, even though the
  // dialog started at another file.
  EXPECT_EQ(qt::ExecuteOpenDialog(folder / "other.cfg"), chosen);

  const auto cancelling = qt_test::WhenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  // A rejected dialog gives nullopt.
  EXPECT_EQ(qt::ExecuteOpenDialog(chosen), std::nullopt);
}

TEST(QtDialogs, TheMessageBoxHasTheErrorIconAndOneOkForEnterAndEsc) {
  struct Shown {
    QString title, text;
    QMessageBox::Icon icon;
    QStringList buttons;
    bool okIsDefault, okIsEscape;
  };
  std::optional<Shown> shown;
  const auto answering = qt_test::WhenModal([&](QWidget* modal) {
    if (const auto* box = qobject_cast<QMessageBox*>(modal)) {
      QStringList buttons;
      for (const QAbstractButton* button : box->buttons()) buttons.append(button->text());
      // value(0) gives null on an empty list, so a box without buttons would fail the default and
      // escape checks.
      const QAbstractButton* first = box->buttons().value(0);
      shown = Shown{box->windowTitle(),          box->text(), box->icon(), buttons, box->defaultButton() == first,
                    box->escapeButton() == first};
    }
    // done(0) closes the box whatever it holds, so ShowMessage returns.
    qobject_cast<QDialog*>(modal)->done(0);
  });
  qt::ShowMessage(QStringLiteral("エラー"), QStringLiteral(".cfgファイル無指定"));
  ASSERT_TRUE(shown.has_value()) << "no message box came up";
  EXPECT_EQ(shown->title.toStdString(), "エラー");
  EXPECT_EQ(shown->text.toStdString(), ".cfgファイル無指定");
  EXPECT_EQ(shown->icon, QMessageBox::Critical);
  EXPECT_EQ(shown->buttons, QStringList{QStringLiteral("OK")});
  EXPECT_TRUE(shown->okIsDefault);
  EXPECT_TRUE(shown->okIsEscape);
}

TEST(QtDialogs, EnterOrEscClosesTheMessageBox) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    SCOPED_TRACE(key);
    bool answered = false;
    const auto answering = qt_test::WhenModal([&answered, key](QWidget* modal) {
      answered = true;
      // The key goes to the box itself, and either key must close it; otherwise the call below
      // stays in the box's loop.
      QTest::keyClick(modal, key);
    });
    qt::ShowMessage(QStringLiteral("エラー"), QStringLiteral("text"));
    EXPECT_TRUE(answered);
  }
}

// The window as it is, its dialogs shown as wherever somebody could answer them.
class SeenForm : public qt::TMainForm {
 public:
  // nullopt declares the platform one a user can see, so this form shows real dialogs even on the
  // offscreen test platform.
  std::optional<std::string> UnseenPlatform() const override { return std::nullopt; }
};

TEST(QtDialogs, TheExceptionDisplayIsTheMessageBoxTitledWithTheApplicationTitle) {
  qt_test::TempDir folder;
  const std::string file = folder / "config.cfg";
  // 1e400 is beyond the range of a double, which gives the overflow message.
  WriteBytes(file, "[environment]\r\nmousesensitivity=1e400\r\n");
  SeenForm form;
  form.ApplicationTitle = "Ferrowick-config";
  form.OpenDialog.FileName = file;
  QString title;
  QString text;
  const auto answering = qt_test::WhenModal([&](QWidget* modal) {
    if (const auto* box = qobject_cast<QMessageBox*>(modal)) {
      title = box->windowTitle();
      text = box->text();
    }
    qobject_cast<QDialog*>(modal)->done(0);
  });
  // The show handler meets the overflow and shows it in a real message box, which the handler
  // above reads and closes.
  form.ShowMainForm();
  EXPECT_EQ(title.toStdString(), "Ferrowick-config");
  EXPECT_EQ(text.toStdString(), "浮動小数点数のオーバーフロー.");
}

// Nobody could ever answer a dialog on the offscreen platform: the window's
// dialogs go to standard error, the open dialog counting as cancelled, and the
// program goes on instead of hanging.
TEST(QtDialogs, TheWindowOnAPlatformNoUserCanSeeWritesItsDialogsToStandardError) {
  // ASSERT ends the test on any platform other than offscreen.
  ASSERT_EQ(qt::UnseenPlatform(), "offscreen");
  qt::TMainForm form;
  form.ApplicationTitle = "Ferrowick-config";
  qt_test::TempDir folder;
  const std::string existing = folder / "game.cfg";
  WriteBytes(existing, "");
  // Should a dialog come up after all, this closes it so the test fails instead of hanging.
  bool modalShown = false;
  QTimer rescue;
  QObject::connect(&rescue, &QTimer::timeout, [&modalShown] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      modalShown = true;
      qobject_cast<QDialog*>(modal)->accept();
    }
  });
  // The check runs every 10 ms while the calls below are made.
  rescue.start(10);
  // Standard error is captured around the three clicks; the expected text below holds one line for
  // each dialog the window would have shown.
  testing::internal::CaptureStderr();
  // With no file chosen, the missing-file message is printed as title ": " text.
  form.SaveConfigFileButtonClick();
  form.OpenDialog.FileName = existing;
  form.SetConfigFileNameButtonClick();
  // The open dialog counts as cancelled: the remembered file and the caption stay unchanged, so
  // nothing was loaded.
  const bool cancelled = form.OpenDialog.FileName == existing && form.windowTitle().toStdString() == kBase;
  const std::string unwritable = folder / "gone/config.cfg";
  form.OpenDialog.FileName = unwritable;
  // The write into a missing folder fails, and the failure is printed after the application title
  // with a dot added.
  form.SaveConfigFileButtonClick();
  const std::string printed = testing::internal::GetCapturedStderr();
  rescue.stop();
  EXPECT_FALSE(modalShown);
  EXPECT_TRUE(cancelled) << "the open dialog chose a file or loaded one";
  EXPECT_EQ(printed,
            "エラー: .cfgファイル無指定\n"
            "Ferrowick-config: the open dialog cannot be shown on the offscreen platform; no file is chosen\n"
            "Ferrowick-config: " +
                platform::EFCreateError(unwritable).message() + ".\n");
}

}  // namespace
