// The real state of the keyboard's Caps Lock, Num Lock and Scroll Lock, for
// the status bar's CAP, NUM and SCRL panes. Read from the X server's keyboard
// indicators; where there is none (Wayland, offscreen) the state is unknown
// and the frame keeps counting the lock keys it sees. GUI thread only.
#pragma once

namespace zelt {

class CKeyboardLocks {
public:
    // False when the state cannot be read; the flags are then unchanged.
    static bool Read(bool* capsLock, bool* numLock, bool* scrollLock);
};

} // namespace zelt
