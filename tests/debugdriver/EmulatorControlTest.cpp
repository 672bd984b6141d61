// The emulator's driver object linked in directly, so that the user's
// answers can be given: a sleeping chip of the sleep-warning list is only
// stopped with the user's consent. Runs against the virtual board over the
// virtual USB link; also the read remap of the saved registers.
#include "DirectDriver.h"
#include "HardwareHarness.h"

#include "debugdriver/CDebug.h"
#include "debugdriver/CDriverDialogs.h"
#include "debugdriver/DriverSettings.h"
#include "debugdriver/interface/WindowMessage.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <thread>

using namespace driver_test;

namespace {

// A board that saw the driver break the protocol fails the test that used it.
[[maybe_unused]] const bool strictBoard =
    (SetBoardViolationHandler([](const std::string& message) { ADD_FAILURE() << message; }), true);

// The user: answers the sleep question from a list and counts the questions;
// accepts the download settings unless told otherwise.
class ScriptedUser : public CDriverDialogs {
public:
    bool ConfirmDownloadSettings(WindowHandle) override {
        ++downloadQuestions;
        return acceptDownload;
    }
    std::atomic<bool> acceptDownload{true};
    std::atomic<int> downloadQuestions{0};
    std::unique_ptr<CProgressSink> OpenProgress(WindowHandle) override { return nullptr; }
    bool ConfirmStopWhileSleeping(WindowHandle) override {
        std::lock_guard<std::mutex> lock(mutex_);
        ++questions_;
        if (answers_.empty())
            return true;
        const bool answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    void Answer(std::deque<bool> answers) { answers_ = std::move(answers); }
    int Questions() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return questions_;
    }

private:
    mutable std::mutex mutex_;
    std::deque<bool> answers_;
    int questions_ = 0;
};

// A driver object on a virtual board, without the library around it.
class DirectSession {
public:
    explicit DirectSession(const std::string& chip)
        : board_({"--usb", folder_.Path() + "/u", "--chip", chip}), chip_(chip) {
        setenv("ZELTM16_USB_SOCKET", board_.Endpoint().c_str(), 1);
        info_.chipName = chip_.c_str();
        PrepareDirectDriver(debug_, info_, folder_, "Target = 0\r\nnPortType = 3\r\nVerify = 0\r\n",
                            frame_);
    }
    ~DirectSession() {
        if (debug_.IsOpen())
            debug_.Close(-1);
        unsetenv("ZELTM16_USB_SOCKET");
    }
    CDebug& Debug() { return debug_; }
    int32_t AddressOf(const std::string& marker) {
        LINE_LOCATION location{};
        const std::string source = FixturePath("board.asm");
        return debug_.FindLine(source.c_str(), MarkerLine(source, marker), &location) == 0
                   ? location.address
                   : -1;
    }

private:
    TempFolder folder_;
    BoardProcess board_;
    std::string chip_;
    WindowRecorder frame_;
    DEBUG_CREATE_INFO info_{};
    CDebug debug_;
};

class EmulatorControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "emulator_test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        CDriverDialogs::Install(&user);
        OutputRecorder::Clear();
    }
    void TearDown() override { CDriverDialogs::Install(nullptr); }
    ScriptedUser user;
};

// Cancel in the download settings: nothing is downloaded and no session is
// left open.
TEST_F(EmulatorControlTest, RejectingTheDownloadSettingsOpensNoSession) {
    user.acceptDownload = false;
    DirectSession session("QX101");
    CDebug& debug = session.Debug();
    EXPECT_NE(debug.Open(0), 1) << OutputRecorder::Joined();
    EXPECT_EQ(user.downloadQuestions, 1);
    EXPECT_FALSE(debug.IsOpen());
}

TEST_F(EmulatorControlTest, StoppingASleepingChipAsksFirstOnlyForTheWarningChips) {
    struct Case {
        const char* chip;
        int questions; // asked before the stop goes ahead
    };
    for (const Case c : {Case{"QX107", 2}, Case{"QX101", 0}}) {
        SCOPED_TRACE(c.chip);
        user.Answer({false, true}); // Cancel, then OK
        const int before = user.Questions();
        DirectSession session(c.chip);
        CDebug& debug = session.Debug();
        ASSERT_EQ(debug.Open(0), 1) << OutputRecorder::Joined();
        ASSERT_EQ(debug.SetPC(session.AddressOf("sleep")), 1);
        std::atomic<int32_t> pc{-2};
        std::thread worker([&] { pc = debug.Run(0); });
        ASSERT_TRUE(PumpUntil([&] { return debug.IsSleeping(); }));
        debug.Halt(0);
        if (c.questions > 0) {
            // Cancelled: the chip sleeps on and the run goes on.
            ASSERT_TRUE(PumpUntil([&] { return user.Questions() == before + 1; }));
            EXPECT_TRUE(debug.IsSleeping());
            EXPECT_TRUE(debug.IsRunning());
            debug.Halt(0);
        }
        ASSERT_TRUE(PumpUntil([&] { return !debug.IsRunning(); }));
        worker.join();
        EXPECT_GE(pc.load(), 0) << OutputRecorder::Joined();
        EXPECT_EQ(user.Questions() - before, c.questions);
        EXPECT_EQ(debug.State().LastStopReason(), StopReason::Halted);
    }
}

TEST_F(EmulatorControlTest, ClosingStopsASleepingWarningChipWithoutAsking) {
    user.Answer({false});
    DirectSession session("QX107");
    CDebug& debug = session.Debug();
    ASSERT_EQ(debug.Open(0), 1) << OutputRecorder::Joined();
    ASSERT_EQ(debug.SetPC(session.AddressOf("sleep")), 1);
    std::atomic<bool> ended{false};
    std::thread worker([&] {
        debug.Run(0);
        ended = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return debug.IsSleeping(); }));
    debug.Close(-1);
    ASSERT_TRUE(PumpUntil([&] { return ended.load(); }));
    worker.join();
    EXPECT_EQ(user.Questions(), 0);
    EXPECT_EQ(debug.IsOpen(), 0);
    EXPECT_EQ(debug.State().LastStopReason(), StopReason::Closed);
}

TEST_F(EmulatorControlTest, SavedRegistersAreReadFromTheirCopiesAndWrittenToThemselves) {
    DirectSession session("QX101");
    CDebug& debug = session.Debug();
    ASSERT_EQ(debug.Open(0), 1) << OutputRecorder::Joined();
    struct Case {
        const char* name;
        int32_t address;
        int32_t copy;
    };
    for (const Case c :
         {Case{"BSR", 0xFE0, 0xF54}, Case{"WREG", 0xFE8, 0xF55}, Case{"STATUS", 0xFD8, 0xF56}}) {
        SCOPED_TRACE(c.name);
        // The copy changed behind the register's back: a read shows the copy.
        const uint8_t copy = 0x07;
        ASSERT_EQ(debug.WriteMemory(kInternalData, c.copy, 1, &copy), 0);
        DATA_CELL cell;
        cell.name = c.name;
        cell.address = c.address;
        ASSERT_EQ(debug.ReadRegister(&cell), 0) << OutputRecorder::Joined();
        EXPECT_EQ(cell.value, 0x07);
        // A write reaches the register itself (and the board's copy follows it).
        cell.value = 0x05;
        ASSERT_EQ(debug.WriteRegister(&cell), 0);
        uint8_t copyAfter = 0;
        ASSERT_EQ(debug.ReadMemory(kInternalData, c.copy, 1, &copyAfter), 0);
        EXPECT_EQ(copyAfter, 0x05);
    }
}

} // namespace
