/*
 * Runs a simulated chip under a debug monitor from up to three threads sharing mutex_ and
 * changed_. The protocol thread calls the public operations, the executor thread sits in the
 * core's run while one is wanted, and the feeder thread writes ADC results at the configured rate.
 * Memory and program counter accesses from the other threads go through WithCoreIdle or
 * StopRunLocked, which ask the core to stop and wait until the executor has left its run. An OTP
 * writer starts neither thread and serves program memory from otp_, mirrored to its file.
 */
#include "tools/vboard/CVirtualBoard.h"

#include "simulator/SfrAddress.h"

#include <algorithm>
#include <chrono>
#include <fstream>

namespace {

constexpr uint32_t kNoBreakpoint = 0xFFFFFFFF;
constexpr uint16_t kStatusAddress = 0x0E0A;
constexpr uint16_t kSleepWord = 0x0003;
constexpr uint8_t kStatusHalted = 0x01;
constexpr uint8_t kStatusSleeping = 0x02;
constexpr uint8_t kStatusNewAdc = 0x10;
constexpr uint8_t kStatusNewAdc2 = 0x40;

} // namespace

CVirtualBoard::CVirtualBoard(Setup setup) : setup_(std::move(setup)) {
    for (uint32_t& address : breakpoints_)
        address = kNoBreakpoint;
}

// Quit and stop are set under the lock so the waits of both threads see them. The notify wakes
// both, and both threads are joined before the core is closed under them.
CVirtualBoard::~CVirtualBoard() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        quit_ = true;
        wantRun_ = false;
        StopRunLocked(lock);
    }
    changed_.notify_all();
    if (executor_.joinable())
        executor_.join();
    if (feeder_.joinable())
        feeder_.join();
    core_.Close();
}

bool CVirtualBoard::Start(std::string& error) {
    if (IsOtpWriter()) {
        // The image starts blank, then takes what the file holds: a 100-byte file leaves bytes 100
        // onward at 0xFF. The append open checks that the file is writable without truncating it.
        otp_.assign(kOtpBytes, 0xFF);
        std::ifstream file(setup_.otpFile, std::ios::binary);
        if (file)
            file.read(reinterpret_cast<char*>(otp_.data()), kOtpBytes);
        if (!std::ofstream(setup_.otpFile, std::ios::binary | std::ios::app)) {
            error = "cannot write the OTP file " + setup_.otpFile;
            return false;
        }
        SaveOtp();
        return true;
    }
    TargetConfig config{static_cast<int32_t>(setup_.programSize),
                        setup_.extendedInstructions ? 1 : 0};
    if (!core_.Open(config)) {
        error = "cannot allocate the program memory";
        return false;
    }
    executor_ = std::thread([this] { ExecutorLoop(); });
    // The feeder starts only with a signal, a positive rate and an ADC address inside the 12-bit
    // data space; the default 0xFFFF fails that test.
    if (setup_.hasSignal && setup_.adcAddress <= 0x0FFF && setup_.rate > 0)
        feeder_ = std::thread([this] { FeederLoop(); });
    return true;
}

// --- Run control ------------------------------------------------------------

void CVirtualBoard::ExecutorLoop() {
    // The executor holds the lock except while inside core_.Run, so other threads change the run
    // state only while it waits or runs.
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        changed_.wait(lock, [&] { return quit_ || (wantRun_ && pauses_ == 0 && !boardSleeping_); });
        if (quit_)
            return;
        // Back from a pause on a breakpoint's address: that is an arrival.
        if (resumeAfterPause_ && AtHardwareBreakpoint()) {
            wantRun_ = false;
            resumeAfterPause_ = false;
            SaveMonitorCopies();
            continue;
        }
        inRun_ = true;
        lock.unlock();
        core_.Run();
        lock.lock();
        inRun_ = false;
        changed_.notify_all();
        if (pauses_ > 0 && wantRun_) {
            // Stopped for an access: a sleeping chip stays asleep meanwhile.
            resumeAfterPause_ = true;
            continue;
        }
        if (wantRun_) {
            // The run ended by itself: a breakpoint or an instruction it could not execute.
            wantRun_ = false;
            SaveMonitorCopies();
        }
    }
}

// Repeats the stop request every millisecond, releasing the lock during each wait, until the
// executor has left the run. A chip found asleep during a wanted run sets boardSleeping_. While
// that flag is set the executor does not restart the chip after the pause and the feeder does not
// feed it, until Run, Halt or Reset clears it.
void CVirtualBoard::StopRunLocked(std::unique_lock<std::mutex>& lock) {
    while (inRun_) {
        if (core_.IsAsleep())
            boardSleeping_ = wantRun_;
        core_.RequestStop();
        changed_.wait_for(lock, std::chrono::milliseconds(1));
    }
}

// The pause count stays raised through the access, so the executor cannot reenter Run while
// StopRunLocked's waits release the lock. The notify after the count drops lets a wanted run go
// on.
void CVirtualBoard::WithCoreIdle(const std::function<void()>& access) {
    std::unique_lock<std::mutex> lock(mutex_);
    ++pauses_;
    StopRunLocked(lock);
    access();
    --pauses_;
    lock.unlock();
    changed_.notify_all();
}

bool CVirtualBoard::AtHardwareBreakpoint() {
    core_.pc.FoldPclCell();
    const uint32_t pc = core_.pc.Read();
    for (const uint32_t address : breakpoints_)
        if (address == pc)
            return true;
    return false;
}

void CVirtualBoard::SaveMonitorCopies() {
    core_.ram.WriteRaw(kSavedBsr, core_.ram.ReadRaw(pemsim::sfr::kBSR));
    core_.ram.WriteRaw(kSavedWreg, core_.ram.ReadRaw(pemsim::sfr::kWREG));
    core_.ram.WriteRaw(kSavedStatus, core_.ram.ReadRaw(pemsim::sfr::kSTATUS));
}

void CVirtualBoard::Run() {
    if (IsOtpWriter())
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Clearing resumeAfterPause_ keeps the executor from treating a start on a breakpoint's
        // address as an arrival there.
        wantRun_ = true;
        boardSleeping_ = false;
        resumeAfterPause_ = false;
    }
    changed_.notify_all();
}

void CVirtualBoard::Halt() {
    if (IsOtpWriter())
        return;
    std::unique_lock<std::mutex> lock(mutex_);
    const bool wasRunning = wantRun_;
    wantRun_ = false;
    StopRunLocked(lock);
    boardSleeping_ = false;
    if (wasRunning)
        SaveMonitorCopies();
}

void CVirtualBoard::Reset() {
    if (IsOtpWriter())
        return;
    std::unique_lock<std::mutex> lock(mutex_);
    wantRun_ = false;
    StopRunLocked(lock);
    boardSleeping_ = false;
    core_.FullReset();
    SaveMonitorCopies();
}

void CVirtualBoard::Step() {
    if (IsOtpWriter())
        return;
    std::unique_lock<std::mutex> lock(mutex_);
    wantRun_ = false;
    StopRunLocked(lock);
    core_.pc.FoldPclCell();
    const uint32_t pc = core_.pc.Read();
    // The word is little-endian: bytes 0x03, 0x00 at pc give 0x0003, the SLEEP word, and pc then
    // advances by 2.
    const uint16_t word =
        static_cast<uint16_t>(core_.Rom().ReadByte(pc) | core_.Rom().ReadByte(pc + 1) << 8);
    // A single-stepped SLEEP is stepped over: the monitor keeps the chip awake.
    if (word == kSleepWord)
        core_.pc.Load(pc + 2);
    else
        core_.Step();
    SaveMonitorCopies();
}

uint32_t CVirtualBoard::ReadPC() {
    uint32_t pc = 0;
    WithCoreIdle([&] {
        core_.pc.FoldPclCell();
        pc = core_.pc.Read();
    });
    return pc;
}

void CVirtualBoard::WritePC(uint32_t pc) {
    WithCoreIdle([&] { core_.pc.Load(pc); });
}

void CVirtualBoard::SetBreakpoint(int channel, uint32_t address) {
    WithCoreIdle([&] {
        // The channel is masked to a slot from 0 to 7, so channel 9 reuses slot 1; the slot's old
        // address is cleared from the core first.
        if (breakpoints_[channel & 7] != kNoBreakpoint)
            core_.breakpoints.Clear(breakpoints_[channel & 7]);
        breakpoints_[channel & 7] = address;
        core_.SetBreakpoint(address, 1);
    });
}

void CVirtualBoard::ClearBreakpoint(int channel) {
    WithCoreIdle([&] {
        const uint32_t address = breakpoints_[channel & 7];
        breakpoints_[channel & 7] = kNoBreakpoint;
        // The core's breakpoint is removed only when no other slot still holds the same address.
        bool stillUsed = false;
        for (const uint32_t other : breakpoints_)
            stillUsed |= other == address;
        if (address != kNoBreakpoint && !stillUsed)
            core_.breakpoints.Clear(address);
    });
}

uint8_t CVirtualBoard::ReadStatus() {
    uint8_t status = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Halted whenever no run is wanted, sleeping only during a wanted run. The new-ADC bits
        // are taken and cleared atomically, so a sleeping running two-channel board with a fresh
        // result reads 0x52.
        if (!wantRun_)
            status |= kStatusHalted;
        if (wantRun_ && (boardSleeping_ || core_.IsAsleep()))
            status |= kStatusSleeping;
    }
    status |= newAdcBits_.exchange(0);
    return status;
}

int CVirtualBoard::AdcChannelAt(uint16_t address) const {
    // Each result takes three bytes from adcAddress on, and at most two channels count. With
    // adcAddress 0x100, bytes 0x100 to 0x102 are channel 0 and 0x103 to 0x105 are channel 1.
    for (int channel = 0; channel < setup_.adcChannels && channel < 2; ++channel) {
        const uint32_t base = setup_.adcAddress + 3u * static_cast<uint32_t>(channel);
        if (address >= base && address < base + 3)
            return channel;
    }
    return -1;
}

uint8_t CVirtualBoard::ReadMonitorRegister(uint16_t address) {
    if (address == kStatusAddress)
        return ReadStatus();
    const int channel = AdcChannelAt(address);
    if (channel < 0)
        return ReadData(address);
    const int offset = address - setup_.adcAddress - 3 * channel;
    // Reading the high byte takes all three bytes in one pause and latches them. The next two
    // reads of that channel's other bytes, in any order, come from the latch, and after that reads
    // go to memory again.
    if (offset == 0) {
        const std::vector<uint8_t> result = ReadDataBlock(address, 3);
        std::copy(result.begin(), result.end(), adcLatch_[channel]);
        adcLatchLeft_[channel] = 2;
        return result[0];
    }
    if (adcLatchLeft_[channel] > 0) {
        --adcLatchLeft_[channel];
        return adcLatch_[channel][offset];
    }
    return ReadData(address);
}

uint8_t CVirtualBoard::ReadData(uint16_t address) {
    uint8_t value = 0;
    // Addresses are masked to 12 bits, so 0x1F54 reads 0xF54.
    WithCoreIdle([&] { value = core_.ram.ReadRaw(address & 0x0FFF); });
    return value;
}

std::vector<uint8_t> CVirtualBoard::ReadDataBlock(uint16_t address, size_t count) {
    std::vector<uint8_t> bytes(count);
    // All bytes are read in one pause and wrap from 0xFFF to 0x000.
    WithCoreIdle([&] {
        for (size_t k = 0; k < count; ++k)
            bytes[k] = core_.ram.ReadRaw((address + k) & 0x0FFF);
    });
    return bytes;
}

void CVirtualBoard::WriteData(uint16_t address, uint8_t value) {
    WithCoreIdle([&] {
        core_.ram.WriteRaw(address & 0x0FFF, value);
        core_.pc.FoldPclCell();
        // The monitor's copies follow what the debugger writes.
        if ((address & 0x0FFF) == pemsim::sfr::kBSR || (address & 0x0FFF) == pemsim::sfr::kWREG ||
            (address & 0x0FFF) == pemsim::sfr::kSTATUS)
            SaveMonitorCopies();
    });
}

uint8_t CVirtualBoard::ReadProgram(uint32_t address) {
    if (IsOtpWriter())
        return address < kOtpBytes ? otp_[address] : 0xFF;
    uint8_t value = 0;
    WithCoreIdle([&] { value = core_.Rom().ReadByte(address); });
    // An unset corruptRead never equals the address; a matching read returns the byte inverted,
    // 0x5A as 0xA5.
    return setup_.corruptRead == address ? static_cast<uint8_t>(~value) : value;
}

void CVirtualBoard::WriteProgram(uint32_t address, uint8_t value) {
    if (IsOtpWriter()) {
        // One-time programmable: a bit once cleared stays cleared.
        if (address < kOtpBytes) {
            // Writing 0xF0 then 0x3C leaves 0x30; addresses past the image are ignored.
            otp_[address] &= value;
            SaveOtp();
        }
        return;
    }
    WithCoreIdle([&] { core_.Rom().WriteByte(address, value); });
}

void CVirtualBoard::SaveOtp() {
    std::ofstream file(setup_.otpFile, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(otp_.data()),
               static_cast<std::streamsize>(otp_.size()));
}

// --- ADC feed ---------------------------------------------------------------

void CVirtualBoard::FeedAdc() {
    // The sample is drawn before the pause. Its 24-bit form goes high byte first to each channel,
    // so -1 is stored as FF FF FF in both.
    const int32_t code = setup_.signal.Next();
    const uint32_t raw = static_cast<uint32_t>(code) & 0xFFFFFF;
    WithCoreIdle([&] {
        const uint16_t channels = setup_.adcChannels > 1 ? 2 : 1;
        for (uint16_t channel = 0; channel < channels; ++channel) {
            const uint16_t base = static_cast<uint16_t>(setup_.adcAddress + 3 * channel);
            core_.ram.WriteRaw(base, static_cast<uint8_t>(raw >> 16));
            core_.ram.WriteRaw(base + 1, static_cast<uint8_t>(raw >> 8));
            core_.ram.WriteRaw(base + 2, static_cast<uint8_t>(raw));
        }
    });
    newAdcBits_ |=
        static_cast<uint8_t>(kStatusNewAdc | (setup_.adcChannels > 1 ? kStatusNewAdc2 : 0));
}

void CVirtualBoard::FeederLoop() {
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / setup_.rate));
    auto next = std::chrono::steady_clock::now() + period;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_) {
        changed_.wait_until(lock, next, [&] { return quit_; });
        if (quit_)
            return;
        // Deadlines advance by whole periods from the start, so a late wake-up does not push later
        // samples back.
        next += period;
        // The converter's results reach a running, awake chip only, so that
        // a halted target keeps still while it is inspected.
        const bool feed = wantRun_ && !boardSleeping_ && !core_.IsAsleep();
        // FeedAdc takes the lock itself through WithCoreIdle, and std::mutex is not recursive.
        lock.unlock();
        if (feed)
            FeedAdc();
        lock.lock();
    }
}
