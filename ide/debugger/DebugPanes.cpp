// The debugger's panes in one table. The Watch and RAM panes draw the
// session's models and are named as the commands that show them; the ADC
// waves draw the debugger's traces and the LCD/LED pane its LCD model.
#include "ide/debugger/DebugPanes.h"

#include "ide/commands/CommandDecl.h"
#include "ide/debugger/CDebugSession.h"
#include "ide/debugger/CDebuggerData.h"
#include "ide/debugger/CMemoryPane.h"
#include "ide/debugger/CWatchPane.h"
#include "ide/debugger/adc/CADCPanebar.h"
#include "ide/debugger/lcd/CLcdPane.h"

namespace zelt {
namespace {

// Builds one ADC pane; any channel other than 1 gets ADC2's pane id and title, while its trace
// comes from AdcTrace with the channel as given. The pane also receives the path of the debugger's
// setting file.
QWidget* MakeAdcPane(const DebugPaneHost& host, int channel, QWidget* parent) {
    return new CADCPanebar(host.data->AdcTrace(channel), channel == 1 ? kAdc1PaneId : kAdc2PaneId,
                           channel == 1 ? CADCPanebar::kAdc1Title : CADCPanebar::kAdc2Title,
                           host.data->SettingFile().Path(), parent);
}

} // namespace

// Returns pane declarations only; each factory runs later and takes what it needs from the
// captures made here.
PaneTable DebugPanes(const DebugPaneHost& host) {
    // host.session is dereferenced at once, so it must be set before the table is built; the
    // factories keep the session by reference.
    CDebugSession& session = *host.session;
    // RAM and ADC1 dock below the output pane, Watch on the right with an extent of 250, and ADC2
    // and LCD share ADC1's tabs. All start hidden, and the Watch pane's id is kRegistersPaneId.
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
                 // The settings pointer is copied into the factory and dereferenced only when the
                 // pane is made; the pane draws the session's memory model.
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
                 // The pane gets the session's watch model by reference and does not own it, so
                 // any Watch pane made shows the same rows.
                 return new CWatchPane(session, *session.WatchModel(), parent);
             }},
        {.id = kAdc1PaneId,
         .context = "CADCPanebar",
         .title = CADCPanebar::kAdc1Title,
         .icon = CommandIcon("adc-window"),
         // The wave, the display and its table need the window's width.
         .below = kOutputPaneId,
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
         .context = "CLcdPane",
         .title = CLcdPane::kTitle,
         .icon = CommandIcon("lcd-window"),
         .tabWith = kAdc1PaneId,
         .hiddenAtStart = true,
         .command = CommandId::LcdWindow,
         .commandText = QT_TRANSLATE_NOOP("CFrm", "LCD Window"),
         .factory = [model = host.data->LcdModel()](
                        QWidget* parent) { return new CLcdPane(model, parent); }},
    };
}

} // namespace zelt
