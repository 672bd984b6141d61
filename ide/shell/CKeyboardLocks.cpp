/*
 * Reads the lock-key indicators from the X server through the XKB extension when the build has X11
 * support and the application runs on the xcb platform; otherwise it only reports failure.
 */
#include "ide/shell/CKeyboardLocks.h"

#include <QGuiApplication>

#if defined(ZELT_HAVE_X11) && QT_CONFIG(xcb)
#include <X11/XKBlib.h>
#define ZELT_READ_X11_LOCKS 1
#endif

namespace zelt {

bool CKeyboardLocks::Read(bool* capsLock, bool* numLock, bool* scrollLock) {
#ifdef ZELT_READ_X11_LOCKS
    // This is null off the xcb platform, so an X11 build still reports failure there at run time.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    const auto indicator = [display](const char* name, bool* on) {
        Bool state = False;
        // Passing True for only_if_exists makes XInternAtom return None for an indicator name the
        // server does not know, instead of creating that name.
        const Atom atom = XInternAtom(display, name, True);
        if (atom == None || !XkbGetNamedIndicator(display, atom, nullptr, &state, nullptr, nullptr))
            return false;
        *on = state != False;
        return true;
    };
    bool caps = false, num = false, scroll = false;
    if (!indicator("Caps Lock", &caps) || !indicator("Num Lock", &num))
        return false;
    indicator("Scroll Lock", &scroll); // many keyboards have none
    *capsLock = caps;
    *numLock = num;
    *scrollLock = scroll;
    return true;
#else
    (void)capsLock;
    (void)numLock;
    (void)scrollLock;
    return false;
#endif
}

} // namespace zelt
