// Shows the ADC and LCD/LED panes as a debug session would, fed by posted
// window messages instead of a board: a noisy sine on the ADC pane (then
// paused and analysed) and the display example's number on the LCD pane.
// With a file argument it saves a picture of the window there and ends;
// the interface language follows the locale, as the IDE's does.
// Run: pane_showcase [picture.png [adc-dialog.png lcd-dialog.png]]
#include "common/StringTable.h"
#include "ide/debugger/adc/CADCPanebar.h"
#include "ide/debugger/lcd/CLcdModel.h"
#include "ide/debugger/lcd/CLcdPane.h"
#include "ide/debugger/adc/CAdcSetDlg.h"
#include "ide/debugger/lcd/CLCDTable.h"
#include "ide/debugger/lcd/CLcdSetDlg.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QLocale>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

void InstallChinese(QApplication& app) {
    for (const QString& name :
         QDir(QStringLiteral(":/i18n")).entryList({QStringLiteral("*_zh_CN.qm")})) {
        auto* translator = new QTranslator(&app);
        if (translator->load(name, QStringLiteral(":/i18n")))
            app.installTranslator(translator);
    }
    zelt::SetCurrentLanguage(zelt::Language::Chinese);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("ZELT IDE"));
    if (zelt::LanguageOfLocaleName(QLocale::system().name().toStdString()) ==
        zelt::Language::Chinese)
        InstallChinese(app);
    else
        zelt::SetCurrentLanguage(zelt::Language::English);
    QTemporaryDir folder;
    const zelt::CSettingIni settingFile(
        (folder.path() + QStringLiteral("/Setting.ini")).toStdString());

    QMainWindow window;
    window.resize(1280, 900);
    auto* adc =
        new zelt::CADCPanebar(1, 33036, zelt::CADCPanebar::kAdc1Title, settingFile, &window);
    const auto lcdModel = std::make_shared<zelt::CLcdModel>(settingFile);
    auto* lcdDock =
        new QDockWidget(QCoreApplication::translate("CLcdPane", zelt::CLcdPane::kTitle), &window);
    auto* lcd = new zelt::CLcdPane(lcdModel, lcdDock);
    lcdDock->setWidget(lcd);
    window.addDockWidget(Qt::TopDockWidgetArea, adc);
    window.addDockWidget(Qt::BottomDockWidgetArea, lcdDock);
    window.setCentralWidget(new QWidget(&window));
    window.centralWidget()->setMaximumHeight(0);
    window.show();

    // The display example: six digits, four symbols, the QX101's segment map.
    lcdModel->SetInstallationFolder(QStringLiteral(ZELT_DIST_DIR));
    lcdModel->SetProject(QStringLiteral("QX101"),
                         QStringLiteral(ZELT_SOURCE_DIR "/examples/Display"));
    lcdModel->SetDisplayFile(QStringLiteral(ZELT_SOURCE_DIR "/examples/Display/QX101.lcd"));
    lcdModel->Import();
    lcdModel->ToggleMode();
    // "123.456" with ADC and RUN lit: byte s drives digit s + 1, bit b segment b.
    static const std::vector<uint8_t> display = {0x06, 0x5B, 0x4F | 0x80, 0x66,
                                                 0x6D, 0x7D, 0x05,        0x00};
    lcdModel->TakeSample(display);

    // 3 s of samples, 2 ms apart, posted from another thread as the run loop does.
    std::thread feeder([adc] {
        for (int i = 0; i < 1500; ++i) {
            const double wave = 0x0A0000 * std::sin(i * 0.02) + ((i * 7919) % 2001 - 1000) * 4.0;
            const uint32_t code = static_cast<uint32_t>(static_cast<int32_t>(wave)) & 0xFFFFFF;
            QMetaObject::invokeMethod(
                adc, [adc, i, code] { adc->OnSample(i == 0 ? 0 : 2, code); }, Qt::QueuedConnection);
        }
    });
    feeder.join();
    QTimer::singleShot(800, [&] {
        adc->TogglePause();
        adc->Analyse();
        adc->DisplayAll();
        adc->Refresh();
    });
    if (argc > 3) {
        const QString adcPicture = QString::fromLocal8Bit(argv[2]);
        const QString lcdPicture = QString::fromLocal8Bit(argv[3]);
        QTimer::singleShot(1200, [adc, lcd, lcdModel, adcPicture, lcdPicture] {
            adc->SettingsDialog()->ShowValues();
            adc->SettingsDialog()->show();
            adc->SettingsDialog()->grab().save(adcPicture);
            adc->SettingsDialog()->hide();
            const int segMaximum = zelt::CurrentLanguage() == zelt::Language::Chinese ? 52 : 42;
            zelt::CLcdSetDlg dialog(lcdModel->Settings(), segMaximum, lcd);
            dialog.show();
            dialog.grab().save(lcdPicture);
        });
    }
    if (argc > 1) {
        const QString picture = QString::fromLocal8Bit(argv[1]);
        QTimer::singleShot(1500, [&window, &app, picture] {
            if (!window.grab().save(picture))
                std::fprintf(stderr, "pane_showcase: cannot write %s\n", qPrintable(picture));
            app.quit();
        });
    }
    return app.exec();
}
