// Helpers of the debugging panes' GUI tests beyond those every GUI test
// shares (UiTestSupport.h): answering message boxes as a user would, and a
// private temporary folder.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "tests/ide/project/ui/UiTestSupport.h"

#include <functional>
#include <memory>

namespace zelt::test {

inline QMessageBox* VisibleMessageBox() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

// Answers the next message box shown (modal or not) with `button` and keeps
// its text in `text`. Works for boxes opened by exec() inside the call that
// follows, since the answer comes from the event loop.
inline void AnswerNextBox(QMessageBox::StandardButton button, QString* text = nullptr) {
    AnswerMessageBox(VisibleMessageBox, button, text);
}

// Waits for a message box shown with open(), closes it, returns its text.
inline QString TakeShownBox() {
    QString text;
    WaitFor([] { return VisibleMessageBox() != nullptr; });
    if (QMessageBox* box = VisibleMessageBox()) {
        text = box->text();
        box->done(QMessageBox::Ok);
        box->hide();
    }
    return text;
}

} // namespace zelt::test
