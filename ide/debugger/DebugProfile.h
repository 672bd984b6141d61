// The framework profile ("ZELTMicro") where the debugger keeps the visible
// panes, the watch grid's column widths and the memory dialog's last
// choices, under the section "Settings". GUI thread.
#pragma once

#include <QSettings>

namespace zelt {

inline QSettings DebugProfile() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ZELTMicro"),
                     QStringLiteral("ZELTM16"));
}

} // namespace zelt
