// The window's layout as the profile keeps it: the frame's geometry, the
// docks' and toolbars' places (saved under the panes' object names), the
// status bar, and the user's own toolbars with their commands.
#include "ide/shell/CFrm.h"

#include "ide/shell/CApp.h"

#include <QAction>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace zelt {

// Reads the "Settings" group of the profile. When no stored geometry can be restored, the window
// falls back to 1280 by 820. User toolbars are rebuilt before restoreState because that call
// places toolbars by object name and can only place bars that already exist.
void CFrm::RestoreLayout() {
    QSettings settings = CApp::Profile();
    settings.beginGroup(QStringLiteral("Settings"));
    if (!restoreGeometry(settings.value(QStringLiteral("FrameGeometry")).toByteArray()))
        resize(1280, 820);
    const QStringList userBars = settings.value(QStringLiteral("UserToolbars")).toStringList();
    for (const QString& entry : userBars) {
        // Each entry has the form title|index|index. For example, "Mine|3|7" makes a bar titled
        // Mine that holds actions_[3] and actions_[7]. Indices outside 0..Count-1 are skipped.
        const QStringList parts = entry.split(QLatin1Char('|'));
        QToolBar* bar = AddUserToolBar(parts.value(0));
        for (const QString& id : parts.mid(1)) {
            const int index = id.toInt();
            if (index >= 0 && index < static_cast<int>(CommandId::Count))
                bar->addAction(actions_[index]);
        }
    }
    restoreState(settings.value(QStringLiteral("FrameState")).toByteArray());
    statusBar()->setVisible(settings.value(QStringLiteral("StatusBar"), true).toBool());
    settings.endGroup();
}

// Writes the same keys that RestoreLayout reads, in the same title|index format.
void CFrm::SaveLayout() {
    QSettings settings = CApp::Profile();
    settings.beginGroup(QStringLiteral("Settings"));
    settings.setValue(QStringLiteral("FrameGeometry"), saveGeometry());
    settings.setValue(QStringLiteral("FrameState"), saveState());
    settings.setValue(QStringLiteral("StatusBar"), statusBar()->isVisible());
    QStringList userBars;
    for (QToolBar* bar : userBars_) {
        QStringList parts{bar->windowTitle()};
        for (QAction* action : bar->actions()) {
            // An action missing from actions_ gives the end position, and the Count check drops it
            // as long as actions_ has at most Count entries.
            const int index = static_cast<int>(std::find(actions_.begin(), actions_.end(), action) -
                                               actions_.begin());
            if (index < static_cast<int>(CommandId::Count))
                parts << QString::number(index);
        }
        userBars << parts.join(QLatin1Char('|'));
    }
    settings.setValue(QStringLiteral("UserToolbars"), userBars);
    settings.endGroup();
}

QToolBar* CFrm::AddUserToolBar(const QString& title) {
    auto* bar = new QToolBar(title, this);
    // The name comes from the number of bars at creation time: the first bar is UserToolbar1.
    // Because RestoreLayout recreates bars in their saved order, the names match the ones
    // saveState stored.
    bar->setObjectName(QStringLiteral("UserToolbar%1").arg(userBars_.size() + 1));
    bar->setIconSize(QSize(16, 16));
    addToolBar(Qt::TopToolBarArea, bar);
    userBars_ << bar;
    return bar;
}

void CFrm::RemoveUserToolBar(QToolBar* bar) {
    userBars_.removeAll(bar);
    removeToolBar(bar);
    // deleteLater defers destruction to the event loop, so this is safe to call from a handler
    // running inside the bar itself.
    bar->deleteLater();
}

} // namespace zelt
