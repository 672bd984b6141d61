// The images of the frame's toolbar buttons, menu items, panes and the
// target-state animation, drawn in code so that they scale with the screen.
#pragma once

#include "ide/shell/CommandIds.h"

#include <QIcon>
#include <QPixmap>
#include <vector>

namespace zelt {

class CIconFactory {
public:
    // Icon of a command; a null icon for commands without one.
    static QIcon CommandIcon(CommandId id);
    // Icon of a docking pane, by the pane's control identifier.
    static QIcon PaneIcon(int paneId);
    // Frames of the target-state animation, 22 pixels wide each.
    static std::vector<QPixmap> RunningFrames();
    static std::vector<QPixmap> SleepingFrames();
    // The caption bar's bitmap and the about box's logo.
    static QPixmap Logo(int size);
};

} // namespace zelt
