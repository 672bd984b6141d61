#include "tools/vboard/CBoardProtocol.h"

#include "debugdriver/BoardFiles.h"
#include "debugdriver/BoardProtocol.h"

namespace {

using namespace driver::board;

constexpr uint8_t kAcknowledge = 0x88;
constexpr uint16_t kStatusAddress = 0x0E0A;
constexpr uint32_t kMaxFrameBytes = 2100000 + 16;

} // namespace

void CBoardProtocol::Feed(const uint8_t* bytes, size_t count, std::vector<uint8_t>& output) {
    for (size_t i = 0; i < count; ++i) {
        const uint8_t byte = bytes[i];
        switch (expect_) {
        case Expect::Prefix:
            OnPrefix(byte, output);
            break;
        case Expect::RegisterValue:
            OnRegisterValue(byte);
            break;
        case Expect::SpecialLow:
            specialAddress_ = byte;
            expect_ = Expect::SpecialHigh;
            break;
        case Expect::SpecialHigh:
            specialAddress_ = static_cast<uint16_t>(specialAddress_ | byte << 8);
            expect_ = Expect::SpecialTail;
            break;
        case Expect::SpecialTail: {
            const uint8_t count = identity_ == Identity::Kind1 ? 1 : byte;
            // A block without the status byte is read at one instant, so that
            // the three bytes of an ADC result belong to one conversion.
            const bool holdsStatus =
                kStatusAddress >= specialAddress_ && kStatusAddress < specialAddress_ + count;
            if (holdsStatus) {
                for (uint8_t k = 0; k < count; ++k)
                    output.push_back(ReadSpecial(static_cast<uint16_t>(specialAddress_ + k)));
            } else {
                const std::vector<uint8_t> block = board_.ReadDataBlock(specialAddress_, count);
                output.insert(output.end(), block.begin(), block.end());
            }
            expect_ = Expect::Prefix;
            break;
        }
        case Expect::Frame:
            OnFrameByte(byte, output);
            break;
        }
    }
}

uint8_t CBoardProtocol::IdentityByte() const {
    switch (identity_) {
    case Identity::Kind1:
        return 0x5F;
    case Identity::Kind2:
        return 0xF5;
    default:
        return 0x50;
    }
}

uint8_t CBoardProtocol::ReadSpecial(uint16_t address) {
    if (address != kStatusAddress)
        return board_.ReadData(address);
    const uint8_t status = board_.ReadStatus();
    if ((status & 0x01) == 0)
        ++runningStatusReads_;
    return status;
}

void CBoardProtocol::OnPrefix(uint8_t byte, std::vector<uint8_t>& output) {
    if (byte >= kFunction && byte <= kData2) {
        pendingPrefix_ = byte;
        expect_ = Expect::RegisterValue;
        return;
    }
    if (byte == kExecute) {
        Execute(output);
        return;
    }
    if (byte >= kResult0 && byte <= kResult2) {
        output.push_back(results_[byte - kResult0]);
        return;
    }
    if (byte == kDataOrAck) {
        output.push_back(dataOrAck_);
        return;
    }
    if (byte == kStatus) {
        output.push_back(ReadSpecial(kStatusAddress));
        return;
    }
    if (byte == kIdentify) {
        output.push_back(IdentityByte());
        return;
    }
    if (byte == kFrameAddress && identity_ == Identity::Unconfigured) {
        frame_.assign(1, byte);
        expect_ = Expect::Frame;
    }
    // Anything else is line noise and ignored, as the board's loader does.
}

void CBoardProtocol::OnRegisterValue(uint8_t byte) {
    switch (pendingPrefix_) {
    case kFunction:
        function_ = byte;
        // Over USB the special register read carries its address raw.
        if (byte == kReadSpecial && link_ == Link::Usb)
            expect_ = Expect::SpecialLow;
        break;
    case kAddressLow:
        address_ = (address_ & 0xFFFF00) | byte;
        break;
    case kAddressHigh:
        address_ = (address_ & 0xFF00FF) | static_cast<uint32_t>(byte) << 8;
        break;
    case kAddressUpper:
        address_ = (address_ & 0x00FFFF) | static_cast<uint32_t>(byte) << 16;
        break;
    case kData:
        data_ = byte;
        break;
    case kData2:
        data2_ = byte;
        break;
    default:
        break;
    }
    if (pendingPrefix_ == kFunction && expect_ == Expect::SpecialLow)
        return;
    expect_ = Expect::Prefix;
}

void CBoardProtocol::Execute(std::vector<uint8_t>& output) {
    // Inside a program block every execute stores the data register's byte.
    if (blockRemaining_ > 0) {
        board_.WriteProgram(blockAddress_++, data_);
        --blockRemaining_;
        return;
    }
    switch (function_) {
    case kHalt:
        board_.Halt();
        output.push_back(kAcknowledge);
        break;
    case kReset:
        board_.Reset();
        break;
    case kStep:
        board_.Step();
        break;
    case kRun:
        board_.Run();
        break;
    case kReadPc: {
        const uint32_t pc = board_.ReadPC();
        results_[0] = static_cast<uint8_t>(pc);
        results_[1] = static_cast<uint8_t>(pc >> 8);
        results_[2] = static_cast<uint8_t>(pc >> 16);
        break;
    }
    case kWritePc:
        board_.WritePC(ProgramAddress());
        break;
    case kReadSpecial:
        dataOrAck_ = ReadSpecial(DataAddress());
        break;
    case kWriteSpecial:
    case kWriteData:
        board_.WriteData(DataAddress(), data_);
        dataOrAck_ = kAcknowledge;
        break;
    case kSetBreakpoint:
        board_.SetBreakpoint(data_ & 7, ProgramAddress());
        break;
    case kClearBreakpoint:
        board_.ClearBreakpoint(data_ & 7);
        break;
    case kReadData:
        dataOrAck_ = board_.ReadData(DataAddress());
        break;
    case kReadProgramByte:
        dataOrAck_ = board_.ReadProgram(ProgramAddress());
        break;
    case kWriteProgramByte:
        board_.WriteProgram(ProgramAddress(), data_);
        dataOrAck_ = kAcknowledge;
        break;
    case kWriteProgramBlock:
        blockAddress_ = ProgramAddress();
        blockRemaining_ = data_;
        break;
    case kReadProgramBlock:
        for (uint32_t k = 0; k < data_; ++k)
            output.push_back(board_.ReadProgram(ProgramAddress() + k));
        break;
    case kReadDataBlock: {
        const std::vector<uint8_t> block = board_.ReadDataBlock(DataAddress(), data_);
        output.insert(output.end(), block.begin(), block.end());
        break;
    }
    default:
        break;
    }
}

// Frames: A7 fn [payload] crc-lo crc-hi. The data frame carries a 4-byte
// length, the mode frame a 1-byte one; begin and finish carry nothing.
void CBoardProtocol::OnFrameByte(uint8_t byte, std::vector<uint8_t>& output) {
    frame_.push_back(byte);
    if (frame_.size() < 2)
        return;
    const uint8_t function = frame_[1];
    size_t payload = 0;
    if (function == kConfigData) {
        if (frame_.size() < 6)
            return;
        payload = 4 + (static_cast<size_t>(frame_[2]) << 24 | static_cast<size_t>(frame_[3]) << 16 |
                       static_cast<size_t>(frame_[4]) << 8 | frame_[5]);
    } else if (function == kConfigMode) {
        if (frame_.size() < 3)
            return;
        payload = 1 + static_cast<size_t>(frame_[2]);
    } else if (function != kConfigFinish && function != kConfigBegin) {
        expect_ = Expect::Prefix; // not a frame after all
        return;
    }
    if (payload > kMaxFrameBytes) {
        expect_ = Expect::Prefix;
        return;
    }
    if (frame_.size() < 2 + payload + 2)
        return;
    AnswerFrame(output);
    expect_ = Expect::Prefix;
}

void CBoardProtocol::AnswerFrame(std::vector<uint8_t>& output) {
    const size_t covered = frame_.size() - 2;
    const uint16_t crc = driver::Crc16Modbus(frame_.data(), covered);
    const uint8_t function = frame_[1];
    std::vector<uint8_t> reply = {kFrameAddress, function};
    if (frame_[covered] != static_cast<uint8_t>(crc) ||
        frame_[covered + 1] != static_cast<uint8_t>(crc >> 8)) {
        reply = {kFrameAddress, static_cast<uint8_t>(function | kFrameException),
                 kExceptionBadData};
    } else if (function == kConfigBegin && busyOnce_) {
        busyOnce_ = false;
        reply = {kFrameAddress, static_cast<uint8_t>(function | kFrameException), kExceptionBusy};
    } else if (function == kConfigFinish) {
        identity_ = Identity::Kind2; // the loader hands over to the configured logic
    }
    AppendFrameCrc(reply);
    output.insert(output.end(), reply.begin(), reply.end());
}
