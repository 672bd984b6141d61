// The emulator's driver object linked in directly, so that the user's
// answers can be given: a sleeping chip of the sleep-warning list is only
// stopped with the user's consent. Runs against the virtual board over the
// virtual USB link; also the read remap of the saved registers.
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

// The user: answers the sleep question from a list and counts the questions.
class ScriptedUser : public CDriverDialogs {
public:
    bool ConfirmDownloadSettings(WindowHandle) override { return true; }
    std::unique_ptr<CProgressSink> OpenProgress(WindowHandle) override { return nullptr; }
    bool ConfirmStopWhileSleeping(WindowHandle) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_questions;
        if (m_answers.empty())
            return true;
        const bool answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    void Answer(std::deque<bool> answers) { m_answers = std::move(answers); }
    int Questions() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_questions;
    }

private:
    mutable std::mutex m_mutex;
    std::deque<bool> m_answers;
    int m_questions = 0;
};

// A driver object on a virtual board, without the library around it.
class DirectSession {
public:
    explicit DirectSession(const std::string& chip)
        : m_board({"--usb", m_folder.Path() + "/u", "--chip", chip}), m_chip(chip) {
        setenv("ZELTM16_USB_SOCKET", m_board.Endpoint().c_str(), 1);
        m_folder.Write("IDE/ZELTMicroDebug.ini", "Target = 0\r\nnPortType = 3\r\nVerify = 0\r\n");
        driver::SettingsFilePath() = m_folder.Path() + "/IDE/ZELTMicroDebug.ini";
        driver::ReadSettings();
        m_info.chipName = m_chip.c_str();
        m_info.frameWindow = HandleOf(&m_frame);
        m_debug.m_output = &OutputRecorder::Record;
        m_debug.m_driverLibraryPath = m_folder.Path() + "/IDE/libZELTM16Debug.so";
        m_debug.m_codeFilePath = FixturePath("board.hex");
        m_debug.m_debugFilePath = FixturePath("board.cod");
        m_debug.m_frameWindow = m_info.frameWindow;
        m_debug.SetCreateInfo(&m_info);
    }
    ~DirectSession() {
        if (m_debug.IsOpen())
            m_debug.Close(-1);
        unsetenv("ZELTM16_USB_SOCKET");
    }
    CDebug& Debug() { return m_debug; }
    int32_t AddressOf(const std::string& marker) {
        LINE_LOCATION location{};
        const std::string source = FixturePath("board.asm");
        return m_debug.FindLine(source.c_str(), MarkerLine(source, marker), &location) == 0
                   ? location.address
                   : -1;
    }

private:
    TempFolder m_folder;
    BoardProcess m_board;
    std::string m_chip;
    WindowRecorder m_frame;
    DEBUG_CREATE_INFO m_info{};
    CDebug m_debug;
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
