#include "ide/debugger/stopwatch/StopwatchPanes.h"

#include "ide/debugger/stopwatch/CStopwatchPane.h"

namespace zelt {

PaneTable StopwatchPanes(const DebugPaneHost& host) {
    return {
        // Counts every stop and shows its figure in the status bar while
        // hidden: made at start.
        {.id = kStopwatchPaneId,
         .context = "zelt::CStopwatchPane",
         .title = QT_TRANSLATE_NOOP("zelt::CStopwatchPane", "Stopwatch"),
         .area = Qt::RightDockWidgetArea,
         .below = kRegistersPaneId,
         .hiddenAtStart = true,
         .createdAtStart = true,
         .objectName = "StopwatchPane",
         .factory =
             [host](QWidget* parent) {
                 return new CStopwatchPane(*host.session, *host.project, host.statusBar, parent);
             }},
    };
}

} // namespace zelt
