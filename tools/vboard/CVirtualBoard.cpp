#include "tools/vboard/CVirtualBoard.h"

#include "simulator/SfrAddress.h"

#include <chrono>
#include <fstream>

namespace {

constexpr uint32_t kNoBreakpoint = 0xFFFFFFFF;
constexpr uint16_t kSleepWord = 0x0003;
constexpr uint8_t kStatusHalted = 0x01;
constexpr uint8_t kStatusSleeping = 0x02;
constexpr uint8_t kStatusNewAdc = 0x10;
constexpr uint8_t kStatusNewAdc2 = 0x40;

} // namespace

CVirtualBoard::CVirtualBoard(Setup setup) : m_setup(std::move(setup)) {
    for (uint32_t& address : m_breakpoints)
        address = kNoBreakpoint;
}

CVirtualBoard::~CVirtualBoard() {
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_quit = true;
        m_wantRun = false;
        StopRunLocked(lock);
    }
    m_changed.notify_all();
    if (m_executor.joinable())
        m_executor.join();
    if (m_feeder.joinable())
        m_feeder.join();
    m_core.Close();
}

bool CVirtualBoard::Start(std::string& error) {
    if (IsOtpWriter()) {
        m_otp.assign(kOtpBytes, 0xFF);
        std::ifstream file(m_setup.otpFile, std::ios::binary);
        if (file)
            file.read(reinterpret_cast<char*>(m_otp.data()), kOtpBytes);
        if (!std::ofstream(m_setup.otpFile, std::ios::binary | std::ios::app)) {
            error = "cannot write the OTP file " + m_setup.otpFile;
            return false;
        }
        SaveOtp();
        return true;
    }
    TargetConfig config{static_cast<int32_t>(m_setup.programSize),
                        m_setup.extendedInstructions ? 1 : 0};
    if (!m_core.Open(config)) {
        error = "cannot allocate the program memory";
        return false;
    }
    m_executor = std::thread([this] { ExecutorLoop(); });
    if (m_setup.hasSignal && m_setup.adcAddress <= 0x0FFF && m_setup.rate > 0)
        m_feeder = std::thread([this] { FeederLoop(); });
    return true;
}

// --- Run control ------------------------------------------------------------

void CVirtualBoard::ExecutorLoop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (true) {
        m_changed.wait(lock,
                       [&] { return m_quit || (m_wantRun && m_pauses == 0 && !m_boardSleeping); });
        if (m_quit)
            return;
        // Back from a pause on a breakpoint's address: that is an arrival.
        if (m_resumeAfterPause && AtHardwareBreakpoint()) {
            m_wantRun = false;
            m_resumeAfterPause = false;
            SaveMonitorCopies();
            continue;
        }
        m_inRun = true;
        lock.unlock();
        m_core.Run();
        lock.lock();
        m_inRun = false;
        m_changed.notify_all();
        if (m_pauses > 0 && m_wantRun) {
            // Stopped for an access: a sleeping chip stays asleep meanwhile.
            m_resumeAfterPause = true;
            continue;
        }
        if (m_wantRun) {
            // The run ended by itself: a breakpoint or an instruction it could not execute.
            m_wantRun = false;
            SaveMonitorCopies();
        }
    }
}

void CVirtualBoard::StopRunLocked(std::unique_lock<std::mutex>& lock) {
    while (m_inRun) {
        if (m_core.IsAsleep())
            m_boardSleeping = m_wantRun;
        m_core.RequestStop();
        m_changed.wait_for(lock, std::chrono::milliseconds(1));
    }
}

void CVirtualBoard::WithCoreIdle(const std::function<void()>& access) {
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_pauses;
    StopRunLocked(lock);
    access();
    --m_pauses;
    lock.unlock();
    m_changed.notify_all();
}

bool CVirtualBoard::AtHardwareBreakpoint() {
    m_core.pc.FoldPclCell();
    const uint32_t pc = m_core.pc.Read();
    for (const uint32_t address : m_breakpoints)
        if (address == pc)
            return true;
    return false;
}

void CVirtualBoard::SaveMonitorCopies() {
    m_core.ram.WriteRaw(kSavedBsr, m_core.ram.ReadRaw(pemsim::sfr::kBSR));
    m_core.ram.WriteRaw(kSavedWreg, m_core.ram.ReadRaw(pemsim::sfr::kWREG));
    m_core.ram.WriteRaw(kSavedStatus, m_core.ram.ReadRaw(pemsim::sfr::kSTATUS));
}

void CVirtualBoard::Run() {
    if (IsOtpWriter())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_wantRun = true;
        m_boardSleeping = false;
        m_resumeAfterPause = false;
    }
    m_changed.notify_all();
}

void CVirtualBoard::Halt() {
    if (IsOtpWriter())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    const bool wasRunning = m_wantRun;
    m_wantRun = false;
    StopRunLocked(lock);
    m_boardSleeping = false;
    if (wasRunning)
        SaveMonitorCopies();
}

void CVirtualBoard::Reset() {
    if (IsOtpWriter())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wantRun = false;
    StopRunLocked(lock);
    m_boardSleeping = false;
    m_core.FullReset();
    SaveMonitorCopies();
}

void CVirtualBoard::Step() {
    if (IsOtpWriter())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wantRun = false;
    StopRunLocked(lock);
    m_core.pc.FoldPclCell();
    const uint32_t pc = m_core.pc.Read();
    const uint16_t word =
        static_cast<uint16_t>(m_core.Rom().ReadByte(pc) | m_core.Rom().ReadByte(pc + 1) << 8);
    // A single-stepped SLEEP is stepped over: the monitor keeps the chip awake.
    if (word == kSleepWord)
        m_core.pc.Set(pc + 2);
    else
        m_core.Step();
    SaveMonitorCopies();
}

uint32_t CVirtualBoard::ReadPC() {
    uint32_t pc = 0;
    WithCoreIdle([&] {
        m_core.pc.FoldPclCell();
        pc = m_core.pc.Read();
    });
    return pc;
}

void CVirtualBoard::WritePC(uint32_t pc) {
    WithCoreIdle([&] { m_core.pc.Set(pc); });
}

void CVirtualBoard::SetBreakpoint(int channel, uint32_t address) {
    WithCoreIdle([&] {
        if (m_breakpoints[channel & 7] != kNoBreakpoint)
            m_core.breakpoints.Clear(m_breakpoints[channel & 7]);
        m_breakpoints[channel & 7] = address;
        m_core.breakpoints.Set(address, 1);
    });
}

void CVirtualBoard::ClearBreakpoint(int channel) {
    WithCoreIdle([&] {
        const uint32_t address = m_breakpoints[channel & 7];
        m_breakpoints[channel & 7] = kNoBreakpoint;
        bool stillUsed = false;
        for (const uint32_t other : m_breakpoints)
            stillUsed |= other == address;
        if (address != kNoBreakpoint && !stillUsed)
            m_core.breakpoints.Clear(address);
    });
}

uint8_t CVirtualBoard::ReadStatus() {
    uint8_t status = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_wantRun)
            status |= kStatusHalted;
        if (m_wantRun && (m_boardSleeping || m_core.IsAsleep()))
            status |= kStatusSleeping;
    }
    status |= m_newAdcBits.exchange(0);
    return status;
}

uint8_t CVirtualBoard::ReadData(uint16_t address) {
    uint8_t value = 0;
    WithCoreIdle([&] { value = m_core.ram.ReadRaw(address & 0x0FFF); });
    return value;
}

std::vector<uint8_t> CVirtualBoard::ReadDataBlock(uint16_t address, size_t count) {
    std::vector<uint8_t> bytes(count);
    WithCoreIdle([&] {
        for (size_t k = 0; k < count; ++k)
            bytes[k] = m_core.ram.ReadRaw((address + k) & 0x0FFF);
    });
    return bytes;
}

void CVirtualBoard::WriteData(uint16_t address, uint8_t value) {
    WithCoreIdle([&] {
        m_core.ram.WriteRaw(address & 0x0FFF, value);
        m_core.pc.FoldPclCell();
        // The monitor's copies follow what the debugger writes.
        if ((address & 0x0FFF) == pemsim::sfr::kBSR || (address & 0x0FFF) == pemsim::sfr::kWREG ||
            (address & 0x0FFF) == pemsim::sfr::kSTATUS)
            SaveMonitorCopies();
    });
}

uint8_t CVirtualBoard::ReadProgram(uint32_t address) {
    if (IsOtpWriter())
        return address < kOtpBytes ? m_otp[address] : 0xFF;
    uint8_t value = 0;
    WithCoreIdle([&] { value = m_core.Rom().ReadByte(address); });
    return value;
}

void CVirtualBoard::WriteProgram(uint32_t address, uint8_t value) {
    if (IsOtpWriter()) {
        // One-time programmable: a bit once cleared stays cleared.
        if (address < kOtpBytes) {
            m_otp[address] &= value;
            SaveOtp();
        }
        return;
    }
    WithCoreIdle([&] { m_core.Rom().WriteByte(address, value); });
}

void CVirtualBoard::SaveOtp() {
    std::ofstream file(m_setup.otpFile, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(m_otp.data()),
               static_cast<std::streamsize>(m_otp.size()));
}

// --- ADC feed ---------------------------------------------------------------

void CVirtualBoard::FeedAdc() {
    const int32_t code = m_setup.signal.Next();
    const uint32_t raw = static_cast<uint32_t>(code) & 0xFFFFFF;
    WithCoreIdle([&] {
        const uint16_t channels = m_setup.secondAdc ? 2 : 1;
        for (uint16_t channel = 0; channel < channels; ++channel) {
            const uint16_t base = static_cast<uint16_t>(m_setup.adcAddress + 3 * channel);
            m_core.ram.WriteRaw(base, static_cast<uint8_t>(raw >> 16));
            m_core.ram.WriteRaw(base + 1, static_cast<uint8_t>(raw >> 8));
            m_core.ram.WriteRaw(base + 2, static_cast<uint8_t>(raw));
        }
    });
    m_newAdcBits |= static_cast<uint8_t>(kStatusNewAdc | (m_setup.secondAdc ? kStatusNewAdc2 : 0));
}

void CVirtualBoard::FeederLoop() {
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / m_setup.rate));
    auto next = std::chrono::steady_clock::now() + period;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_quit) {
        m_changed.wait_until(lock, next, [&] { return m_quit; });
        if (m_quit)
            return;
        next += period;
        // The converter's results reach a running, awake chip only, so that
        // a halted target keeps still while it is inspected.
        const bool feed = m_wantRun && !m_boardSleeping && !m_core.IsAsleep();
        lock.unlock();
        if (feed)
            FeedAdc();
        lock.lock();
    }
}
