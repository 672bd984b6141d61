// Posting and sending window messages to a receiver object.
#include "debugdriver/interface/DebugEvents.h"
#include "debugdriver/interface/WindowMessage.h"
#include "tests/WaitUntil.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

class Receiver : public QObject {
public:
    // Window messages are consumed here and return true, so QObject::event never sees them; every
    // other event goes to the base class unchanged.
    bool event(QEvent* event) override {
        if (CWindowMessageEvent* message = AsWindowMessage(event)) {
            received.push_back({message->Message(), message->WParam(), message->LParam()});
            // Overwritten by each message, so it reports only the last one handled, which in the
            // worker test is the send.
            onThread = QThread::currentThread() == thread();
            // The result is what SendWindowMessage hands back to its caller: WParam 1 gives 101,
            // and WParam 5 gives 105.
            message->SetResult(static_cast<intptr_t>(message->WParam()) + 100);
            return true;
        }
        return QObject::event(event);
    }
    struct Message {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
    };
    std::vector<Message> received;
    bool onThread = false;
};

// Creates a QCoreApplication only when none exists yet and keeps returning that one. argc and argv
// are static because QCoreApplication keeps referring to them for its whole life. Each test calls
// it first, so tests work when run alone or in any order.
QCoreApplication& Application() {
    static int argc = 1;
    static char name[] = "window_message_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application =
        QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return application ? *application : *QCoreApplication::instance();
}

// The receiver lives on the calling thread, so the send is handled before it returns, with no
// event processing in between. A null handle is answered with 0.
TEST(WindowMessageTest, SendOnTheReceiversThreadIsDirect) {
    Application();
    Receiver receiver;
    EXPECT_EQ(SendWindowMessage(HandleOf(&receiver), WM_DEBUG_UPDATE, 1, 0), 101);
    ASSERT_EQ(receiver.received.size(), 1u);
    // 0x08B0 is 0x0400 + 1200, the same number the StopEvent case below expects.
    EXPECT_EQ(receiver.received[0].message, 0x08B0u);
    EXPECT_EQ(SendWindowMessage(nullptr, WM_DEBUG_UPDATE, 1, 0), 0);
}

TEST(WindowMessageTest, PostQueuesAndSendFromAWorkerBlocksUntilHandled) {
    Application();
    Receiver receiver;
    // Written by the worker and read only after the join, which orders the write before the read.
    intptr_t sent = 0;
    std::atomic<bool> workerDone{false};
    std::thread worker([&] {
        // The post is queued before the send on the receiver's thread, so the post is delivered
        // first and lands at index 0.
        PostWindowMessage(HandleOf(&receiver), kWindowMessageBase + 1400, 7, -3);
        sent = SendWindowMessage(HandleOf(&receiver), kWindowMessageBase + 1600, 5, 9);
        workerDone = true;
    });
    // The worker's send waits for this thread to handle it, so the events are
    // processed until the worker is done, whatever happens, and only then is
    // it joined: a join with the send still waiting would never return.
    const auto processEvents = [] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    };
    // The deadline only decides the verdict; the loop after it keeps pumping past the deadline so
    // the join cannot hang.
    const auto deadline = std::chrono::steady_clock::now() + zelt_test::kGenerousDeadline;
    while (!workerDone && std::chrono::steady_clock::now() < deadline)
        processEvents();
    // Taken before the unbounded loop so that a late answer still fails the test.
    const bool doneInTime = workerDone;
    while (!workerDone)
        processEvents();
    worker.join();
    EXPECT_TRUE(doneInTime) << "the worker's send was not answered in time";
    ASSERT_EQ(receiver.received.size(), 2u);
    EXPECT_EQ(receiver.received[0].message, kWindowMessageBase + 1400);
    EXPECT_EQ(receiver.received[0].lParam, -3);
    EXPECT_EQ(receiver.received[1].message, kWindowMessageBase + 1600);
    EXPECT_EQ(sent, 105);
    // The send came from the worker but was handled on the main thread, where the receiver was
    // created.
    EXPECT_TRUE(receiver.onThread);
    // A null handle makes the post fail rather than queue anything.
    EXPECT_FALSE(PostWindowMessage(nullptr, kWindowMessageBase, 0, 0));
}

} // namespace

namespace {

// Keeps the window message number of each debug event in arrival order. For display events it
// reads the bytes as a peer would, through the address in WParam and the count in LParam.
class EventReceiver : public QObject {
public:
    bool event(QEvent* event) override {
        if (const DebugEvent* typed = AsDebugEvent(event)) {
            CWindowMessageEvent* message = AsWindowMessage(event);
            numbers.push_back(message->Message());
            // DebugEvent is a std::variant, so get_if yields the display payload only for that
            // alternative.
            if (const auto* display = std::get_if<DisplayRamEvent>(typed)) {
                // What a peer reading the message's address and count sees.
                const auto* bytes = reinterpret_cast<const uint8_t*>(message->WParam());
                shown.assign(bytes, bytes + message->LParam());
                // True when WParam points into the event's own byte vector, so the data travels
                // with the event and not in the sender's buffer.
                ownCopy = bytes == display->bytes.data();
            }
            return true;
        }
        return QObject::event(event);
    }
    std::vector<uint32_t> numbers;
    std::vector<uint8_t> shown;
    bool ownCopy = false;
};

} // namespace

// Each ADC event kind gets a different number for each of the two values of its first field, so
// the six cases need six distinct numbers. Posting only queues; the single processEvents call
// delivers them in posting order.
TEST(DebugEventTest, EachEventTravelsUnderItsWindowMessageNumber) {
    Application();
    EventReceiver receiver;
    const std::vector<std::pair<DebugEvent, uint32_t>> cases = {
        {StopEvent{StopCause::Breakpoint, 4}, 0x0400u + 1200},
        {AdcSampleEvent{1, 20, 5}, 0x0400u + 1400},
        {AdcCodeEvent{1, 5}, 0x0400u + 1500},
        {DisplayRamEvent{{1, 2}}, 0x0400u + 1600},
        {AdcCodeEvent{2, 5}, 0x0400u + 2100},
        {AdcSampleEvent{2, 20, 5}, 0x0400u + 2200},
    };
    for (const auto& [event, number] : cases)
        ASSERT_TRUE(PostDebugEvent(HandleOf(&receiver), event));
    // Nothing is queued for a null handle, so the count below still equals the number of cases.
    EXPECT_FALSE(PostDebugEvent(nullptr, StopEvent{}));
    QCoreApplication::processEvents();
    ASSERT_EQ(receiver.numbers.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(receiver.numbers[i], cases[i].second) << i;
}

TEST(DebugEventTest, DisplayBytesAreCopiedWhenPostedNotWhenDelivered) {
    Application();
    EventReceiver receiver;
    // Held by a unique_ptr so that the reset below frees the buffer before delivery.
    auto buffer = std::make_unique<std::vector<uint8_t>>(std::vector<uint8_t>{0x3F, 0x06, 0x07});
    PostDebugEvent(HandleOf(&receiver), DisplayRamEvent{*buffer});
    // The sender's buffer changes and goes before the event is delivered.
    (*buffer)[0] = 0x00;
    buffer.reset();
    QCoreApplication::processEvents();
    // The original bytes arrive although the buffer was changed and freed, so the copy was made
    // when posting.
    EXPECT_EQ(receiver.shown, (std::vector<uint8_t>{0x3F, 0x06, 0x07}));
    EXPECT_TRUE(receiver.ownCopy);
}
