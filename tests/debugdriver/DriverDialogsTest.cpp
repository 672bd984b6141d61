// The driver's dialogs, driven offscreen: the debug settings dialog, the
// download settings dialog, the progress dialog, and both inside a real
// session of the loaded driver library.
#include "DriverHarness.h"

#include "common/OutputColour.h"
#include "common/StringTable.h"
#include "debugdriver/DriverSettings.h"
#include "debugdriver/ui/CDS.h"
#include "debugdriver/ui/CDebugSettings.h"
#include "debugdriver/ui/CProg.h"
#include "debugdriver/interface/WindowMessage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QSet>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace driver_test;

namespace {

class DriverDialogsTest : public ::testing::Test {
protected:
    // Widgets need a QApplication. It is made only if no application object exists yet and is
    // never deleted, and argc and argv are static because Qt keeps referring to them for the
    // application's lifetime.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "driver_dialog_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QApplication(argc, argv);
    }

    // Each test gets its own folder whose settings file starts at Target 2, port 3 and TCP port
    // 6000. The driver's settings path points there and is read, so every dialog reads and writes
    // that file. Clearing the recorder keeps an earlier test's output from satisfying a check.
    void SetUp() override {
        folder = std::make_unique<ProgramFolder>(
            "Target = 2\r\nnPortType = 0\r\nnPort = 3\r\nnTCPPort = 6000\r\n");
        driver::SettingsFilePath() = driver::SettingsFileFor(folder->DriverPath());
        driver::ReadSettings();
        OutputRecorder::Clear();
    }

    std::unique_ptr<ProgramFolder> folder;
};

TEST_F(DriverDialogsTest, DebugSettingsShowsTheTargetAndItsLink) {
    CDebugSettings dialog(nullptr, "1.2.3");
    EXPECT_EQ(dialog.windowTitle(), "ZELTMicro debug driver    V1.2.3");
    ASSERT_EQ(dialog.Tabs()->count(), 3);
    EXPECT_EQ(dialog.Tabs()->tabText(0), "Emulator");
    // The tab-to-target mapping traced through these tests is: tab 1 reads and writes Target 2,
    // tab 2 writes Target 1, and tab 0 writes Target 0, as the settings export test shows.
    EXPECT_EQ(dialog.Tabs()->currentIndex(), 1); // Target 2
    EXPECT_TRUE(dialog.PortList()->isHidden());
    EXPECT_TRUE(dialog.ComList()->isHidden());
    EXPECT_EQ(dialog.findChild<QLabel*>("description")->text(),
              "ZELTMicro instruction set simulator");

    dialog.Tabs()->setCurrentIndex(2); // OTP writer, on COM4
    EXPECT_FALSE(dialog.PortList()->isHidden());
    EXPECT_FALSE(dialog.ComList()->isHidden());
    EXPECT_EQ(dialog.PortList()->currentText(), "COM");
    // The starting nPort = 3 appears here as COM4, in a list of 12 entries.
    EXPECT_EQ(dialog.ComList()->currentText(), "COM4");
    EXPECT_EQ(dialog.ComList()->count(), 12);
    // Choosing USB hides the COM list. Accepting then writes nPortType 3, keeps nTCPPort, and adds
    // nBaudRate 115200, which the starting file lacked.
    dialog.PortList()->setCurrentText("USB");
    EXPECT_TRUE(dialog.ComList()->isHidden());
    dialog.accept();

    const std::string text = folder->SettingsFileText();
    EXPECT_NE(text.find("Target = 1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("nPortType = 3\r\n"), std::string::npos);
    EXPECT_NE(text.find("nTCPPort = 6000\r\n"), std::string::npos);
    EXPECT_NE(text.find("nBaudRate = 115200\r\n"), std::string::npos);

    // A second dialog reads back the file just written. Accepting on tab 1 stores Target 2 again,
    // and this is checked by reading the file directly rather than the in-memory settings.
    CDebugSettings again(nullptr, "x.x.x");
    again.Tabs()->setCurrentIndex(1);
    again.accept();
    EXPECT_EQ(driver::ReadSettingsFile(driver::SettingsFilePath()).target, 2);
}

TEST_F(DriverDialogsTest, DownloadSettingsFollowTheTargetAndTheCheckBox) {
    CDS dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Download Setting");
    // With Target 2 the check-only and blank-only boxes stay disabled. The file edit and Browse
    // button follow the select-file box, and the edit is read-only but still takes setText from
    // code.
    EXPECT_FALSE(dialog.OnlyCheckBox()->isEnabled()); // only for the OTP writer
    EXPECT_FALSE(dialog.OnlyBlankBox()->isEnabled());
    EXPECT_FALSE(dialog.FileEdit()->isEnabled());
    EXPECT_FALSE(dialog.BrowseButton()->isEnabled());
    EXPECT_TRUE(dialog.VerifyBox()->isChecked());
    EXPECT_TRUE(dialog.FileEdit()->isReadOnly());
    dialog.SelectFileBox()->click();
    EXPECT_TRUE(dialog.FileEdit()->isEnabled());
    EXPECT_TRUE(dialog.BrowseButton()->isEnabled());
    dialog.FileEdit()->setText("/home/dev/code.hex");
    dialog.VerifyBox()->setChecked(false);
    dialog.accept();
    const driver::DriverSettings read = driver::ReadSettingsFile(driver::SettingsFilePath());
    EXPECT_EQ(read.selectFile, 1);
    EXPECT_EQ(read.selectedFile, "/home/dev/code.hex");
    EXPECT_EQ(read.verify, 0);

    // Changing only the in-memory settings is enough: a dialog built afterwards sees target 1 and
    // enables both boxes, so the dialog reads the settings when it is constructed.
    driver::CurrentSettings().target = 1;
    CDS otp(nullptr);
    EXPECT_TRUE(otp.OnlyCheckBox()->isEnabled());
    EXPECT_TRUE(otp.OnlyBlankBox()->isEnabled());
}

TEST_F(DriverDialogsTest, ProgressShowsPercentAndCancelOnlySetsAFlag) {
    QWidget owner;
    owner.show();
    {
        CProg progress;
        EXPECT_EQ(progress.Percent()->text(), " 0 %");
        // Create disables the owner while the progress dialog is up, and DestroyWindow enables it
        // again.
        progress.Create(&owner);
        EXPECT_FALSE(owner.isEnabled());
        progress.SetRange(0, 4);
        progress.SetStep(1);
        // With range 0..4 and step 1, one StepIt gives 1 of 4, which is 25%. SetPos(9), past the
        // range, still shows 100%.
        progress.StepIt();
        EXPECT_EQ(progress.Percent()->text(), "25%");
        progress.SetPos(9);
        EXPECT_EQ(progress.Percent()->text(), "100%");
        progress.SetText("Downloading x ...");
        EXPECT_EQ(progress.Message()->text(), "Downloading x ...");
        EXPECT_FALSE(progress.IsCancelled());
        // Cancel only raises the flag; the dialog stays visible until DestroyWindow.
        progress.CancelButton()->click();
        EXPECT_TRUE(progress.IsCancelled());
        EXPECT_TRUE(progress.isVisible());
        progress.DestroyWindow();
        EXPECT_TRUE(owner.isEnabled());
    }
    // Destroying the progress object afterwards leaves the owner enabled.
    EXPECT_TRUE(owner.isEnabled());
}

TEST_F(DriverDialogsTest, DialogsSpeakChinese) {
    zelt::SetCurrentLanguage(zelt::Language::Chinese);
    CDS download(nullptr);
    CDebugSettings settings(nullptr, "1.0.0");
    CProg progress;
    // The texts are fixed when each dialog is built, so they stay Chinese after the switch back.
    // Switching back before any expectation keeps later tests in English.
    zelt::SetCurrentLanguage(zelt::Language::English);
    EXPECT_EQ(download.windowTitle(), "下载设置");
    EXPECT_EQ(download.SelectFileBox()->text(), "下载选择的代码文件(&S)");
    EXPECT_EQ(download.VerifyBox()->text(), "下载完成后进行验证(&V)");
    EXPECT_EQ(download.OnlyCheckBox()->text(), "只校验");
    EXPECT_EQ(download.OnlyBlankBox()->text(), "只查空");
    EXPECT_EQ(settings.windowTitle(), "ZELTMicro调试驱动    V1.0.0");
    EXPECT_EQ(progress.windowTitle(), "正在下载 ...");
    EXPECT_EQ(progress.CancelButton()->text(), "取消");
}

// Accepts the download settings and clicks Cancel in the progress dialog.
class DialogDriver : public QObject {
public:
    // A zero-interval timer fires on every pass of the event loop, including the nested loop of a
    // modal dialog. This lets each dialog the session opens be answered as soon as it is up.
    DialogDriver() {
        connect(&timer_, &QTimer::timeout, this, [this] { Poke(); });
        timer_.start(0);
    }
    int acceptedDialogs = 0;
    int cancelledProgress = 0;

private:
    // Accepts whatever modal dialog is active and counts it. The `clicked_` set makes sure each
    // progress window is cancelled only once, even though the timer keeps firing while that window
    // stays visible.
    void Poke() {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++acceptedDialogs;
            modal->accept();
        }
        // The library has its own copy of the dialog classes: find them by name.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "CProg" && widget->isVisible() &&
                !clicked_.contains(widget)) {
                clicked_.insert(widget);
                ++cancelledProgress;
                widget->findChild<QPushButton*>("cancel")->click();
            }
    }
    QTimer timer_;
    QSet<QWidget*> clicked_;
};

TEST_F(DriverDialogsTest, ASessionShowsItsDialogsAndCancelStopsTheDownload) {
    DriverLibrary library;
    ASSERT_TRUE(library.Loaded());
    DialogDriver clicker;
    SimulatorSession session("session", library);
    // Open returns 0 because the cancelled download ends the session's opening, and the
    // cancellation is reported in the notice colour.
    EXPECT_EQ(session->Open(0), 0);
    EXPECT_GE(clicker.acceptedDialogs, 1);
    EXPECT_GE(clicker.cancelledProgress, 1);
    EXPECT_TRUE(
        OutputRecorder::Contains("Downloading was cancelled.\r\n", zelt::OutputColour::kNotice))
        << OutputRecorder::Joined();
}

TEST_F(DriverDialogsTest, AutoAcceptRunsTheSessionWithoutWaitingForTheUser) {
    DriverLibrary library;
    ASSERT_TRUE(library.Loaded());
    // The variable is set only around Open and unset right after, so later tests wait for their
    // dialogs as usual. With it set, the session opens, sends one debug update to the receiver and
    // leaves Verify = 1 in the settings file.
    setenv("ZELT_DIALOGS_AUTO_ACCEPT", "1", 1);
    SimulatorSession session("session", library);
    const int32_t opened = session->Open(0);
    unsetenv("ZELT_DIALOGS_AUTO_ACCEPT");
    EXPECT_EQ(opened, 1) << OutputRecorder::Joined();
    EXPECT_EQ(session.Receiver().debugUpdates, 1);
    EXPECT_NE(session.Folder().SettingsFileText().find("Verify = 1"), std::string::npos);
}

// Runs `show`, which opens a modal dialog and returns when it closes, and lets
// `answer` fill in and close the dialog once it is up; the dialog's title.
QString AnswerModalDialog(const std::function<void()>& show,
                          const std::function<void(QDialog&)>& answer) {
    QString title;
    // Looks again until the dialog is up: a single look could come before it
    // is shown and leave it waiting for a user.
    QTimer look;
    // The timer is stopped before `answer` runs, so one dialog is answered only once even if
    // answering spins the event loop.
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            look.stop();
            title = dialog->windowTitle();
            answer(*dialog);
        }
    });
    // The timer starts before `show` because `show` blocks inside the dialog's own event loop,
    // where the timer still fires every 10 ms.
    look.start(10);
    show();
    // If no dialog ever appeared, the timer is stopped here and the returned title stays empty.
    look.stop();
    return title;
}

TEST_F(DriverDialogsTest, TheSettingsExportShowsTheDialogOverTheParent) {
    DriverLibrary library;
    ASSERT_TRUE(library.Loaded());
    // The export is given the path of a library copy inside the test folder, so the change shows
    // up in that folder's settings file.
    folder->CopyDriver();
    QWidget parent;
    const QString title = AnswerModalDialog(
        [&] { library.Settings(folder->DriverPath().c_str(), HandleOf(&parent)); },
        [](QDialog& dialog) {
            // Tab 0 is the one that writes Target 0.
            dialog.findChild<QTabBar*>("tabs")->setCurrentIndex(0);
            dialog.accept();
        });
    EXPECT_EQ(title, "ZELTMicro debug driver    V1.0.0");
    EXPECT_NE(folder->SettingsFileText().find("Target = 0\r\n"), std::string::npos)
        << folder->SettingsFileText();
}

TEST_F(DriverDialogsTest, TheDownloadSettingsExportWritesWhatTheUserChose) {
    DriverLibrary library;
    ASSERT_TRUE(library.Loaded());
    folder->CopyDriver();
    QWidget parent;
    const QString title = AnswerModalDialog(
        [&] { library.DownloadSettings(folder->DriverPath().c_str(), HandleOf(&parent)); },
        [](QDialog& dialog) {
            dialog.findChild<QCheckBox*>("verify")->setChecked(true);
            dialog.accept();
        });
    EXPECT_EQ(title, "Download Setting");
    EXPECT_NE(folder->SettingsFileText().find("Verify = 1\r\n"), std::string::npos)
        << folder->SettingsFileText();
}

} // namespace
