// Ends the program right after its main window has painted its first frame,
// printing `message` first, so that the time from launch to a window the
// user can see can be taken from outside (bench/startup.sh; the bare Qt
// window it compares with uses the same probe). The window paints all its
// widgets in one pass when it is first exposed; the exit is queued behind
// that pass, so the frame is complete when the process ends.
//
// Header only, so that the bench's bare window shares it without the IDE's
// libraries. GUI thread only; the probe lives as long as the window.
#pragma once

#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace zelt {

class CFirstFrameProbe final : public QObject {
public:
    CFirstFrameProbe(QWidget* window, const char* message) : QObject(window), message_(message) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !queued_) {
            queued_ = true;
            QMetaObject::invokeMethod(
                this,
                [message = message_] {
                    std::printf("%s\n", message);
                    std::fflush(stdout);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const char* message_;
    bool queued_ = false;
};

} // namespace zelt
