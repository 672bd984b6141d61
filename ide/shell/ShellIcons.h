// The shell's own pictures from its SVG resources: the frames of the
// target-state animation and the application's logo. Commands and panes
// bring their icons with their declarations (CommandDecl, PaneDecl). The
// frames, and the logo at the sizes the window draws it at, were baked when
// the program was built (zelt_add_icons() in ide/shell/CMakeLists.txt).
//
// GUI thread only (they make pixmaps).
#pragma once

#include <QIcon>
#include <QPixmap>

#include <vector>

namespace zelt {

// Frames of the target-state animation, 22 by 16 pixels each.
std::vector<QPixmap> RunningFrames();
std::vector<QPixmap> SleepingFrames();
// The caption bar's bitmap, the about box's logo and the window icon, exactly
// `size` pixels square.
QPixmap Logo(int size);

} // namespace zelt
