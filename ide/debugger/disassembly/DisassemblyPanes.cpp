/*
 * Declares the Disassembly pane to the frame as a single table entry: docked on the right, tabbed
 * with the Registers pane and hidden at start.
 */
#include "ide/debugger/disassembly/DisassemblyPanes.h"

#include "ide/debugger/disassembly/CDisassemblyPane.h"

namespace zelt {

PaneTable DisassemblyPanes(const DebugPaneHost& host) {
    return {
        {.id = kDisassemblyPaneId,
         .context = "zelt::CDisassemblyPane",
         .title = QT_TRANSLATE_NOOP("zelt::CDisassemblyPane", "Disassembly"),
         .area = Qt::RightDockWidgetArea,
         .tabWith = kRegistersPaneId,
         .hiddenAtStart = true,
         .objectName = "DisassemblyPane",
         .factory =
             [host](QWidget* parent) {
                 // The factory copies host, so the session and the chip's two queries are still
                 // there when the pane is first built.
                 return new CDisassemblyPane(*host.session,
                                             {host.programBytes, host.extendedFamily}, parent);
             }},
    };
}

} // namespace zelt
