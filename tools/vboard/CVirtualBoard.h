// The machine behind the virtual board: a chip on the project's simulator
// core with the board's debug monitor around it (run, halt, step, reset, the
// eight hardware breakpoints, the status byte, the saved copies of BSR, WREG
// and STATUS), the ADC feed, and for an OTP writer a program memory kept in
// a file whose bits only go from 1 to 0.
//
// The protocol thread calls the public operations; the core runs on an
// executor thread of its own, and the feeder thread writes ADC results.
// Every access to the machine pauses the run and resumes it afterwards.
#pragma once

#include "simulator/CCore.h"
#include "tools/vboard/CSignalSource.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

class CVirtualBoard {
public:
    static constexpr uint32_t kOtpBytes = 0x4000;
    static constexpr uint16_t kSavedBsr = 0x0F54;
    static constexpr uint16_t kSavedWreg = 0x0F55;
    static constexpr uint16_t kSavedStatus = 0x0F56;

    struct Setup {
        std::string chip;
        uint32_t programSize = 0x4000;
        uint16_t adcAddress = 0xFFFF;
        int adcChannels = 0;
        bool extendedInstructions = false;
        std::string otpFile; // empty: an emulator board
        bool hasSignal = false;
        CSignalSource signal;
        double rate = 10;                    // ADC samples per second
        std::optional<uint32_t> corruptRead; // read back with its bits inverted
    };

    explicit CVirtualBoard(Setup setup);
    ~CVirtualBoard();
    CVirtualBoard(const CVirtualBoard&) = delete;
    CVirtualBoard& operator=(const CVirtualBoard&) = delete;

    // False with `error` when the OTP file cannot be used.
    bool Start(std::string& error);

    bool IsOtpWriter() const { return !setup_.otpFile.empty(); }

    void Run();
    void Halt();
    void Reset();
    void Step();
    uint32_t ReadPC();
    void WritePC(uint32_t pc);
    void SetBreakpoint(int channel, uint32_t address);
    void ClearBreakpoint(int channel);
    // The status byte; reading it clears the new-ADC bits.
    uint8_t ReadStatus();
    // A register as the monitor's special-register read gives it: the status
    // byte at its data address, and an ADC result whole: reading its high
    // byte latches the other two, so that three single reads never mix two
    // conversions.
    uint8_t ReadMonitorRegister(uint16_t address);
    // Bytes of program memory the host may address.
    uint32_t ProgramBytes() const { return IsOtpWriter() ? kOtpBytes : setup_.programSize; }
    uint8_t ReadData(uint16_t address);
    // `count` bytes from `address` on, all read at one instant: a block read
    // never mixes the bytes of two ADC results.
    std::vector<uint8_t> ReadDataBlock(uint16_t address, size_t count);
    void WriteData(uint16_t address, uint8_t value);
    uint8_t ReadProgram(uint32_t address);
    void WriteProgram(uint32_t address, uint8_t value);

private:
    void ExecutorLoop();
    void FeederLoop();
    // Runs `access` with the core idle, then lets a run go on.
    void WithCoreIdle(const std::function<void()>& access);
    // Called with the lock held and the core idle.
    void StopRunLocked(std::unique_lock<std::mutex>& lock);
    void SaveMonitorCopies();
    bool AtHardwareBreakpoint();
    void FeedAdc();
    void SaveOtp();
    // The ADC channel (0 or 1) whose result holds `address`, or -1.
    int AdcChannelAt(uint16_t address) const;

    Setup setup_;
    pemsim::CCore core_;
    std::vector<uint8_t> otp_;

    std::mutex mutex_;
    std::condition_variable changed_;
    bool wantRun_ = false; // the board runs the target
    bool inRun_ = false;   // the executor is inside the core's run
    bool boardSleeping_ = false;
    int pauses_ = 0;
    bool resumeAfterPause_ = false;
    bool quit_ = false;
    uint32_t breakpoints_[8];
    std::atomic<uint8_t> newAdcBits_{0};
    // The latched result of each ADC channel, high byte first, and how many
    // of its bytes are still to be read from the latch.
    uint8_t adcLatch_[2][3] = {};
    int adcLatchLeft_[2] = {0, 0};
    std::thread executor_;
    std::thread feeder_;
};
