// The debugger's panes in one table. The Watch and RAM panes draw the
// session's models and are named as the commands that show them; the ADC
// waves draw the debugger's traces; the LCD/LED pane keeps its display
// itself for now, so its wiring stays in MakeLcdPane.
#include "ide/debugger/DebugPanes.h"

#include "ide/commands/CommandDecl.h"
#include "ide/debugger/CDebugSession.h"
#include "ide/debugger/CDebuggerData.h"
#include "ide/debugger/CMemoryPane.h"
#include "ide/debugger/CWatchPane.h"
#include "ide/debugger/adc/CADCPanebar.h"
#include "ide/debugger/lcd/CLCDPanebar.h"

#include <QPointer>

namespace zelt {
namespace {

QWidget* MakeAdcPane(const DebugPaneHost& host, int channel, QWidget* parent) {
    return new CADCPanebar(host.data->AdcTrace(channel), channel == 1 ? kAdc1PaneId : kAdc2PaneId,
                           channel == 1 ? CADCPanebar::kAdc1Title : CADCPanebar::kAdc2Title,
                           host.data->SettingFile().Path(), parent);
}

// The LCD/LED pane takes the session's chip when it is made during a
// session, and answers the display-RAM addresses while it exists.
QWidget* MakeLcdPane(const DebugPaneHost& host, QWidget* parent) {
    CDebuggerData& data = *host.data;
    auto* lcd = new CLCDPanebar(kLcdPaneId, CLCDPanebar::kTitle, data.SettingFile(), parent);
    lcd->SetInstallationFolder(QString::fromStdString(host.installationFolder));
    if (!data.DisplayProcessor().isEmpty())
        lcd->SetProject(data.DisplayProcessor(), data.DisplayProjectDirectory());
    QObject::connect(&data, &CDebuggerData::DisplayProjectChanged, lcd, &CLCDPanebar::SetProject);
    QObject::connect(
        host.session, &CDebugSession::DisplaySampled, lcd,
        [lcd](const std::vector<uint8_t>& bytes) { lcd->OnData(bytes.data(), bytes.size()); });
    data.SetDisplayRamSource([lcd = QPointer<CLCDPanebar>(lcd)] {
        return lcd ? lcd->DisplayRamAddresses() : std::vector<uint32_t>{};
    });
    return lcd;
}

} // namespace

PaneTable DebugPanes(const DebugPaneHost& host) {
    CDebugSession& session = *host.session;
    return {
        {.id = kMemoryPaneId,
         .context = "CFrm",
         .title = QT_TRANSLATE_NOOP("CFrm", "RAM Window"),
         .icon = CommandIcon("ram-window"),
         .below = kOutputPaneId,
         .hiddenAtStart = true,
         .command = CommandId::RamWindow,
         .commandText = QT_TRANSLATE_NOOP("CFrm", "RAM Window"),
         .factory =
             [&session, settings = host.settings](QWidget* parent) {
                 return new CMemoryPane(session, *session.MemoryModel(), *settings, parent);
             }},
        {.id = kRegistersPaneId,
         .context = "CFrm",
         .title = QT_TRANSLATE_NOOP("CFrm", "Watch Window"),
         .icon = CommandIcon("watch-window"),
         .area = Qt::RightDockWidgetArea,
         .extent = 250,
         .hiddenAtStart = true,
         .command = CommandId::WatchWindow,
         .commandText = QT_TRANSLATE_NOOP("CFrm", "Watch Window"),
         .factory =
             [&session](QWidget* parent) {
                 return new CWatchPane(session, *session.WatchModel(), parent);
             }},
        {.id = kAdc1PaneId,
         .context = "CADCPanebar",
         .title = CADCPanebar::kAdc1Title,
         .icon = CommandIcon("adc-window"),
         .hiddenAtStart = true,
         .command = CommandId::AdcWindow,
         .commandText = QT_TRANSLATE_NOOP("CFrm", "ADC Window"),
         .factory = [host](QWidget* parent) { return MakeAdcPane(host, 1, parent); }},
        {.id = kAdc2PaneId,
         .context = "CADCPanebar",
         .title = CADCPanebar::kAdc2Title,
         .icon = CommandIcon("adc2-window"),
         .tabWith = kAdc1PaneId,
         .hiddenAtStart = true,
         .command = CommandId::Adc2Window,
         .commandText = QT_TRANSLATE_NOOP("CFrm", "ADC2 Window"),
         .factory = [host](QWidget* parent) { return MakeAdcPane(host, 2, parent); }},
        {.id = kLcdPaneId,
         .context = "CLCDPanebar",
         .title = CLCDPanebar::kTitle,
         .icon = CommandIcon("lcd-window"),
         .tabWith = kAdc1PaneId,
         .hiddenAtStart = true,
         .command = CommandId::LcdWindow,
         .commandText = QT_TRANSLATE_NOOP("CFrm", "LCD Window"),
         .factory = [host](QWidget* parent) { return MakeLcdPane(host, parent); }},
    };
}

} // namespace zelt
