// Answers a message box from the event loop, so that a box opened by exec()
// inside the call that follows is answered too. The answer belongs to the
// test that asked for it: once that test has ended it stops looking (a later
// test's box is left alone), and a box that has not come by the deadline
// fails the test instead of being waited for forever. GUI thread only.
#pragma once

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>

namespace zelt::test {

// Answers the first box `find` returns with `button` and keeps its text in
// `text` (when given).
inline void AnswerMessageBox(std::function<QMessageBox*()> find, QMessageBox::StandardButton button,
                             QString* text = nullptr,
                             std::chrono::milliseconds deadline = std::chrono::seconds(60)) {
    const ::testing::TestInfo* owner = ::testing::UnitTest::GetInstance()->current_test_info();
    const QDeadlineTimer until(deadline);
    // Left to the event loop when done: it may be inside the box's own loop.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [=] {
        const auto finish = [timer] {
            timer->stop();
            timer->deleteLater();
        };
        if (::testing::UnitTest::GetInstance()->current_test_info() != owner)
            return finish();
        QMessageBox* box = find();
        if (!box) {
            if (until.hasExpired()) {
                ADD_FAILURE() << "no message box came to be answered";
                finish();
            }
            return;
        }
        finish();
        if (text)
            *text = box->text();
        if (QAbstractButton* answer = box->button(button))
            answer->click();
        else
            box->done(button);
    });
    timer->start();
}

} // namespace zelt::test
