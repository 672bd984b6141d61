// Test support for sessions on the virtual board: the vboard program started
// as a real process on a real pseudo-terminal or local socket, an
// installation folder of its own (IDE/ with the settings file, Cfg/Register,
// Cfg/Fpga), receivers that record the window messages of the run loop, and
// a worker that runs a blocking driver call while the test pumps events.
#pragma once

#include "DriverHarness.h"

#include "debugdriver/interface/DebugEvents.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace driver_test {

// A private folder below /tmp, short enough for socket paths; removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& Path() const { return path_; }
    void Write(const std::string& relative, const std::string& bytes) const;
    std::string Read(const std::string& relative) const;

private:
    std::string path_;
};

// Called when a stopped board reports that the host broke the protocol (its
// exit status 3; the violations are on its standard error). The tests make
// it a test failure; without a handler it is written to standard error.
using BoardViolationHandler = void (*)(const std::string& message);
void SetBoardViolationHandler(BoardViolationHandler handler);

// One vboard process, strict on the wire; stopped, reaped and its exit
// status checked with the object.
class BoardProcess {
public:
    explicit BoardProcess(const std::vector<std::string>& arguments);
    ~BoardProcess();
    static std::string Program();
    // The first line the board printed: its pseudo-terminal or socket path.
    const std::string& Endpoint() const { return endpoint_; }
    bool Exited();
    // Ends the board at once, as a board pulled off its cable or crashing would.
    void Kill();

private:
    void CheckExitStatus(int status) const;

    pid_t pid_ = -1;
    std::string endpoint_;
};

struct PostedMessage {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    std::vector<uint8_t> bytes; // the display samples' own bytes
    bool ownBytes = false;      // wParam pointed at the event's own copy of them
    StopCause cause{};          // why a run ended, for a stop
    int32_t pc = -1;
};

class WindowRecorder : public QObject {
public:
    bool event(QEvent* event) override;
    std::vector<PostedMessage> Messages(uint32_t message) const;

private:
    mutable std::mutex mutex_;
    std::vector<PostedMessage> messages_;
};

// Pumps events until `condition` holds or `seconds` pass.
bool PumpUntil(const std::function<bool()>& condition, int seconds = 30);

enum class Link { Usb, Serial };

struct BoardSetup {
    Link link = Link::Usb;
    std::string chip = "QX101";
    std::vector<std::string> boardArguments; // beyond the link and the chip
    std::string settings;                    // beyond Target and the port
    int target = 0;
    std::string program = "board"; // a fixture's name, or an absolute path without ".hex"
};

// A driver session on a freshly started virtual board.
class HardwareSession {
public:
    HardwareSession(const DriverLibrary& library, const BoardSetup& setup);
    ~HardwareSession();

    CDebugInterface* operator->() const { return info_.driver; }
    CDebugInterface* Driver() const { return info_.driver; }
    TempFolder& Folder() { return folder_; }
    BoardProcess& Board() { return *board_; }
    WindowRecorder& Frame() { return frame_; }
    WindowRecorder& Adc() { return adc_; }
    WindowRecorder& Display() { return display_; }
    std::string Source() const;
    int32_t AddressOf(const std::string& marker) const;
    // Sets a breakpoint row on the marked line.
    void SetBreakpoint(const std::string& marker, int hitCount);

    // Runs `call` on a worker thread, pumping events meanwhile; false when
    // it did not return within the deadline (the worker is then left running).
    bool OnWorker(const std::function<void()>& call, int seconds = 30);

private:
    TempFolder folder_;
    std::unique_ptr<BoardProcess> board_;
    WindowRecorder frame_, adc_, display_;
    DEBUG_CREATE_INFO info_{};
    std::string library_, code_, debug_, chip_;
};

} // namespace driver_test
