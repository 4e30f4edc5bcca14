// The handlers of the main window, written once for every front end, driven
// through a fake view with real files in a temporary folder.

#include "form/main_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/design_full_save.h"
#include "common/expect_error.h"
#include "common/fake_view.h"
#include "common/temp_dir.h"

namespace {

using test_support::FakeView;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;
using Calls = std::vector<std::string>;

// FormCreate takes this design caption as BaseCaption. After a file loads, the caption becomes
// this text, " - " and the file path, as CaptionFor builds it.
constexpr const char* kCaption = "Ferrowick Config Editor";

class MainFormTest : public ::testing::Test {
 protected:
  // Every test starts from a created form, so BaseCaption is set before any handler runs.
  MainFormTest() { form.FormCreate(); }

  static std::string CaptionFor(const std::string& file) { return std::string(kCaption) + " - " + file; }
  // Finds the setting's id by key in config::kSettings and reads that control's value from the
  // fake view. An unknown key fails the test and returns 0.
  std::int32_t Value(std::string_view key) const {
    for (const config::Setting& row : config::kSettings) {
      if (row.key == key) return view.Value(row.id);
    }
    ADD_FAILURE() << "no setting " << key;
    return 0;
  }

  // Declaration order is construction order. folder comes before the two paths built from it, and
  // view comes before form, which is constructed from it.
  TempDir folder;
  std::string fileA = folder / "a.cfg";
  std::string fileB = folder / "b.cfg";
  FakeView view;
  form::MainForm form{view};
};

TEST_F(MainFormTest, FormCreateTakesTheDesignCaptionAsTheBaseCaption) {
  EXPECT_EQ(form.BaseCaption, kCaption);
  EXPECT_EQ(view.calls, Calls{}) << "the caption stays until a file is loaded";
}

TEST_F(MainFormTest, FormShowLoadsTheRememberedFileAndNamesItInTheCaption) {
  WriteBytes(fileA, "[sound]\r\nvolume_bgm=7\r\n");
  form.OpenDialog.FileName = fileA;
  form.FormShow();
  EXPECT_EQ(view.calls, Calls{"caption: " + CaptionFor(fileA)});
  EXPECT_EQ(Value("volume_bgm"), 7);
}

// Loading a file that is gone still sets the caption. volume_bgm stays at 40, the value the
// controls already held.
TEST_F(MainFormTest, FormShowLoadsARememberedFileThatIsGoneAndKeepsTheDesignValues) {
  form.OpenDialog.FileName = fileA;
  form.FormShow();
  EXPECT_EQ(view.calls, Calls{"caption: " + CaptionFor(fileA)});
  EXPECT_EQ(Value("volume_bgm"), 40);
}

// No answer is queued, so the dialog counts as cancelled. It opens at an empty path, and the file
// name and caption stay empty.
TEST_F(MainFormTest, FormShowWithoutAFileOffersTheOpenDialogAndACancelChangesNothing) {
  form.FormShow();
  EXPECT_EQ(view.calls, Calls{"open dialog at "});
  EXPECT_EQ(form.OpenDialog.FileName, "");
  EXPECT_EQ(view.caption, "");
}

TEST_F(MainFormTest, AConfirmedOpenDialogMakesTheFileCurrentAndLoadsIt) {
  WriteBytes(fileA, "[environment]\r\nlights=0\r\n");
  view.openDialogAnswers = {fileA};
  form.FormShow();
  EXPECT_EQ(view.calls, (Calls{"open dialog at ", "caption: " + CaptionFor(fileA)}));
  EXPECT_EQ(form.OpenDialog.FileName, fileA);
  EXPECT_EQ(Value("lights"), 0);
}

TEST_F(MainFormTest, ACancelledOpenDialogKeepsTheCurrentFileCaptionAndValues) {
  WriteBytes(fileA, "[sound]\r\nvolume_bgm=7\r\n");
  // The first click answers fileA. The second dialog opens at fileA, the current file, and is
  // cancelled, which leaves the caption and values from the first load.
  view.openDialogAnswers = {fileA, std::nullopt};
  form.SetConfigFileNameButtonClick();
  form.SetConfigFileNameButtonClick();
  EXPECT_EQ(view.calls, (Calls{"open dialog at ", "caption: " + CaptionFor(fileA), "open dialog at " + fileA}));
  EXPECT_EQ(form.OpenDialog.FileName, fileA);
  EXPECT_EQ(Value("volume_bgm"), 7);
}

TEST_F(MainFormTest, LoadingAThenBNamesOnlyBInTheCaption) {
  WriteBytes(fileA, "");
  WriteBytes(fileB, "");
  view.openDialogAnswers = {fileA, fileB};
  form.SetConfigFileNameButtonClick();
  form.SetConfigFileNameButtonClick();
  EXPECT_EQ(view.caption, CaptionFor(fileB));
}

// With no file name, the handler only beeps and shows the message. The empty folder listing proves
// that no file was created.
TEST_F(MainFormTest, WriteWithoutAFileBeepsAndShowsTheMessageAndOffersNoDialog) {
  form.SaveConfigFileButtonClick();
  EXPECT_EQ(view.calls, (Calls{"beep", "message: エラー|.cfgファイル無指定"}));
  EXPECT_EQ(folder.entries(), std::set<std::string>{});
}

// An empty call list means no dialog and no caption change on a save. The bytes equal the full
// design save with volume_bgm replaced by 33.
TEST_F(MainFormTest, WriteWithAFileSavesEveryRowFromTheControls) {
  form.OpenDialog.FileName = fileA;
  view.SetValue(config::SettingId::volume_bgm, 33);
  form.SaveConfigFileButtonClick();
  EXPECT_EQ(view.calls, Calls{});
  EXPECT_EQ(ReadBytes(fileA), test_support::WithEntry(test_support::DesignFullSave(), "volume_bgm", "33"));
}

// Each handler ends at the error and shows it; nothing escapes.
TEST_F(MainFormTest, ErrorsInTheHandlersGoToTheExceptionDisplay) {
  // The folder "gone" does not exist, so creating the file fails. The exception text is the create
  // message followed by a full stop.
  const std::string missing = folder / "gone/x.cfg";
  form.OpenDialog.FileName = missing;
  form.SaveConfigFileButtonClick();
  EXPECT_EQ(view.calls, Calls{"exception: " + test_support::CreateMessage(missing) + "."});

  view.calls.clear();
  // 1e400 is outside the range of a double, so reading mousesensitivity fails. lights, read before
  // it, has taken 0. eyeheight, read after it, keeps its earlier value of 130.
  WriteBytes(fileA, "[environment]\r\nlights=0\r\nmousesensitivity=1e400\r\neyeheight=2\r\n");
  view.openDialogAnswers = {fileA};
  form.SetConfigFileNameButtonClick();
  // The three calls are the open dialog, the caption and the exception. The caption is set before
  // the loading that fails.
  ASSERT_EQ(view.calls.size(), 3u);
  EXPECT_EQ(view.calls[1], "caption: " + CaptionFor(fileA));
  EXPECT_EQ(view.calls[2].rfind("exception: ", 0), 0u) << view.calls[2];
  EXPECT_EQ(Value("lights"), 0) << "rows before the failing one keep their new values";
  EXPECT_EQ(Value("eyeheight"), 130) << "rows after it are not read";
}

// Nobody could answer a dialog there: the view is asked for none, each dialog
// is a line on standard error, and the open dialog counts as cancelled.
TEST_F(MainFormTest, WhereNobodyCanSeeTheWindowEachDialogIsALineOnStandardError) {
  // unseenPlatform tells the form that nobody can answer a dialog. ApplicationTitle is the prefix
  // of the open-dialog line and the exception line, but not of the message line.
  view.unseenPlatform = "offscreen";
  form.ApplicationTitle = "Ferrowick-config";
  view.openDialogAnswers = {fileA};
  const std::string missing = folder / "gone/x.cfg";
  testing::internal::CaptureStderr();
  form.FormShow();
  form.SaveConfigFileButtonClick();
  form.OpenDialog.FileName = missing;
  form.SaveConfigFileButtonClick();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Ferrowick-config: the open dialog cannot be shown on the offscreen platform; no file is chosen\n"
            "エラー: .cfgファイル無指定\n"
            "Ferrowick-config: " +
                test_support::CreateMessage(missing) + ".\n");
  // The beep still reaches the view. Only the dialogs turn into lines on standard error.
  EXPECT_EQ(view.calls, Calls{"beep"});
}

TEST_F(MainFormTest, DisplayHintShowsTheLongPartOfTheCurrentHint) {
  const struct {
    const char* hint;
    const char* shown;
  } cases[] = {{"", ""}, {"視点の高さ", "視点の高さ"}, {"short|long|rest", "long|rest"}};
  for (const auto& c : cases) {
    view.calls.clear();
    form.DisplayHint(c.hint);
    EXPECT_EQ(view.calls, Calls{"hint: " + std::string(c.shown)}) << c.hint;
  }
}

// A view whose dialogs run whileUp while they are up: the pointer may move meanwhile.
class PointerMovingView : public FakeView {
 public:
  // This must be set before any dialog is shown, because calling an empty std::function throws
  // std::bad_function_call.
  std::function<void()> whileUp;
  std::optional<std::string> ExecuteOpenDialog(const std::string& fileName) override {
    whileUp();
    return FakeView::ExecuteOpenDialog(fileName);
  }
  void ShowMessage(std::string_view title, std::string_view text) override {
    whileUp();
    FakeView::ShowMessage(title, text);
  }
  void ShowException(std::string_view text) override {
    whileUp();
    FakeView::ShowException(text);
  }
};

TEST(PointerHint, ReachesTheLineWhenItChangesUnlessTheOpenDialogOrTheExceptionDisplayIsUp) {
  TempDir folder;
  PointerMovingView view;
  form::MainForm form(view);
  // A repeated identical hint reaches the view only once. The change to "" reaches it again.
  form.PointerHint("視点の高さ");
  form.PointerHint("視点の高さ");
  form.PointerHint("");
  EXPECT_EQ(view.calls, (Calls{"hint: 視点の高さ", "hint: "}));

  view.whileUp = [&] { form.PointerHint("100"); };
  view.calls.clear();
  form.SetConfigFileNameButtonClick();  // cancelled
  form.OpenDialog.FileName = folder / "missing/config.cfg";
  form.SaveConfigFileButtonClick();  // the exception display
  // Only the two dialogs reached the view. The hint "100", given while each dialog was up, did
  // not.
  ASSERT_EQ(view.calls.size(), 2u);
  EXPECT_EQ(view.calls[0], "open dialog at ");
  EXPECT_EQ(view.calls[1].rfind("exception: ", 0), 0u) << view.calls[1];
  // The same text given after the dialogs now reaches the line. The form did not take it as
  // already shown while the dialogs were up.
  form.PointerHint("100");
  EXPECT_EQ(view.calls.back(), "hint: 100") << "the first pass after the dialogs";

  // The message dialog leaves the line following the pointer.
  view.whileUp = [&] { form.PointerHint("視点の高さ"); };
  view.calls.clear();
  form.OpenDialog.FileName.clear();
  form.SaveConfigFileButtonClick();
  // Unlike the other dialogs, a hint given while the message is up reaches the line, between the
  // beep and the message.
  EXPECT_EQ(view.calls, (Calls{"beep", "hint: 視点の高さ", "message: エラー|.cfgファイル無指定"}));
}

}  // namespace
