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
        switch (m_expect) {
        case Expect::Prefix:
            OnPrefix(byte, output);
            break;
        case Expect::RegisterValue:
            OnRegisterValue(byte);
            break;
        case Expect::SpecialLow:
            m_specialAddress = byte;
            m_expect = Expect::SpecialHigh;
            break;
        case Expect::SpecialHigh:
            m_specialAddress = static_cast<uint16_t>(m_specialAddress | byte << 8);
            m_expect = Expect::SpecialTail;
            break;
        case Expect::SpecialTail: {
            const uint8_t count = m_identity == Identity::Kind1 ? 1 : byte;
            // A block without the status byte is read at one instant, so that
            // the three bytes of an ADC result belong to one conversion.
            const bool holdsStatus =
                kStatusAddress >= m_specialAddress && kStatusAddress < m_specialAddress + count;
            if (holdsStatus) {
                for (uint8_t k = 0; k < count; ++k)
                    output.push_back(ReadSpecial(static_cast<uint16_t>(m_specialAddress + k)));
            } else {
                const std::vector<uint8_t> block = m_board.ReadDataBlock(m_specialAddress, count);
                output.insert(output.end(), block.begin(), block.end());
            }
            m_expect = Expect::Prefix;
            break;
        }
        case Expect::Frame:
            OnFrameByte(byte, output);
            break;
        }
    }
}

uint8_t CBoardProtocol::IdentityByte() const {
    switch (m_identity) {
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
        return m_board.ReadData(address);
    const uint8_t status = m_board.ReadStatus();
    if ((status & 0x01) == 0)
        ++m_runningStatusReads;
    return status;
}

void CBoardProtocol::OnPrefix(uint8_t byte, std::vector<uint8_t>& output) {
    if (byte >= kFunction && byte <= kData2) {
        m_pendingPrefix = byte;
        m_expect = Expect::RegisterValue;
        return;
    }
    if (byte == kExecute) {
        Execute(output);
        return;
    }
    if (byte >= kResult0 && byte <= kResult2) {
        output.push_back(m_results[byte - kResult0]);
        return;
    }
    if (byte == kDataOrAck) {
        output.push_back(m_dataOrAck);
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
    if (byte == kFrameAddress && m_identity == Identity::Unconfigured) {
        m_frame.assign(1, byte);
        m_expect = Expect::Frame;
    }
    // Anything else is line noise and ignored, as the board's loader does.
}

void CBoardProtocol::OnRegisterValue(uint8_t byte) {
    switch (m_pendingPrefix) {
    case kFunction:
        m_function = byte;
        // Over USB the special register read carries its address raw.
        if (byte == kReadSpecial && m_link == Link::Usb)
            m_expect = Expect::SpecialLow;
        break;
    case kAddressLow:
        m_address = (m_address & 0xFFFF00) | byte;
        break;
    case kAddressHigh:
        m_address = (m_address & 0xFF00FF) | static_cast<uint32_t>(byte) << 8;
        break;
    case kAddressUpper:
        m_address = (m_address & 0x00FFFF) | static_cast<uint32_t>(byte) << 16;
        break;
    case kData:
        m_data = byte;
        break;
    case kData2:
        m_data2 = byte;
        break;
    default:
        break;
    }
    if (m_pendingPrefix == kFunction && m_expect == Expect::SpecialLow)
        return;
    m_expect = Expect::Prefix;
}

void CBoardProtocol::Execute(std::vector<uint8_t>& output) {
    // Inside a program block every execute stores the data register's byte.
    if (m_blockRemaining > 0) {
        m_board.WriteProgram(m_blockAddress++, m_data);
        --m_blockRemaining;
        return;
    }
    switch (m_function) {
    case kHalt:
        m_board.Halt();
        output.push_back(kAcknowledge);
        break;
    case kReset:
        m_board.Reset();
        break;
    case kStep:
        m_board.Step();
        break;
    case kRun:
        m_board.Run();
        break;
    case kReadPc: {
        const uint32_t pc = m_board.ReadPC();
        m_results[0] = static_cast<uint8_t>(pc);
        m_results[1] = static_cast<uint8_t>(pc >> 8);
        m_results[2] = static_cast<uint8_t>(pc >> 16);
        break;
    }
    case kWritePc:
        m_board.WritePC(ProgramAddress());
        break;
    case kReadSpecial:
        m_dataOrAck = ReadSpecial(DataAddress());
        break;
    case kWriteSpecial:
    case kWriteData:
        m_board.WriteData(DataAddress(), m_data);
        m_dataOrAck = kAcknowledge;
        break;
    case kSetBreakpoint:
        m_board.SetBreakpoint(m_data & 7, ProgramAddress());
        break;
    case kClearBreakpoint:
        m_board.ClearBreakpoint(m_data & 7);
        break;
    case kReadData:
        m_dataOrAck = m_board.ReadData(DataAddress());
        break;
    case kReadProgramByte:
        m_dataOrAck = m_board.ReadProgram(ProgramAddress());
        break;
    case kWriteProgramByte:
        m_board.WriteProgram(ProgramAddress(), m_data);
        m_dataOrAck = kAcknowledge;
        break;
    case kWriteProgramBlock:
        m_blockAddress = ProgramAddress();
        m_blockRemaining = m_data;
        break;
    case kReadProgramBlock:
        for (uint32_t k = 0; k < m_data; ++k)
            output.push_back(m_board.ReadProgram(ProgramAddress() + k));
        break;
    case kReadDataBlock: {
        const std::vector<uint8_t> block = m_board.ReadDataBlock(DataAddress(), m_data);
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
    m_frame.push_back(byte);
    if (m_frame.size() < 2)
        return;
    const uint8_t function = m_frame[1];
    size_t payload = 0;
    if (function == kConfigData) {
        if (m_frame.size() < 6)
            return;
        payload =
            4 + (static_cast<size_t>(m_frame[2]) << 24 | static_cast<size_t>(m_frame[3]) << 16 |
                 static_cast<size_t>(m_frame[4]) << 8 | m_frame[5]);
    } else if (function == kConfigMode) {
        if (m_frame.size() < 3)
            return;
        payload = 1 + static_cast<size_t>(m_frame[2]);
    } else if (function != kConfigFinish && function != kConfigBegin) {
        m_expect = Expect::Prefix; // not a frame after all
        return;
    }
    if (payload > kMaxFrameBytes) {
        m_expect = Expect::Prefix;
        return;
    }
    if (m_frame.size() < 2 + payload + 2)
        return;
    AnswerFrame(output);
    m_expect = Expect::Prefix;
}

void CBoardProtocol::AnswerFrame(std::vector<uint8_t>& output) {
    const size_t covered = m_frame.size() - 2;
    const uint16_t crc = driver::Crc16Modbus(m_frame.data(), covered);
    const uint8_t function = m_frame[1];
    std::vector<uint8_t> reply = {kFrameAddress, function};
    if (m_frame[covered] != static_cast<uint8_t>(crc) ||
        m_frame[covered + 1] != static_cast<uint8_t>(crc >> 8)) {
        reply = {kFrameAddress, static_cast<uint8_t>(function | kFrameException), kExceptionBadData};
    } else if (function == kConfigBegin && m_busyOnce) {
        m_busyOnce = false;
        reply = {kFrameAddress, static_cast<uint8_t>(function | kFrameException), kExceptionBusy};
    } else if (function == kConfigFinish) {
        m_identity = Identity::Kind2; // the loader hands over to the configured logic
    }
    AppendFrameCrc(reply);
    output.insert(output.end(), reply.begin(), reply.end());
}
