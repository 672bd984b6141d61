// Control of the emulator board (and the OTP writer's link): the chip's
// table values, the watch list from its segment map file, the board's
// commands as register frames over the byte channel, identification and the
// board configuration frames, and the run loop that watches a running target
// and feeds the IDE's ADC, status-bar and display panes.
//
// Owned by the emulator and OTP-writer back ends. Commands run on the
// caller's thread and never overlap; the run loop runs on the thread that
// started the run and is stopped through the session's stop request.
#pragma once

#include "debugdriver/BoardFiles.h"
#include "debugdriver/CSessionState.h"
#include "debugdriver/DriverSettings.h"
#include "debugdriver/interface/DebugRecords.h"
#include "debugdriver/link/CHostLink.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What the run loop needs from the session around it. The handles are the
// creation record's: the IDE's receivers of the events (DebugEvents.h); a
// null sample handle means the IDE does not want that sample.
struct RunLoopContext {
    CSessionState& session;
    DEBUG_BP* breakpoints; // the driver's 256-row table
    Output output;
    WindowHandle frameWindow;   // ADC codes for the status bar, the sleep question
    WindowHandle adcWindow1;    // samples of the first ADC channel
    WindowHandle adcWindow2;    // samples of the second ADC channel
    WindowHandle displayWindow; // display-RAM bytes
};

class CEmuDebugCtrl {
public:
    static constexpr uint16_t kStatusAddress = 0x0E0A;
    static constexpr int kHardwareBreakpoints = 8;
    static constexpr size_t kMaxConfigurationBytes = 2100000;

    // Status byte bits.
    static constexpr uint8_t kStatusHalted = 0x01; // clear while running
    static constexpr uint8_t kStatusSleeping = 0x02;
    static constexpr uint8_t kStatusNewAdc = 0x10;
    static constexpr uint8_t kStatusNewAdc2 = 0x40;

    CEmuDebugCtrl();
    virtual ~CEmuDebugCtrl();

    // The chip named in the creation record and the installation folder
    // (with a trailing '/') below which Cfg/Register and Cfg/Fpga lie.
    void SetChip(const std::string& chip, const std::string& installFolder);
    void SetLinkSettings(const driver::DriverSettings& settings);

    const std::string& Chip() const { return chip_; }
    uint16_t AdcAddress() const { return adcAddress_; }
    uint16_t ProgramSize() const { return programSize_; }
    uint8_t BoardKind() const { return boardKind_; }
    const driver::WatchList& Watches() const { return watches_; }
    uint16_t RemapForRead(uint16_t address) const;

    CHostLink& Link() { return link_; }
    std::string LastError() const { return link_.LinkErrorText(); }

    // Connecting and the board's identity.
    bool Connect(Output output, int connectingText, int failedText, int connectedText);
    void Disconnect();
    bool Identify();
    uint8_t LastIdentification() const { return lastIdentification_; }
    bool NeedsConfiguration() const { return lastIdentification_ == 0x50; }
    bool ConfigureBoard();
    // After a configuration: up to four waits of 500 ms for the board to
    // answer as configured (0xF5).
    void WaitUntilConfigured();

    // Board commands.
    bool Halt();
    bool ResetTarget();
    bool Step();
    bool Run();
    bool ReadPC(int32_t& pc);
    bool WritePC(int32_t pc);
    bool ReadSpecialRegister(uint16_t address, uint8_t& value);
    bool WriteSpecialRegister(uint16_t address, uint8_t value);
    bool SetHardwareBreakpoint(int index, int32_t address);
    bool ClearHardwareBreakpoint(int index);
    bool ClearAllBreakpoints();
    bool ReadData(uint16_t address, uint8_t& value);
    bool WriteData(uint16_t address, uint8_t value);
    bool ReadProgramByte(uint32_t address, uint8_t& value);
    bool WriteProgramByte(uint32_t address, uint8_t value);
    bool WriteProgramBlock(uint32_t address, const uint8_t* bytes, size_t count);
    bool ReadProgramBlock(uint32_t address, uint8_t* buffer, size_t count);
    bool ReadDataBlock(uint16_t address, uint8_t* buffer, size_t count);
    bool ReadStatus(uint8_t& status);
    bool ReadAdcValue(int channel, uint32_t& value);
    // The watch list's registers into the sample buffer; the count of bytes read.
    size_t SampleRegisters();

    // Runs the target until it stops; false when the link failed.
    bool RunLoop(RunLoopContext& context);

    // The last display-RAM sample (its bytes go out by value in each event).
    const std::vector<uint8_t>& Samples() const { return samples_; }

private:
    // The registers a command frame sets before its execute byte; a register
    // left empty is not sent.
    struct Registers {
        std::optional<uint32_t> address{}; // 0x22, 0x23 and, for program addresses, 0x24
        bool programAddress = false;
        std::optional<uint8_t> data{};  // 0x25
        std::optional<uint8_t> data2{}; // 0x26
    };
    // A write the board confirms only by answering the next identification.
    bool SendAndIdentify(uint8_t function, const Registers& registers);
    bool SendCommand(uint8_t function, const Registers& registers);
    bool ReadBlockByteByByte(uint8_t function, uint32_t address, bool programAddress,
                             uint8_t* buffer, size_t count);
    bool ReadBlockInOneCommand(uint8_t function, uint32_t address, bool programAddress,
                               uint8_t* buffer, size_t count);
    bool ReadRegister(uint8_t prefix, uint8_t& value);
    bool ReadSpecialBlock(uint16_t address, uint8_t* buffer, uint8_t count);
    bool ExpectAcknowledge();
    bool ExchangeFrame(const std::vector<uint8_t>& request, uint8_t function,
                       uint8_t* exceptionCode);
    bool SendConfigurationFrame(uint8_t function, const std::vector<uint8_t>& payload,
                                int timeoutMs);
    bool LoadConfiguration(driver::BoardConfigEntry& entry);
    void SetUsbTimeouts(int milliseconds);
    bool PollStatus(RunLoopContext& context, uint8_t& status);
    enum class HaltOutcome { Finished, Resumed, Failed };
    HaltOutcome HandleHalt(RunLoopContext& context);
    bool HandleStopRequest(RunLoopContext& context, bool sleeping);
    void PostSamples(RunLoopContext& context, uint8_t status);

    CHostLink link_;
    std::string chip_;
    std::string installFolder_;
    driver::WatchList watches_;
    std::map<uint16_t, uint16_t> readRemap_;
    uint16_t adcAddress_;
    uint16_t programSize_;
    uint8_t boardKind_ = 1;
    uint8_t lastIdentification_ = 0;
    std::vector<uint8_t> configuration_;
    std::vector<uint8_t> samples_;

    // The run loop's ADC bookkeeping.
    uint32_t adcValue_[2] = {0, 0};
    int64_t adcTick_[2] = {0, 0};
    int64_t adcInterval_[2] = {0, 0};
    bool firstSample_[2] = {true, true};
    int statusRetries_ = 0; // failed status reads in this run
};
